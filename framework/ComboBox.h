/*
 * Wraps the combo box messages in typed calls: each member is one or two Sends to the control's
 * handle, and error results such as CB_ERR come back unchanged as the returned int.
 */
#pragma once
// A combo box ("ComboBox" class).
#include <windows.h>

#include <string>

#include "framework/Window.h"

namespace fw {

class ComboBox : public Window {
public:
    static constexpr const char* kClassName = "ComboBox";

    int Count() const { return static_cast<int>(Send(CB_GETCOUNT)); }
    int CurSel() const { return static_cast<int>(Send(CB_GETCURSEL)); }
    int SetCurSel(int index) const { return static_cast<int>(Send(CB_SETCURSEL, static_cast<WPARAM>(index))); }
    int AddString(const std::string& text) const {
        return static_cast<int>(Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
    }
    int InsertString(int index, const std::string& text) const {
        return static_cast<int>(Send(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str())));
    }
    void ResetContent() const { Send(CB_RESETCONTENT); }
    // The search begins after the item `after`; -1 searches the whole list from the start.
    int FindStringExact(const std::string& text, int after = -1) const {
        return static_cast<int>(Send(CB_FINDSTRINGEXACT, static_cast<WPARAM>(after), reinterpret_cast<LPARAM>(text.c_str())));
    }
    std::string ItemText(int index) const {
        // The length is asked first so the buffer can hold the text and its terminating zero: a
        // length of 5 gives a 6-character buffer, and the copied count 5 trims it back.
        LRESULT length = Send(CB_GETLBTEXTLEN, static_cast<WPARAM>(index));
        // A bad index (CB_ERR) and an empty item both give an empty string.
        if (length == CB_ERR || length <= 0) return std::string();
        std::string text(static_cast<std::size_t>(length) + 1, '\0');
        LRESULT copied = Send(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&text[0]));
        text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
        return text;
    }
    LPARAM ItemData(int index) const { return static_cast<LPARAM>(Send(CB_GETITEMDATA, static_cast<WPARAM>(index))); }
    void SetItemData(int index, LPARAM data) const { Send(CB_SETITEMDATA, static_cast<WPARAM>(index), data); }
    bool DroppedState() const { return Send(CB_GETDROPPEDSTATE) != 0; }
};

}  // namespace fw
