// The applet's entry point: the Control Panel (or the shell's runner) drives
// the applet through CPlApplet alone.
#include <windows.h>

#include "applet/Qvp4MixerApp.h"
#include "framework/ExceptionBoundary.h"
#include "sim/SimCard.h"

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace {

// The one application object, made with the module.
CQvp4MixerApp& App() {
    static CQvp4MixerApp app(reinterpret_cast<HMODULE>(&__ImageBase));
    return app;
}

}  // namespace

extern "C" __declspec(dllexport) LONG APIENTRY CPlApplet(HWND controlPanel, UINT message, LPARAM first, LPARAM second) {
    // Nothing thrown inside may reach the Control Panel.
    try {
        // The card this applet talks to: the simulated one when the
        // environment names it, the system's mixer and legacy driver otherwise.
        if (message == CPL_INIT) sim::InstallFromEnvironment();
        return App().OnCplMessage(controlPanel, message, first, second);
    } catch (...) {
        fw::ReportStoppedException("CPlApplet");
        return 1;
    }
}
