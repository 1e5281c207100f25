// What the generic playback page costs while it is shown and its meters move:
// the page of the simulated 5.1 card in a real window for 10 seconds, the
// process's CPU time as a share of one core, and the GDI objects and windows
// before, during and after. Two runs: the card as it is (meters on the lines
// that have one), and the same card with a peak meter on every playback line,
// so that every slider meters. Before them, what Wine itself costs: a bare
// 50 ms timer, and 13 of Wine's own trackbars redrawn on the same poll.
//
//   wine64 mixer_meter_benchmark.exe [seconds]
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BenchFailures.h"
#include "GuiObjectCount.h"
#include "framework/Application.h"
#include "framework/Window.h"
#include "mixer/MixerDevice.h"
#include "mixer/MixerPropertyPage.h"
#include "mixer/MixerPropertySheet.h"
#include "sim/SimMixer.h"

namespace {

double CpuSeconds() {
    FILETIME created, exited, kernel, user;
    ::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user);
    auto seconds = [](const FILETIME& t) {
        return ((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}

void Pump(DWORD milliseconds) {
    const DWORD start = ::GetTickCount();
    for (DWORD now = start; now - start < milliseconds; now = ::GetTickCount()) {
        MSG msg;
        // Sleeps until a message comes, as the program's message loop does.
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds - (now - start), QS_ALLINPUT);
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
}

void PrintShare(const char* label, double cpu, double wall) {
    std::printf("%-58s CPU %.2f s = %.2f%% of one core\n", label, cpu, 100.0 * cpu / wall);
}

// What Wine itself costs: a 50 ms window timer that does nothing (the floor
// under any meter poll), and a window of 13 of Wine's own trackbars whose
// selection (the system trackbar's nearest thing to a meter) moves on every
// tick, as the meters do.
void Baselines(DWORD milliseconds) {
    fw::Scoped<fw::Window> host;
    if (!host.Create("trackbars", WS_POPUP | WS_VISIBLE, WS_EX_TOOLWINDOW, nullptr, 0, 0, 13 * 36 + 8, 170)) {
        bench::Fail("baseline: no window");
        return;
    }
    const UINT_PTR idle = ::SetTimer(host.Handle(), 1, 50, nullptr);
    Pump(500);
    double cpu = CpuSeconds();
    DWORD start = ::GetTickCount();
    Pump(milliseconds);
    PrintShare("a 50 ms timer alone (Wine's floor):", CpuSeconds() - cpu, (::GetTickCount() - start) / 1000.0);
    ::KillTimer(host.Handle(), idle);

    std::vector<HWND> bars;
    for (int i = 0; i < 13; ++i) {
        bars.push_back(::CreateWindowExA(0, TRACKBAR_CLASSA, "",
                                         WS_CHILD | WS_VISIBLE | TBS_VERT | TBS_BOTH | TBS_ENABLESELRANGE, 4 + 36 * i, 4,
                                         32, 160, host.Handle(), nullptr, nullptr, nullptr));
        ::SendMessageA(bars.back(), TBM_SETRANGE, TRUE, MAKELPARAM(0, 150));
    }
    struct Tick {
        static void CALLBACK Move(HWND window, UINT, UINT_PTR, DWORD) {
            static int round = 0;
            ++round;
            int i = 0;
            for (HWND bar = ::GetWindow(window, GW_CHILD); bar != nullptr; bar = ::GetWindow(bar, GW_HWNDNEXT), ++i) {
                const int level = (round * 7 + i * 11) % 150;
                ::SendMessageA(bar, TBM_SETSEL, TRUE, MAKELPARAM(level, 150));
            }
        }
    };
    const UINT_PTR moving = ::SetTimer(host.Handle(), 2, 50, Tick::Move);
    Pump(500);
    cpu = CpuSeconds();
    start = ::GetTickCount();
    Pump(milliseconds);
    PrintShare("13 of Wine's trackbars, selection moved every 50 ms:", CpuSeconds() - cpu,
               (::GetTickCount() - start) / 1000.0);
    ::KillTimer(host.Handle(), moving);
}

// The 5.1 card with a peak meter added to every playback line that has none.
std::vector<sim::DeviceSpec> EveryLineMetered() {
    std::vector<sim::DeviceSpec> devices = sim::EditionDevices(sim::Edition::Quintor);
    sim::LineSpec& playback = devices.at(0).destinations.at(0);
    for (sim::LineSpec& line : playback.sources) {
        bool metered = false;
        for (const sim::ControlSpec& control : line.controls) metered |= control.type == MIXERCONTROL_CONTROLTYPE_PEAKMETER;
        if (metered) continue;
        sim::ControlSpec peak;
        peak.type = MIXERCONTROL_CONTROLTYPE_PEAKMETER;
        peak.shortName = "Peak";
        peak.name = line.shortName + " Peak";
        peak.minimum = -32768;
        peak.maximum = 32767;
        line.controls.push_back(peak);
    }
    return devices;
}

void Run(const char* label, DWORD milliseconds) {
    const int gdiBefore = fwtest::GdiObjectCount(), windowsBefore = fwtest::ThreadWindowCount();
    int gdiShown = 0, windowsShown = 0, gdiEnd = 0, windowsEnd = 0, metered = 0, sliders = 0;
    double cpu = 0, wall = 0;
    {
        CMixerDevice mixer{sim::SimulatedMixerApi()};
        if (!mixer.Open("Quintor 5.1+", 0, 0)) {
            bench::Fail("%s: the simulated 5.1 card cannot be opened", label);
            return;
        }
        CMixerPropertySheet sheet;
        sheet.Construct("Quintor 5.1+", &mixer);
        if (!sheet.CreateModeless()) {
            bench::Fail("%s: no sheet", label);
            return;
        }
        sheet.Show(SW_SHOW);
        CMixerPropertyPage* page = sheet.PlaybackPage();
        for (const auto& slider : page->Sliders()) {
            ++sliders;
            metered += slider->MeterAttached() ? 1 : 0;
        }
        Pump(1000);  // settled: every layer drawn once
        gdiShown = fwtest::GdiObjectCount();
        windowsShown = fwtest::ThreadWindowCount();
        const double cpuStart = CpuSeconds();
        const DWORD start = ::GetTickCount();
        Pump(milliseconds);
        wall = (::GetTickCount() - start) / 1000.0;
        cpu = CpuSeconds() - cpuStart;
        gdiEnd = fwtest::GdiObjectCount();
        windowsEnd = fwtest::ThreadWindowCount();
        sheet.Destroy();
    }
    Pump(200);
    std::printf("%s: %d sliders, %d metering; %.1f s shown: CPU %.2f s = %.2f%% of one core\n", label, sliders, metered,
                wall, cpu, 100.0 * cpu / wall);
    std::printf("  GDI objects %d before, %d shown, %d after %.0f s, %d when closed; windows %d, %d, %d, %d\n", gdiBefore,
                gdiShown, gdiEnd, wall, fwtest::GdiObjectCount(), windowsBefore, windowsShown, windowsEnd,
                fwtest::ThreadWindowCount());
}

}  // namespace

int main(int argc, char** argv) {
    const DWORD milliseconds = argc > 1 ? static_cast<DWORD>(std::atof(argv[1]) * 1000) : 10000;
    fw::Application::EnableCommonControls();
    bench::FailOnMessageBoxes();
    Baselines(milliseconds);
    sim::InstallDevices(sim::EditionDevices(sim::Edition::Quintor));
    Run("5.1 card", milliseconds);
    sim::InstallDevices(EveryLineMetered());
    Run("5.1 card, every line metered", milliseconds);
    return bench::ExitCode();
}
