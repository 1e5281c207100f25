// A fuzz target that misbehaves on purpose, for the supervisor's own test:
// on the input seeds named by the environment it crashes (an access
// violation), aborts, throws a C++ exception that nobody catches, throws one
// inside a window procedure (which the framework stops), or hangs. Every
// other input does nothing.
//   BRAVA_PROBE_CRASH, BRAVA_PROBE_ABORT, BRAVA_PROBE_THROW,
//   BRAVA_PROBE_WINDOW, BRAVA_PROBE_HANG: an input seed each (0x... or decimal)
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "FuzzEngine.h"
#include "framework/Window.h"

namespace {

bool Chosen(const char* variable, uint64_t seed) {
    char text[64] = {};
    const DWORD length = ::GetEnvironmentVariableA(variable, text, sizeof text);
    uint64_t value = 0;
    return length > 0 && length < sizeof text && fuzz::ParseCount(text, value) && value == seed;
}

// A window whose procedure throws on one message.
class ThrowingWindow : public fw::Window {
public:
    static constexpr UINT kThrow = WM_APP + 1;

protected:
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
        if (msg == kThrow) throw std::runtime_error("thrown in a window procedure");
        return fw::Window::WindowProc(msg, w, l);
    }
};

volatile int* volatile nowhere = nullptr;

void Run(uint64_t seed) {
    if (Chosen("BRAVA_PROBE_CRASH", seed)) *nowhere = 1;
    if (Chosen("BRAVA_PROBE_ABORT", seed)) std::abort();
    if (Chosen("BRAVA_PROBE_THROW", seed)) throw std::runtime_error("thrown and not caught");
    if (Chosen("BRAVA_PROBE_WINDOW", seed)) {
        ThrowingWindow window;
        if (window.CreateHidden("probe")) {
            ::SendMessageA(window.Handle(), ThrowingWindow::kThrow, 0, 0);
            ::DestroyWindow(window.Handle());
        }
    }
    if (Chosen("BRAVA_PROBE_HANG", seed)) {
        for (;;) ::Sleep(1000);
    }
}

}  // namespace

int main(int argc, char** argv) {
    fuzz::Target target;
    target.name = "fuzz_supervisor_probe";
    target.run = Run;
    target.describe = [](uint64_t seed) { return std::to_string(seed); };
    return fuzz::Main(argc, argv, target);
}
