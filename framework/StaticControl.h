#pragma once
// A static text, frame or picture ("Static" class).
#include <windows.h>

#include "framework/Window.h"

namespace fw {

class StaticControl : public Window {
public:
    static constexpr const char* kClassName = "Static";

    // The previous image; the control does not own either.
    HBITMAP SetBitmap(HBITMAP bitmap) const {
        return reinterpret_cast<HBITMAP>(Send(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
    }
    HICON SetIcon(HICON icon) const {
        return reinterpret_cast<HICON>(Send(STM_SETICON, reinterpret_cast<WPARAM>(icon)));
    }
};

}  // namespace fw
