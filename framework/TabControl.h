#pragma once
// A tab control (also the one inside a property sheet). Its notifications,
// TCN_SELCHANGING among them, reach the object through OnReflected; a true
// result of 1 there refuses the change and the parent never sees it.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "framework/Window.h"

namespace fw {

class TabControl : public Window {
public:
    static constexpr const char* kClassName = WC_TABCONTROLA;

    int ItemCount() const { return static_cast<int>(Send(TCM_GETITEMCOUNT)); }
    int CurSel() const { return static_cast<int>(Send(TCM_GETCURSEL)); }
    int SetCurSel(int index) const { return static_cast<int>(Send(TCM_SETCURSEL, static_cast<WPARAM>(index))); }
    bool ItemRect(int index, RECT& rect) const {
        return Send(TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect)) != 0;
    }
    // The tab under a point in client coordinates, or -1.
    int HitTest(POINT point) const {
        TCHITTESTINFO info{};
        info.pt = point;
        return static_cast<int>(Send(TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
    }
    // At most `capacity` - 1 characters of the caption.
    std::string ItemText(int index, int capacity = 64) const {
        std::string text(static_cast<std::size_t>(capacity), '\0');
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = &text[0];
        item.cchTextMax = capacity;
        if (!Send(TCM_GETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item))) return std::string();
        // The control may point pszText at its own copy instead of filling ours.
        return std::string(item.pszText != nullptr ? item.pszText : "");
    }
    bool SetItemText(int index, const std::string& text) const {
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(text.c_str());
        return Send(TCM_SETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)) != 0;
    }
    int InsertItem(int index, const std::string& text) const {
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(text.c_str());
        return static_cast<int>(Send(TCM_INSERTITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
    }
};

}  // namespace fw
