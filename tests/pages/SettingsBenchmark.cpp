// Figures for the 3D Settings page on the 5.1 card of this process: a source
// dragged across the positioner, back and forth, as the mouse sends its moves:
// the time of one move including the driver request the page sends for it
// (target <= 2 ms), and of one drop (stored in the current scheme).
#include <windows.h>

#include <cstdio>

#include "BenchTimer.h"
#include "app/QVP4Sheet.h"
#include "driver/CardMixer.h"
#include "framework/Application.h"
#include "pages/PageSettings.h"
#include "sim/SimDriver.h"
#include "sim/SimMixer.h"

int main() {
    fw::Application app;
    app.SetInstance(::GetModuleHandleA(nullptr));
    fw::Application::EnableCommonControls();
    sim::InstallDevices(sim::EditionDevices(sim::Edition::Quintor));
    sim::ResetDriver(sim::Edition::Quintor);
    CCardMixer mixer(sim::SimulatedDriverIo(), sim::SimulatedMixerApi());
    if (!mixer.CreateMixer()) {
        std::printf("the simulated card did not open\n");
        return 1;
    }
    fw::Scoped<CQVP4Sheet> sheet("Quintor 5.1+", mixer);
    if (!sheet.CreateModeless(IPanelSheet::kWindowStyle)) return 1;
    auto* page = static_cast<CQVP51PageSettings*>(sheet.PageIn(PageSlot::kSettings));
    sheet.SetActivePage(page);
    ::ShowWindow(sheet.Handle(), SW_SHOWNORMAL);
    fw::Application::PumpPending();
    C2dPositioner& positioner = page->Positioner();
    const RECT client = positioner.ClientRect();
    HWND field = positioner.Handle();
    positioner.SetSelected(3);
    const POINT start = positioner.LogicalToClient(64, 0);
    ::SendMessageA(field, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(start.x, start.y));
    fw::Application::PumpPending();

    const size_t requestsBefore = sim::DriverRequests().size();
    int x = 0;
    int step = 1;
    const int rounds = 2000;
    const double move = bench::MicrosecondsPerCall(rounds, 50, [&] {
        x += step;
        if (x >= client.right || x <= 0) step = -step;
        ::SendMessageA(field, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, (client.bottom * x) / (client.right + 1)));
        fw::Application::PumpPending();  // the posted move reaches the page, which tells the driver
    });
    const size_t requests = sim::DriverRequests().size() - requestsBefore;
    std::printf("positioner drag: %d moves, %.1f us per move including its driver request (target <= 2000 us); "
                "%zu driver requests\n",
                rounds + 50, move, requests);

    // Where the time goes: the driver request alone, and the control's own
    // handling of a move (the repaint of the places the drag image left and
    // reached) without the page's request.
    const double request = bench::MicrosecondsPerCall(500, 20, [&] { mixer.Positions().SendSourcePosition(3, 20, 40); });
    const double control = bench::MicrosecondsPerCall(500, 20, [&] {
        x += step;
        if (x >= client.right || x <= 0) step = -step;
        ::SendMessageA(field, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, 10));
        ::UpdateWindow(field);
    });
    fw::Application::PumpPending();
    std::printf("  of which: the driver request alone %.1f us; the control's move and repaint (no request) %.1f us\n",
                request, control);

    const double drop = bench::MicrosecondsPerCall(200, 10, [&] {
        ::SendMessageA(field, WM_LBUTTONUP, 0, MAKELPARAM(40, 40));
        fw::Application::PumpPending();  // stored in the current scheme
        ::SendMessageA(field, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 40));
    });
    std::printf("positioner drop: %.1f us per drop (flags, driver request, both tables in the current scheme)\n", drop);
    ::SendMessageA(field, WM_LBUTTONUP, 0, MAKELPARAM(40, 40));
    fw::Application::PumpPending();
    sheet.Destroy();
    return 0;
}
