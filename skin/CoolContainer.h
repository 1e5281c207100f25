#pragma once
// What the skinned dialog and the skinned sheet share: the composed
// background their pages and translucent controls copy from, kept while the
// window exists and made on demand, with the plain face painted whenever it
// cannot be had.
#include <windows.h>

#include "skin/CoolBitmap.h"
#include "skin/CoolDC.h"
#include "skin/CoolFace.h"
#include "skin/CoolWindow.h"

template <class Base>
class CCoolContainer : public CCoolWindow<Base> {
public:
    using CCoolWindow<Base>::CCoolWindow;

    // The composed background (made on demand while the window exists), and
    // the client area on screen.
    BOOL GetBackgroundBitmap(CCoolBitmap** out) override;
    BOOL GetBackgroundRect(RECT* out) override;

protected:
    // Draws the container's own picture over (or instead of) the face into
    // the new background; `client` is the whole layer.
    virtual void ComposeBackground(CCoolDC& dc, const RECT& client) = 0;

    void Render(CCoolDC& dc, const RECT& client) override;
    void DropCache() override;
    int CachedBitsPerPixel() override;

    // Composes the background into the cache if it is missing.
    bool EnsureBackground();

private:
    CCoolBitmap background_;
};
