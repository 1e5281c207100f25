#pragma once
// The skin's combo box: the system's combo box with its closed state drawn
// by the skin (face, border, drop button, the selected item) and its edit
// field and drop-down list in the scheme's colours.
#include <windows.h>

#include "framework/ComboBox.h"
#include "framework/Gdi.h"
#include "skin/CoolBitmap.h"
#include "skin/CoolClassProcedure.h"
#include "skin/CoolWindow.h"

class CCoolComboBox : public CCoolWindow<fw::ComboBox> {
public:
    static constexpr UINT_PTR kHoverTimer = 666;

    CCoolComboBox();

    bool HasFocus() const { return focus_; }
    bool IsPressed() const { return pressed_; }

protected:
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override;
    void Render(CCoolDC& dc, const RECT& client) override;
    void DropCache() override;
    bool HideDuringDefault(UINT msg, WPARAM w, LPARAM l) override;

private:
    // The face with its border and the drop button, up or pressed.
    void MakeImage(CCoolBitmap& image, CCoolDC& reference, const RECT& client, bool pressed);
    RECT DropButton(const RECT& client) const;
    // The edit field of an editable combo box, or null.
    HWND EditField();
    // The brush of the edit field and the list, in the face colour.
    HBRUSH ListBrush();

    CCoolClassProcedure own_;  // reads of its own state during a paint
    bool focus_ = false;
    bool pressed_ = false;
    CCoolBitmap normal_;
    CCoolBitmap pressedImage_;
    fw::Brush listBrush_;
    COLORREF listColour_ = 0;
};
