#pragma once
// Device contexts with ownership in the type, and scopes that put a DC back
// the way they found it.
#include <windows.h>

namespace fw {

// BeginPaint/EndPaint for one WM_PAINT (or the given DC of WM_PRINTCLIENT,
// which is then only borrowed).
class PaintDC {
public:
    explicit PaintDC(HWND window, HDC printClient = nullptr);
    ~PaintDC();
    PaintDC(const PaintDC&) = delete;
    PaintDC& operator=(const PaintDC&) = delete;

    HDC Get() const { return dc_; }
    const RECT& PaintRect() const { return paint_.rcPaint; }
    bool Erase() const { return paint_.fErase != FALSE; }

private:
    HWND window_;
    HDC dc_ = nullptr;
    bool painting_ = false;
    PAINTSTRUCT paint_{};
};

// GetDC/GetWindowDC with the matching ReleaseDC.
class WindowDC {
public:
    enum class Area { Client, Whole };
    explicit WindowDC(HWND window, Area area = Area::Client);
    ~WindowDC();
    WindowDC(WindowDC&& other) noexcept;
    WindowDC& operator=(WindowDC&&) = delete;
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;

    HDC Get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// A memory DC compatible with `reference` (the screen when null); deleted with the object.
class MemoryDC {
public:
    explicit MemoryDC(HDC reference = nullptr);
    // No DC (false), for a scope that may not need one.
    static MemoryDC None() { return MemoryDC(Empty{}); }
    ~MemoryDC();
    MemoryDC(MemoryDC&& other) noexcept;
    MemoryDC& operator=(MemoryDC&& other) noexcept;
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;

    HDC Get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    struct Empty {};
    explicit MemoryDC(Empty) : dc_(nullptr) {}
    HDC dc_;
};

// Selects an object into a DC and puts the previous one back at the end of the scope.
class ScopedSelect {
public:
    ScopedSelect(HDC dc, HGDIOBJ object);
    ~ScopedSelect();
    ScopedSelect(const ScopedSelect&) = delete;
    ScopedSelect& operator=(const ScopedSelect&) = delete;

    HGDIOBJ Previous() const { return previous_; }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// SaveDC at the start of the scope, RestoreDC at its end: everything selected
// or changed in between (objects, modes, colours, clipping) is undone.
class ScopedSaveDC {
public:
    explicit ScopedSaveDC(HDC dc);
    ~ScopedSaveDC();
    ScopedSaveDC(const ScopedSaveDC&) = delete;
    ScopedSaveDC& operator=(const ScopedSaveDC&) = delete;

private:
    HDC dc_;
    int saved_;
};

}  // namespace fw
