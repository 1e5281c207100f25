#include "framework/DrawBatch.h"

namespace fw {

namespace {

thread_local DrawBatch* openBatch = nullptr;

}  // namespace

DrawBatch::DrawBatch() : outermost_(openBatch == nullptr) {
    if (outermost_) openBatch = this;
}

DrawBatch::~DrawBatch() {
    if (!outermost_) return;
    for (const Taken& taken : taken_) {
        if (taken.dc != nullptr) ::ReleaseDC(taken.parent, taken.dc);
    }
    openBatch = nullptr;
}

DrawBatch* DrawBatch::Current() { return openBatch; }

HDC DrawBatch::ParentDC(HWND parent) {
    for (const Taken& taken : taken_) {
        if (taken.parent == parent) return taken.dc;
    }
    // The parent's own clipping of its siblings, but not of its children:
    // the children are what is drawn.
    const LONG style = ::GetWindowLongA(parent, GWL_STYLE);
    const DWORD flags = DCX_CACHE | ((style & WS_CLIPSIBLINGS) ? DCX_CLIPSIBLINGS : 0);
    HDC dc = ::GetDCEx(parent, nullptr, flags);
    taken_.push_back(Taken{parent, dc});
    return dc;
}

ChildDC::ChildDC(HWND window) : window_(window) {
    DrawBatch* batch = DrawBatch::Current();
    if (batch != nullptr && Borrow(*batch)) return;
    dc_ = ::GetDC(window);
}

bool ChildDC::Borrow(DrawBatch& batch) {
    const LONG style = ::GetWindowLongA(window_, GWL_STYLE);
    if ((style & (WS_CHILD | WS_CLIPSIBLINGS)) != WS_CHILD) return false;
    HWND parent = ::GetParent(window_);
    if (parent == nullptr) return false;
    constexpr LONG kMirrored = WS_EX_LAYOUTRTL;
    if ((::GetWindowLongA(window_, GWL_EXSTYLE) & kMirrored) || (::GetWindowLongA(parent, GWL_EXSTYLE) & kMirrored))
        return false;
    HDC dc = batch.ParentDC(parent);
    if (dc == nullptr) return false;
    RECT client{};
    ::GetClientRect(window_, &client);
    POINT origin{0, 0};
    ::MapWindowPoints(window_, parent, &origin, 1);
    // Moved and clipped, and put back when returned: no SaveDC, which under
    // Wine's X11 driver costs as much as the drawing.
    if (!::SetViewportOrgEx(dc, origin.x, origin.y, &savedOrigin_)) return false;
    ::IntersectClipRect(dc, client.left, client.top, client.right, client.bottom);
    dc_ = dc;
    borrowed_ = true;
    return true;
}

ChildDC::~ChildDC() {
    if (dc_ == nullptr) return;
    if (borrowed_) {
        // The batch's DC had no clipping of its own (a fresh GetDCEx).
        ::SelectClipRgn(dc_, nullptr);
        ::SetViewportOrgEx(dc_, savedOrigin_.x, savedOrigin_.y, nullptr);
    } else {
        ::ReleaseDC(window_, dc_);
    }
}

}  // namespace fw
