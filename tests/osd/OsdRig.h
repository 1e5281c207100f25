#pragma once
// The main sheet on a simulated card of this process, hidden in the tray as
// a user leaves it, another program's window in front with the focus, and
// global hot keys arriving as the system delivers them.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/HotKeyTable.h"
#include "app/QVP4Sheet.h"
#include "driver/CardMixer.h"
#include "framework/Application.h"
#include "framework/Gdi.h"
#include "framework/Window.h"

namespace osdtest {

// Another program's window, in front, with the keyboard focus in its edit box.
class OtherProgram {
public:
    OtherProgram() {
        window_.Create("On-screen display test: another program", WS_OVERLAPPEDWINDOW, 0, nullptr, 40, 40, 400,
                       300);
        edit_ = ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 10, 10, 200, 24, window_.Handle(),
                                  nullptr, nullptr, nullptr);
        ::ShowWindow(window_.Handle(), SW_SHOWNORMAL);
        ::SetForegroundWindow(window_.Handle());
        ::SetFocus(edit_);
        fw::Application::PumpPending();
    }
    HWND Window() const { return window_.Handle(); }
    HWND Edit() const { return edit_; }

private:
    fw::Scoped<fw::Window> window_;
    HWND edit_ = nullptr;
};

// The sheet as start-up makes it, then shown with `show` (hidden: in the tray).
inline std::unique_ptr<fw::Scoped<CQVP4Sheet>> MakeSheet(CCardMixer& mixer, int show) {
    const char* caption = mixer.SixChannel() ? "Quintor 5.1+" : "Vox Brava 1024";
    auto sheet = std::make_unique<fw::Scoped<CQVP4Sheet>>(caption, mixer);
    if (!sheet->CreateModeless(IPanelSheet::kWindowStyle)) return nullptr;
    ::ShowWindow(sheet->Handle(), show);
    fw::Application::PumpPending();
    return sheet;
}

// A global hot key as the system sends it to the window that registered it.
inline void PressHotKey(CQVP4Sheet& sheet, int id) {
    const HotKeyRow* row = FindHotKeyRow(id);
    const LPARAM keys = row != nullptr ? MAKELPARAM(row->modifiers, row->key) : 0;
    ::SendMessageA(sheet.Handle(), WM_HOTKEY, static_cast<WPARAM>(id), keys);
}

// The display's client area as its paint draws it, one 0x00RRGGBB word per pixel.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

inline Picture Capture(HWND window) {
    Picture picture;
    RECT client{};
    ::GetClientRect(window, &client);
    picture.width = client.right;
    picture.height = client.bottom;
    std::uint32_t* bits = nullptr;
    fw::Bitmap bitmap = fw::MakeDibSection32(picture.width, picture.height, &bits);
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, bitmap.Get());
    ::SendMessageA(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    ::GdiFlush();
    picture.pixels.assign(bits, bits + picture.width * picture.height);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    return picture;
}

// A COLORREF (0x00BBGGRR) as a DIB pixel (0x00RRGGBB).
inline std::uint32_t AsPixel(COLORREF colour) {
    return (std::uint32_t{GetRValue(colour)} << 16) | (std::uint32_t{GetGValue(colour)} << 8) | GetBValue(colour);
}

inline std::string WindowText(HWND window) {
    char text[512] = {};
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

}  // namespace osdtest
