#pragma once
// A status bar. 0xE801 is the id by which containers find their status bar.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "framework/Window.h"

namespace fw {

class StatusBar : public Window {
public:
    static constexpr const char* kClassName = STATUSCLASSNAMEA;
    static constexpr UINT kDefaultId = 0xE801;

    bool SetPartText(int part, const std::string& text, UINT type = 0) const {
        return Send(SB_SETTEXTA, static_cast<WPARAM>(part) | type, reinterpret_cast<LPARAM>(text.c_str())) != 0;
    }
    std::string PartText(int part) const {
        LRESULT info = Send(SB_GETTEXTLENGTHA, static_cast<WPARAM>(part));
        std::string text(static_cast<std::size_t>(LOWORD(info)) + 1, '\0');
        Send(SB_GETTEXTA, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(&text[0]));
        text.resize(LOWORD(info));
        return text;
    }
    // The drawing type of a part (SBT_NOBORDERS, SBT_POPOUT, SBT_OWNERDRAW, ...).
    UINT PartType(int part) const {
        return HIWORD(Send(SB_GETTEXTLENGTHA, static_cast<WPARAM>(part)));
    }
    // The right edge of every part (-1: to the end of the bar).
    bool SetParts(const std::vector<int>& rightEdges) const {
        return Send(SB_SETPARTS, rightEdges.size(), reinterpret_cast<LPARAM>(rightEdges.data())) != 0;
    }
    std::vector<int> Parts() const {
        int count = static_cast<int>(Send(SB_GETPARTS, 0, 0));
        std::vector<int> edges(static_cast<std::size_t>(count > 0 ? count : 0));
        if (count > 0) Send(SB_GETPARTS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(edges.data()));
        return edges;
    }
};

}  // namespace fw
