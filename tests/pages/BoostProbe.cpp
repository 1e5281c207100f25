// Shows the Playback page of a Brava card whose microphone has on/off
// controls 14 and 16, and prints the Windows version the process was given
// and the control the boost switch was bound to (0: none).
#include <windows.h>

#include <cstdio>

#include "driver/CardMixer.h"
#include "framework/Application.h"
#include "pages/PagePlayback.h"
#include "sim/SimDriver.h"
#include "sim/SimMixer.h"
#include "sim/TopologyTable.h"
#include "skin/CoolPropertySheet.h"

int main() {
    std::vector<sim::DeviceSpec> card = sim::EditionDevices(sim::Edition::Brava);
    // Only the first device's first destination is searched for the microphone line.
    for (sim::LineSpec& line : card[0].destinations[0].sources) {
        if (line.componentType != MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE) continue;
        // Every control numbered here, so that 14 and 16 are the two switches.
        line.controls.clear();
        // Builds a uniform on/off control with range 0 to 1 that starts at 0.
        auto onOff = [](const char* name, DWORD id) {
            sim::ControlSpec control;
            control.type = MIXERCONTROL_CONTROLTYPE_ONOFF;
            control.flags = MIXERCONTROL_CONTROLF_UNIFORM;
            control.shortName = control.name = name;
            control.maximum = 1;
            control.values = {0};
            control.controlId = id;
            return control;
        };
        line.controls.push_back(onOff("Switch 14", 14));
        line.controls.push_back(onOff("Switch 16", 16));
    }
    // Each destination numbers its unnumbered controls from 100 upward, which keeps them clear of
    // 14 and 16. If the sources take 100 to 104, the first destination control becomes 105 + 1000
    // = 1105.
    for (sim::LineSpec& destination : card[0].destinations) {
        DWORD next = 100;
        for (sim::LineSpec& line : destination.sources)
            for (sim::ControlSpec& control : line.controls)
                if (control.controlId == 0) control.controlId = next++;
        for (sim::ControlSpec& control : destination.controls)
            if (control.controlId == 0) control.controlId = next++ + 1000;
    }
    sim::InstallDevices(card);
    sim::ResetDriver(sim::Edition::Brava);

    fw::Application app;
    app.SetInstance(::GetModuleHandleA(nullptr));
    CCardMixer mixer(sim::SimulatedDriverIo(), sim::SimulatedMixerApi());
    if (!mixer.CreateMixer()) {
        std::printf("no card\n");
        return 1;
    }
    CQVP4PagePlayback page(&mixer);
    CCoolPropertySheet sheet("Boost probe");
    sheet.AddPage(&page);
    // WS_VISIBLE is removed, so the sheet and page are built without appearing on screen.
    if (!sheet.CreateModeless(nullptr, fw::PropertySheet::kDefaultStyle & ~WS_VISIBLE)) {
        std::printf("no sheet\n");
        return 1;
    }
    // Lets the page's creation messages run so the boost switch is bound before it is read.
    fw::Application::PumpPending();

    OSVERSIONINFOA version{};
    // GetVersionExA needs the structure's size filled in before the call.
    version.dwOSVersionInfoSize = sizeof version;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    ::GetVersionExA(&version);
#pragma GCC diagnostic pop
    // Prints one line in the exact shape the version test parses with sscanf. The CMixerLink
    // qualification picks that base's ControlId.
    std::printf("platform %lu version %lu.%lu boost %lu\n", version.dwPlatformId, version.dwMajorVersion,
                version.dwMinorVersion, page.Boost().CMixerLink::ControlId());
    // Flushes so the line reaches the parent's captured output before the sheet is torn down and
    // the process exits.
    std::fflush(stdout);
    sheet.Destroy();
    return 0;
}
