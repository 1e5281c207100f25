#pragma once
// The skinned property page: its background is the part of the sheet's
// composed background that lies under it, so page and sheet look like one
// surface; it takes the sheet's scheme with the sheet's light point and
// passes it on to its controls. Pages re-read their controls in Refresh.
#include <windows.h>

#include "framework/PropertyPage.h"
#include "skin/CoolWindow.h"

class CCoolPropertyPage : public CCoolWindow<fw::PropertyPage>, public CCoolDirectBackground {
public:
    CCoolPropertyPage();
    explicit CCoolPropertyPage(UINT templateId);
    explicit CCoolPropertyPage(const DLGTEMPLATE* dialog, HMODULE module = nullptr);

    // Re-reads the page's controls (after a preset load or a hot key).
    virtual void Refresh() {}
    // The size a page asks its sheet for, in pixels; 0 leaves the sheet the
    // size of its page templates.
    virtual int GetPageWidth() { return 0; }
    virtual int GetPageHeight() { return 0; }

    // Whether the user can see the page: the sheet's current page, with the
    // sheet shown and not minimized. The page follows its activation itself;
    // the sheet calls SeenChanged when it is shown, hidden, minimized or
    // restored.
    bool Seen() const { return seen_ == 1; }
    void SeenChanged();

    // Milliseconds between the hover polls of the page's skinned combo
    // boxes (the skin's kHoverPeriod unless set), given to them whenever the
    // page becomes the current one: a box is only hovered on a page in sight.
    UINT ComboBoxHoverPeriod() const { return comboBoxHoverPeriod_; }
    void SetComboBoxHoverPeriod(UINT milliseconds) { comboBoxHoverPeriod_ = milliseconds; }

    // The background requests climb to the sheet: a skinned page parent is
    // asked directly, any other parent by message.
    BOOL GetBackgroundBitmap(CCoolBitmap** out) override;
    BOOL GetBackgroundRect(RECT* out) override;
    // Passes the scheme on to the page's controls, unless the page's sheet is
    // still being set up and does that for every page at its end.
    void PropagateScheme(HWND parent) override;

protected:
    // The page came into sight or went out of it: what only serves the eye
    // (meters) runs while the page is seen.
    virtual void OnSeen(bool /*seen*/) {}

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    bool OnNotify(NMHDR& header, LRESULT& result) override;
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override;

    void Render(CCoolDC& dc, const RECT& client) override;
    // Nothing of the page's own is cached: only the back buffer, dropped on
    // every display change.
    int CachedBitsPerPixel() override { return -1; }

private:
    void Configure();
    // Takes the light point of a skinned parent through the screen; true
    // when it changed.
    bool TakeSheetLight();
    // The sheet's background under the page and the sheet's client rectangle
    // on screen; false when the parent has none (no sheet, nothing composed).
    bool SheetBackground(CCoolBitmap*& background, RECT& area);

    bool active_ = false;
    int seen_ = -1;  // -1 until OnSeen was first called
    UINT comboBoxHoverPeriod_ = kHoverPeriod;
};
