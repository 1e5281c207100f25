#pragma once
// What the tests of the skinned controls share: a parent that records what
// its controls tell it and can offer a patterned background, a flat test
// scheme whose every pixel is exact, and where a colour lies in a capture.
#include <windows.h>

#include <memory>
#include <ostream>
#include <vector>

#include "PixelCanvas.h"
#include "SkinWindowProbes.h"
#include "framework/Gdi.h"
#include "framework/Window.h"
#include "skin/CoolBitmap.h"
#include "skin/CoolScheme.h"

// Base colours with distinct channels, so that each derived shade is told apart.
const COLORREF kTestFace = RGB(40, 50, 60);
const COLORREF kTestCtrl = RGB(0, 60, 120);
const COLORREF kTestText = RGB(100, 110, 120);

// Flat (no reflections), shades derived from the test colours.
inline void UseFlatTestScheme(CCoolScheme& scheme, int extraStyle = 0) {
    scheme.SetStyle(COOL_AUTOSHADES | extraStyle);
    scheme.SetColor(clrFace, kTestFace);
    scheme.SetColor(clrCtrl, kTestCtrl);
    scheme.SetColor(clrText, kTestText);
}

struct CommandRecord {
    UINT id;
    UINT code;
    bool operator==(const CommandRecord& o) const { return id == o.id && code == o.code; }
};

// The controls' parent. With a background, it answers the skin's background
// queries with a pattern that tells every pixel's place.
class ControlHost : public fw::Window {
public:
    std::vector<CommandRecord> commands;
    std::vector<UINT> notifications;
    std::unique_ptr<CCoolBitmap> background;

    static COLORREF Pattern(int x, int y) { return RGB(x & 0xFF, y & 0xFF, 200); }

    void MakeBackground() {
        RECT client = ClientRect();
        std::uint32_t* bits = nullptr;
        fw::Bitmap dib = fw::MakeDibSection32(client.right, client.bottom, &bits);
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x) {
                const COLORREF c = Pattern(x, y);
                bits[y * client.right + x] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
            }
        background = std::make_unique<CCoolBitmap>();
        background->Attach(dib.Release());
    }

protected:
    bool OnCommand(UINT id, UINT code, HWND) override {
        commands.push_back(CommandRecord{id, code});
        return true;
    }
    bool OnNotify(NMHDR& header, LRESULT&) override {
        notifications.push_back(header.code);
        return false;
    }
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
        switch (msg) {
        case WM_COOL_GETBKBITMAP:
            *reinterpret_cast<CCoolBitmap**>(l) = background.get();
            return background != nullptr;
        case WM_COOL_GETBKRECT: {
            RECT* out = reinterpret_cast<RECT*>(l);
            ::GetClientRect(Handle(), out);
            ::MapWindowPoints(Handle(), nullptr, reinterpret_cast<POINT*>(out), 2);
            return 1;
        }
        default:
            return fw::Window::WindowProc(msg, w, l);
        }
    }
};

// The bounding box of the pixels of one colour within `area` of a capture;
// empty (left == right) when there are none.
inline RECT Extent(const PixelCanvas& shot, COLORREF colour, RECT area) {
    RECT found{0, 0, 0, 0};
    bool any = false;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            if (shot.At(x, y) != colour) continue;
            if (!any) {
                found = RECT{x, y, x + 1, y + 1};
                any = true;
            }
            found.left = std::min<LONG>(found.left, x);
            found.right = std::max<LONG>(found.right, x + 1);
            found.top = std::min<LONG>(found.top, y);
            found.bottom = std::max<LONG>(found.bottom, y + 1);
        }
    return found;
}

// WM_PRINTCLIENT into a canvas filled with `under` first: what a control
// draws straight onto its target leaves the rest of it so.
inline std::unique_ptr<PixelCanvas> PrintClientOver(HWND window, COLORREF under) {
    RECT client{};
    ::GetClientRect(window, &client);
    auto canvas = std::make_unique<PixelCanvas>(client.right, client.bottom, under);
    ::SendMessageA(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas->DC()), PRF_CLIENT);
    return canvas;
}

inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline void PrintTo(const RECT& r, std::ostream* out) {
    *out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

inline RECT WholeOf(const PixelCanvas& shot) { return RECT{0, 0, shot.Width(), shot.Height()}; }

inline int CountOf(const PixelCanvas& shot, COLORREF colour, RECT area) {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) count += shot.At(x, y) == colour;
    return count;
}
