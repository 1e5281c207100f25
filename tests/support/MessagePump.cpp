/*
 * Runs the loop at least once, so zero still dispatches what is queued; unsigned tick subtraction
 * survives wraparound.
 */
#include "MessagePump.h"

namespace fwtest {

void PumpFor(DWORD milliseconds) {
    const DWORD start = ::GetTickCount();
    do {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::Sleep(2);
    } while (::GetTickCount() - start < milliseconds);
}

}  // namespace fwtest
