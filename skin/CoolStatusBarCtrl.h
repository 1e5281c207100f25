#pragma once
// The skin's status bar: the system's status bar with its background, part
// frames and texts drawn by the skin. It answers the skin messages with 0.
#include <windows.h>

#include "framework/StatusBar.h"
#include "skin/CoolBitmap.h"
#include "skin/CoolClassProcedure.h"
#include "skin/CoolWindow.h"

class CCoolStatusBarCtrl : public CCoolWindow<fw::StatusBar> {
public:
    CCoolStatusBarCtrl();

protected:
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override;
    void Render(CCoolDC& dc, const RECT& client) override;
    void DropCache() override { background_.Release(); }

private:
    // One part: its text in `area`, then its frame by its kind.
    void DrawPart(CCoolDC& dc, const RECT& area, int index);

    CCoolClassProcedure own_;  // reads of its own parts during a paint
    CCoolBitmap background_;
};
