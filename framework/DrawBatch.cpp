#include "framework/DrawBatch.h"

#include "framework/Window.h"

namespace fw {

namespace {

thread_local DrawBatch* openBatch = nullptr;

void ReleaseTaken(HWND window, HDC dc) {
    // A window that is gone took its DCs back itself.
    if (dc != nullptr && ::IsWindow(window)) ::ReleaseDC(window, dc);
}

}  // namespace

DrawBatch::DrawBatch(DrawBatchKeeper* keeper) : outermost_(openBatch == nullptr), keeper_(keeper) {
    if (!outermost_) return;
    openBatch = this;
    if (keeper_ == nullptr) return;
    for (const Taken& kept : keeper_->kept_) {
        if (kept.dc != nullptr && ShownWithParents(kept.window)) {
            taken_.push_back(kept);
        } else {
            ReleaseTaken(kept.window, kept.dc);
        }
    }
    keeper_->kept_.clear();
}

DrawBatch::~DrawBatch() {
    if (!outermost_) return;
    if (keeper_ != nullptr) {
        keeper_->kept_ = std::move(taken_);
    } else {
        for (const Taken& taken : taken_) ReleaseTaken(taken.window, taken.dc);
    }
    openBatch = nullptr;
}

DrawBatchKeeper::~DrawBatchKeeper() { Release(); }

void DrawBatchKeeper::Release() {
    for (const DrawBatch::Taken& kept : kept_) ReleaseTaken(kept.window, kept.dc);
    kept_.clear();
}

DrawBatch* DrawBatch::Current() { return openBatch; }

HDC DrawBatch::LenderDC(HWND lender) {
    for (const Taken& taken : taken_) {
        if (taken.window == lender) return taken.dc;
    }
    // The lender's own clipping of its siblings, but not of its children:
    // they are what is drawn.
    const LONG style = ::GetWindowLongA(lender, GWL_STYLE);
    const DWORD flags = DCX_CACHE | ((style & WS_CLIPSIBLINGS) ? DCX_CLIPSIBLINGS : 0);
    HDC dc = ::GetDCEx(lender, nullptr, flags);
    taken_.push_back(Taken{lender, dc});
    return dc;
}

ChildDC::ChildDC(HWND window) : window_(window) {
    DrawBatch* batch = DrawBatch::Current();
    if (batch != nullptr && Borrow(*batch)) return;
    dc_ = ::GetDC(window);
}

bool ChildDC::Borrow(DrawBatch& batch) {
    constexpr LONG kMirrored = WS_EX_LAYOUTRTL;
    const LONG style = ::GetWindowLongA(window_, GWL_STYLE);
    if ((style & (WS_CHILD | WS_CLIPSIBLINGS)) != WS_CHILD) return false;
    if (::GetWindowLongA(window_, GWL_EXSTYLE) & kMirrored) return false;
    // In screen coordinates: the child's client area, clipped by the client
    // area of every window on the way to the lender.
    RECT client{};
    ::GetClientRect(window_, &client);
    POINT origin{0, 0};
    ::ClientToScreen(window_, &origin);
    RECT clip = client;
    ::OffsetRect(&clip, origin.x, origin.y);
    // The lender: the nearest ancestor that is a top-level window or clips
    // its siblings, so that its DC (clipping its siblings too) shows what
    // the child's own would. The windows on the way clip neither.
    HWND lender = nullptr;
    for (HWND at = window_; lender == nullptr;) {
        HWND parent = ::GetAncestor(at, GA_PARENT);
        if (parent == nullptr || parent == ::GetDesktopWindow()) return false;
        if (::GetWindowLongA(parent, GWL_EXSTYLE) & kMirrored) return false;
        RECT area{};
        ::GetClientRect(parent, &area);
        ::MapWindowPoints(parent, nullptr, reinterpret_cast<POINT*>(&area), 2);
        if (!::IntersectRect(&clip, &clip, &area)) return false;
        const LONG parentStyle = ::GetWindowLongA(parent, GWL_STYLE);
        if (!(parentStyle & WS_CHILD) || (parentStyle & WS_CLIPSIBLINGS)) lender = parent;
        at = parent;
    }
    HDC dc = batch.LenderDC(lender);
    if (dc == nullptr) return false;
    POINT lenderOrigin{0, 0};
    ::ClientToScreen(lender, &lenderOrigin);
    // Moved and clipped, and put back when returned: no SaveDC, which under
    // Wine's X11 driver costs as much as the drawing.
    if (!::SetViewportOrgEx(dc, origin.x - lenderOrigin.x, origin.y - lenderOrigin.y, &savedOrigin_)) return false;
    ::IntersectClipRect(dc, clip.left - origin.x, clip.top - origin.y, clip.right - origin.x, clip.bottom - origin.y);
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
