/*
 * Each constructor acquires or selects, and each destructor undoes only what its constructor
 * actually got, so a failed acquisition leaves nothing to release.
 */
#include "framework/DeviceContext.h"

#include <utility>

namespace fw {

PaintDC::PaintDC(HWND window, HDC printClient) : window_(window) {
    // WM_PRINTCLIENT supplies its own DC: the whole client area counts as the paint rectangle, and
    // EndPaint is never called.
    if (printClient != nullptr) {
        dc_ = printClient;
        ::GetClientRect(window, &paint_.rcPaint);
        return;
    }
    dc_ = ::BeginPaint(window, &paint_);
    painting_ = true;
}

PaintDC::~PaintDC() {
    if (painting_) ::EndPaint(window_, &paint_);
}

WindowDC::WindowDC(HWND window, Area area)
    : window_(window), dc_(area == Area::Whole ? ::GetWindowDC(window) : ::GetDC(window)) {}

WindowDC::~WindowDC() {
    if (dc_ != nullptr) ::ReleaseDC(window_, dc_);
}

WindowDC::WindowDC(WindowDC&& other) noexcept
    : window_(other.window_), dc_(std::exchange(other.dc_, nullptr)) {}

MemoryDC::MemoryDC(HDC reference) : dc_(::CreateCompatibleDC(reference)) {}

MemoryDC::~MemoryDC() {
    if (dc_ != nullptr) ::DeleteDC(dc_);
}

MemoryDC::MemoryDC(MemoryDC&& other) noexcept : dc_(std::exchange(other.dc_, nullptr)) {}

MemoryDC& MemoryDC::operator=(MemoryDC&& other) noexcept {
    if (this != &other) {
        // The DC held so far is deleted before the other's is taken, and the other is left empty
        // so its destructor does nothing.
        if (dc_ != nullptr) ::DeleteDC(dc_);
        dc_ = std::exchange(other.dc_, nullptr);
    }
    return *this;
}

ScopedSelect::ScopedSelect(HDC dc, HGDIOBJ object)
    : dc_(dc), previous_(object != nullptr ? ::SelectObject(dc, object) : nullptr) {}

ScopedSelect::~ScopedSelect() {
    // Nothing is restored when no object was selected or SelectObject failed.
    if (previous_ != nullptr && previous_ != HGDI_ERROR) ::SelectObject(dc_, previous_);
}

ScopedSaveDC::ScopedSaveDC(HDC dc) : dc_(dc), saved_(::SaveDC(dc)) {}

ScopedSaveDC::~ScopedSaveDC() {
    if (saved_ != 0) ::RestoreDC(dc_, saved_);
}

}  // namespace fw
