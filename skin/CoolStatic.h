#pragma once
// The skin's static control: labels and value displays in a raised box,
// group frames, pictures. A label whose text is taller than the control
// scrolls while the pointer rests on it. As a container it passes scheme
// changes on to its own children (the mixer's groups are statics).
#include <windows.h>

#include "framework/StaticControl.h"
#include "skin/CoolBitmap.h"
#include "skin/CoolClassProcedure.h"
#include "skin/CoolWindow.h"

class CCoolStatic : public CCoolWindow<fw::StaticControl> {
public:
    static constexpr UINT_PTR kScrollTimer = 777;
    static constexpr UINT kScrollPeriod = 100;  // milliseconds

    CCoolStatic();

    // The colour key of SS_BITMAP pictures.
    COLORREF GetTransparentColor() const { return transparent_; }
    void SetTransparentColor(COLORREF colour) { transparent_ = colour; }

    // The text was taller than the control at the last paint.
    bool IsScrollable() const { return scrollable_; }
    bool IsScrolling() const { return scrolling_; }
    // How far the text is scrolled up, in pixels.
    int ScrollOffset() const { return offset_; }

protected:
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override;
    bool OnTimer(UINT_PTR id) override;
    void Render(CCoolDC& dc, const RECT& client) override;
    void DropCache() override;
    bool HideDuringDefault(UINT msg, WPARAM w, LPARAM l) override;
    // Pictures, frames and the other non-text kinds paint straight onto the target.
    bool AllocateBackBuffer(CCoolBitmap& buffer, HDC reference, int width, int height) override;

    // A derived class's own box images (the static owns them from now on);
    // they outlive cache drops. Without a disabled one the enabled one
    // serves both looks. A null enabled image goes back to the skin's boxes.
    void AdoptBoxImages(HBITMAP enabled, HBITMAP disabled);

private:
    static bool PaintsDirectly(LONG style);
    void DrawBox(CCoolDC& dc, const RECT& client, bool disabled);
    void TrackScrolling(LPARAM position);
    void StopScrolling();
    // Repaints, with WS_EX_TRANSPARENT also the parent's area under the static.
    void Redraw();

    CCoolClassProcedure own_;  // reads of its own state during a paint
    COLORREF transparent_ = RGB(255, 0, 255);
    CCoolBitmap box_;
    CCoolBitmap disabledBox_;
    bool ownBoxes_ = false;
    bool scrollable_ = false;
    bool scrolling_ = false;
    int offset_ = 0;
    int speed_ = 0;
};
