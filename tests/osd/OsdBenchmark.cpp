// The on-screen display's cost: from a global hot key to the display painted
// (median of 50 keys) and what the program does while the display is hidden.
//
//     /usr/lib/wine/wine64 build/x86_64/tests/osd/osd_benchmark.exe [keys]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "BenchTimer.h"
#include "CardTrees.h"
#include "MessagePump.h"
#include "OsdRig.h"
#include "driver/OsdSwitch.h"
#include "sim/SimDriver.h"
#include "sim/SimMixer.h"

namespace {

// Sums the whole process's kernel and user time. FILETIME counts 100-nanosecond units, so dividing
// by 10000 gives milliseconds; for example, 25,000,000 units are 2500 ms. A failed call reads as
// 0.
double ProcessCpuMilliseconds() {
    FILETIME created, exited, kernel, user;
    if (!::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0.0;
    auto ticks = [](const FILETIME& t) { return (ULONGLONG{t.dwHighDateTime} << 32) | t.dwLowDateTime; };
    return double(ticks(kernel) + ticks(user)) / 10000.0;
}

// Pumps this thread's messages for `milliseconds`; counts those for `window`.
int PumpCounting(HWND window, DWORD milliseconds) {
    int count = 0;
    const DWORD start = ::GetTickCount();
    for (;;) {
        // Unsigned subtraction keeps the elapsed time right even when the tick counter wraps
        // between start and now.
        const DWORD elapsed = ::GetTickCount() - start;
        if (elapsed >= milliseconds) return count;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds - elapsed, QS_ALLINPUT);
        MSG msg;
        // Drains the whole thread's queue, not just the display's. Sent messages are handled
        // inside PeekMessageA and never come back in msg, so only queued messages such as timers
        // and paints are counted.
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.hwnd == window) ++count;
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
}

// The window counts as painted once it is visible and a WM_PAINT has emptied its update region.
bool Painted(HWND window) { return ::IsWindowVisible(window) && !::GetUpdateRect(window, nullptr, FALSE); }

}  // namespace

int main(int argc, char** argv) {
    // A given count is raised to at least 5, so an unreadable argument (atoi gives 0) still runs 5
    // keys.
    const int keys = argc > 1 ? std::max(5, std::atoi(argv[1])) : 50;
    const auto savedTrees = testreg::SaveCardTrees();
    fw::Application app;
    COsdSwitch().SetOn(true);
    sim::InstallDevices(sim::EditionDevices(sim::Edition::Quintor));
    sim::ResetDriver(sim::Edition::Quintor);
    auto mixer = std::make_unique<CCardMixer>(sim::SimulatedDriverIo(), sim::SimulatedMixerApi());
    if (!mixer->CreateMixer()) {
        std::printf("the simulated card did not start\n");
        return 1;
    }
    int result = 0;
    {
        osdtest::OtherProgram other;
        auto sheet = osdtest::MakeSheet(*mixer, SW_HIDE);
        if (!sheet) {
            std::printf("the sheet was not created\n");
            return 1;
        }
        COnScreenDisplay& display = sheet->OnScreenDisplay();
        // The first key makes the window: counted apart.
        double start = bench::Now();
        osdtest::PressHotKey(*sheet, 1);
        while (!Painted(display.Handle())) fw::Application::PumpPending();
        std::printf("first key (window made): %.2f ms\n", (bench::Now() - start) * 1000.0);

        std::vector<double> times;
        for (int i = 0; i < keys; ++i) {
            // Pumping first lets anything left over from the previous key settle so it is not
            // timed with this one.
            fwtest::PumpFor(5);
            start = bench::Now();
            // Up and down in turn: every key changes the card and the bar.
            osdtest::PressHotKey(*sheet, i % 2 == 0 ? 0 : 1);
            while (!Painted(display.Handle())) fw::Application::PumpPending();
            times.push_back((bench::Now() - start) * 1000.0);
        }
        std::sort(times.begin(), times.end());
        // With an even count this takes the upper of the two middle values; for 50 keys it is
        // index 25, the 26th fastest.
        const double median = times[times.size() / 2];
        std::printf("hot key to display painted, %d keys: median %.2f ms, fastest %.2f ms, slowest %.2f ms "
                    "(target 16 ms: %s)\n",
                    keys, median, times.front(), times.back(), median <= 16.0 ? "met" : "missed");

        // Let it fade, then sit idle with the display hidden.
        const DWORD fadeStart = ::GetTickCount();
        while (display.IsShown() && ::GetTickCount() - fadeStart < 10000) fwtest::PumpFor(20);
        std::printf("hidden %lu ms after the last key\n", static_cast<unsigned long>(::GetTickCount() - fadeStart));
        // The processor time is measured only across the 3-second idle pump, so the cost of the
        // keys and the fade is left out.
        const double cpuBefore = ProcessCpuMilliseconds();
        const int messages = PumpCounting(display.Handle(), 3000);
        const double cpu = ProcessCpuMilliseconds() - cpuBefore;
        std::printf("while hidden for 3 s: %d messages to the display, %.1f ms of processor time in this process\n",
                    messages, cpu);
        // The fade loop gives up after 10 s, so a display still shown here fails the run even
        // though everything was printed.
        if (display.IsShown()) result = 1;
    }
    // The sheet and the other window were destroyed at the block's end, so the mixer they used
    // goes after them. The early returns above skip this.
    mixer.reset();
    return result;
}
