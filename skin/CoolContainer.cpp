/*
 * Implements the shared container cache. EnsureBackground composes a client-sized background once,
 * through EnsureCoolLayer and the subclass's ComposeBackground. Render copies that image, or
 * paints the plain face when it cannot be had. DropCache releases it, so the next request composes
 * it again. The two getters hand the cache and the client's screen rectangle to whoever copies
 * from it.
 */
#include "skin/CoolContainer.h"

#include "framework/Dialog.h"
#include "framework/PropertySheet.h"
#include "skin/CoolLayer.h"

template <class Base>
bool CCoolContainer<Base>::EnsureBackground() {
    // Without a window there is no client size or DC, so nothing is made.
    if (!this->IsWindow()) return false;
    if (!background_.IsEmpty()) return true;
    RECT client = this->ClientRect();
    const int width = client.right - client.left, height = client.bottom - client.top;
    // A zero-sized client, such as a collapsed window, gives no layer; Render then falls back to
    // the face.
    if (width <= 0 || height <= 0) return false;
    fw::WindowDC screen(this->Handle());
    return EnsureCoolLayer(background_, screen.Get(), width, height,
                           [&](CCoolDC& memory) { ComposeBackground(memory, client); });
}

template <class Base>
BOOL CCoolContainer<Base>::GetBackgroundBitmap(CCoolBitmap** out) {
    if (out == nullptr) return FALSE;
    *out = EnsureBackground() ? &background_ : nullptr;
    return TRUE;
}

template <class Base>
BOOL CCoolContainer<Base>::GetBackgroundRect(RECT* out) {
    if (out == nullptr) return FALSE;
    ::GetClientRect(this->Handle(), out);
    ::MapWindowPoints(this->Handle(), nullptr, reinterpret_cast<POINT*>(out), 2);
    return TRUE;
}

template <class Base>
void CCoolContainer<Base>::DropCache() {
    background_.Release();
}

template <class Base>
int CCoolContainer<Base>::CachedBitsPerPixel() {
    // 0 tells the caller that no cache exists yet.
    return background_.IsEmpty() ? 0 : background_.GetBitsPixel();
}

template <class Base>
void CCoolContainer<Base>::Render(CCoolDC& dc, const RECT& client) {
    if (EnsureBackground()) {
        background_.Draw(dc, 0, 0, client.right - client.left, client.bottom - client.top);
    } else {
        FillContainerFace(dc, client, *this);
    }
}

// The two containers of the skin.
template class CCoolContainer<fw::Dialog>;
template class CCoolContainer<fw::PropertySheet>;
