/*
 * A control that places the images of one image-list bitmap on a 2D field, each at a logical
 * position mapped linearly onto the client area, and lets the user drag the selected image. Render
 * paints from two cached bitmaps: field_, which holds the backdrop, cross and rings with an
 * optional blended picture, and, during a drag, scene_, which holds the field plus the images that
 * stay still. The drag image is drawn on top of them. paintArea_ and wholeFrame_ decide whether
 * the back buffer is redrawn whole or only in the area being painted. The parent is posted move
 * and drop messages carrying the logical position, and is sent a select message when a click, the
 * wheel or the source menu changes the selection.
 */
#include "pages/2dPositioner.h"

#include <windowsx.h>

#include <cmath>

#include "framework/ResourceChain.h"
#include "skin/CoolDC.h"
#include "skin/CoolScheme.h"

namespace {

// Adds one half and truncates toward zero, as the mapping's examples have it.
int Round(double value) { return static_cast<int>(value + 0.5); }

}  // namespace

C2dPositioner::C2dPositioner() {
    RegisterClassOnce();
    // This opacity is the alpha BuildField uses to blend the background picture, through its low
    // byte.
    SetOpacity(127);
}

C2dPositioner::~C2dPositioner() {
    if (images_ != nullptr) ImageList_Destroy(images_);
}

void C2dPositioner::RegisterClassOnce() {
    // Registration runs once per process. A class that already exists also counts as success.
    static const bool registered = [] {
        WNDCLASSA type{};
        type.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
        type.lpfnWndProc = ::DefWindowProcA;
        type.hInstance = ::GetModuleHandleA(nullptr);
        type.hCursor = ::LoadCursorA(nullptr, IDC_CROSS);
        type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        type.lpszClassName = kClassName;
        return ::RegisterClassA(&type) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    (void)registered;
}

BOOL C2dPositioner::LoadImages(UINT bitmapId, int width, int grow, COLORREF mask) {
    // The old list, the scene, the positions and the visibility flags all go first. On failure
    // GetImageCount then reports -1.
    if (images_ != nullptr) ImageList_Destroy(images_);
    images_ = nullptr;
    scene_.Release();
    positions_.clear();
    visible_.clear();
    // The first module in the resource chain that holds this bitmap is the one loaded from.
    HMODULE module = fw::Resources().FindModule(MAKEINTRESOURCEA(bitmapId), MAKEINTRESOURCEA(2) /* RT_BITMAP */);
    if (module != nullptr) {
        images_ = ImageList_LoadImageA(module, MAKEINTRESOURCEA(bitmapId), width, grow, mask, IMAGE_BITMAP, 0);
    }
    if (images_ == nullptr) return FALSE;
    const int count = ImageList_GetImageCount(images_);
    // Every image starts at defaultPosition_ and visible, and an out-of-range selection falls back
    // to image 0.
    positions_.assign(static_cast<std::size_t>(count), defaultPosition_);
    visible_.assign(static_cast<std::size_t>(count), 1);
    if (selected_ >= count) selected_ = 0;
    return TRUE;
}

COLORREF C2dPositioner::SetImageBkColor(COLORREF colour) {
    // This returns -1, the same value as CLR_NONE, when there is no list.
    if (images_ == nullptr) return static_cast<COLORREF>(-1);
    return ImageList_SetBkColor(images_, colour);
}

// The -1 tells "no list" apart from a list that holds no images.
int C2dPositioner::GetImageCount() const { return images_ == nullptr ? -1 : static_cast<int>(positions_.size()); }

int C2dPositioner::SetSelected(int index) {
    const int previous = selected_;
    // An invalid index leaves the selection as it is, but the scene is still dropped and the
    // control repainted.
    if (images_ != nullptr && index >= 0 && index < GetImageCount()) selected_ = index;
    scene_.Release();
    if (IsWindow()) Invalidate(false);
    return previous;
}

void C2dPositioner::SetRange(int xMin, int xMax, int yMin, int yMax) {
    xMin_ = xMin;
    xMax_ = xMax;
    yMin_ = yMin;
    yMax_ = yMax;
}

int C2dPositioner::SetPosition(int index, int x, int y) {
    // An out-of-range index stores nothing, yet the index is returned as given.
    if (index >= 0 && index < static_cast<int>(positions_.size())) positions_[static_cast<std::size_t>(index)] = {x, y};
    // The dragged image stays at its origin in the scene; any other moves in it.
    if (index != selected_) scene_.Release();
    return index;
}

BOOL C2dPositioner::GetPosition(int index, int* x, int* y) const {
    if (index < 0 || index >= static_cast<int>(positions_.size()) || x == nullptr || y == nullptr) return FALSE;
    *x = positions_[static_cast<std::size_t>(index)].x;
    *y = positions_[static_cast<std::size_t>(index)].y;
    return TRUE;
}

void C2dPositioner::SetVisible(int index, BOOL visible) {
    if (index >= 0 && index < static_cast<int>(visible_.size())) visible_[static_cast<std::size_t>(index)] = visible ? 1 : 0;
    scene_.Release();
}

BOOL C2dPositioner::IsImageVisible(int index) const {
    return index >= 0 && index < static_cast<int>(visible_.size()) && visible_[static_cast<std::size_t>(index)] != 0;
}

BOOL C2dPositioner::LoadBackground(const char* path) {
    background_ = std::make_unique<CCoolBitmap>();
    // A failed load, or a null path, leaves no background, and the cache is invalidated in either
    // case.
    if (path == nullptr || !background_->LoadFromFile(path)) background_.reset();
    InvalidateCache();
    if (IsWindow()) Invalidate(false);
    return background_ != nullptr;
}

POINT C2dPositioner::LogicalToClient(int x, int y) const {
    const RECT client = IsWindow() ? ClientRect() : RECT{};
    const double w = client.right - client.left;
    const double h = client.bottom - client.top;
    // Equal bounds use a span of 1 to avoid dividing by zero. Example: a width of 200 with x
    // ranging over -100..100 maps x = 0 to 200 / 200 * 100 = 100.
    const double xSpan = xMax_ != xMin_ ? xMax_ - xMin_ : 1;
    const double ySpan = yMax_ != yMin_ ? yMax_ - yMin_ : 1;
    return POINT{Round(w / xSpan * (x - xMin_)), Round(h / ySpan * (y - yMin_))};
}

POINT C2dPositioner::ClientToLogical(int x, int y) const {
    const RECT client = IsWindow() ? ClientRect() : RECT{};
    const double w = client.right - client.left;
    const double h = client.bottom - client.top;
    // This is the inverse of LogicalToClient. With the same numbers, client x 150 has a scale of 1
    // and gives -100 + 150 = 50.
    const double xScale = w / (xMax_ != xMin_ ? xMax_ - xMin_ : 1);
    const double yScale = h / (yMax_ != yMin_ ? yMax_ - yMin_ : 1);
    // An empty client area has no scale: everything lies at the minimum.
    return POINT{xMin_ + (xScale > 0 ? Round(x / xScale) : 0), yMin_ + (yScale > 0 ? Round(y / yScale) : 0)};
}

SIZE C2dPositioner::ImageSize() const {
    int width = 0;
    int height = 0;
    if (images_ != nullptr) ImageList_GetIconSize(images_, &width, &height);
    return SIZE{width, height};
}

void C2dPositioner::DropCache() {
    field_.Release();
    scene_.Release();
}

int C2dPositioner::CachedBitsPerPixel() { return field_.IsEmpty() ? 0 : field_.GetBitsPixel(); }

void C2dPositioner::BuildField(CCoolDC& reference, const RECT& client) {
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    // If creation fails, field_ stays empty and DrawScene falls back to a solid fill, so the next
    // Render tries to build it again.
    if (!field_.CreateCompatible(reference.Handle(), width, height)) return;
    CCoolMemoryDC dc(reference.Handle());
    if (!dc.IsValid()) return;
    CCoolLayerScope layer(dc, field_);
    if (!layer) return;
    const bool enabled = ::IsWindowEnabled(Handle()) != FALSE;
    RECT rect = client;
    // The backdrop is dark when the window is disabled, a gradient from the centre with
    // COOL_REFLECTIONS, and plain otherwise. The 3D edge goes around it in every case.
    if (!enabled) {
        dc.FillSolidRect(rect, Color(clrCtrlDark));
    } else if (HasStyle(COOL_REFLECTIONS)) {
        POINT centre{width / 2, height / 2};
        dc.FillReflection(&rect, Color(clrCtrlDark), Color(clrCtrl), &centre, 0);
    } else {
        dc.FillSolidRect(rect, Color(clrCtrl));
    }
    dc.Draw3dRect(rect, Color(clrFaceLight), Color(clrFaceShadow));

    ::InflateRect(&rect, -2, -2);
    fw::Pen pen = fw::MakePen(PS_SOLID, 1, Color(enabled ? clrCtrlBright : clrCtrl));
    auto usePen = dc.Select(pen.Get());
    auto noFill = dc.Select(::GetStockObject(NULL_BRUSH));
    const int middleY = (rect.top + rect.bottom) / 2;
    const int middleX = (rect.left + rect.right) / 2;
    ::MoveToEx(dc.Handle(), rect.left, middleY, nullptr);
    ::LineTo(dc.Handle(), rect.right, middleY);
    ::MoveToEx(dc.Handle(), middleX, rect.top, nullptr);
    ::LineTo(dc.Handle(), middleX, rect.bottom);
    RECT ring = rect;
    // Each ring is inset by a quarter of its size on each side, so its width halves: 200, 100, 50.
    for (int i = 0; i < 3; ++i) {
        ::Ellipse(dc.Handle(), ring.left, ring.top, ring.right, ring.bottom);
        const int dx = (ring.right - ring.left) / 4;
        const int dy = (ring.bottom - ring.top) / 4;
        ::InflateRect(&ring, -dx, -dy);
    }
    if (background_ != nullptr) {
        // The picture is blended over the finished field, so the rings show through it according
        // to the opacity.
        background_->DrawBlended(dc, static_cast<BYTE>(GetOpacity() & 0xFF), 0, 0, width, height);
    }
}

void C2dPositioner::Render(CCoolDC& dc, const RECT& client) {
    if (client.right <= client.left || client.bottom <= client.top) return;
    if (field_.IsEmpty()) {
        BuildField(dc, client);
        // A newly built field means the back buffer holds nothing usable, so the whole client must
        // be drawn.
        wholeFrame_ = true;
    }
    // The rest of the back buffer still shows the frame before: only the
    // area being painted is drawn again.
    RECT area = client;
    // With no whole frame owed, an empty paintArea_ means nothing is drawn.
    if (!wholeFrame_ && !::IntersectRect(&area, &paintArea_, &client)) return;
    wholeFrame_ = false;
    // SaveDC and RestoreDC keep the clip rectangle set here from reaching the caller's DC.
    const int saved = ::SaveDC(dc.Handle());
    ::IntersectClipRect(dc.Handle(), area.left, area.top, area.right, area.bottom);
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    // Under a drag nothing but the drag image changes: the rest comes from
    // the scene kept when the drag began.
    if (!dragging_ || scene_.IsEmpty() ||
        !scene_.Draw(dc, area.left, area.top, width, height, area.left, area.top, width, height)) {
        DrawScene(dc, area);
    }
    if (dragging_ && images_ != nullptr) DrawDragImage(dc, area);
    ::RestoreDC(dc.Handle(), saved);
}

void C2dPositioner::DrawScene(CCoolDC& dc, const RECT& area) {
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (field_.IsEmpty() || !field_.Draw(dc, area.left, area.top, width, height, area.left, area.top, width, height)) {
        dc.FillSolidRect(area, Color(clrCtrl));
    }
    if (images_ == nullptr) return;
    const SIZE size = ImageSize();
    const int hx = size.cx / 2;
    const int hy = size.cy / 2;
    // Images that miss the area cost nothing: a blended image is not cheap.
    auto draw = [&](int index, POINT at, UINT style) {
        const RECT image{at.x - hx, at.y - hy, at.x - hx + size.cx, at.y - hy + size.cy};
        RECT overlap{};
        if (::IntersectRect(&overlap, &image, &area)) ImageList_Draw(images_, index, dc.Handle(), image.left, image.top, style);
    };
    // Images are drawn from the last to the first, so lower indices end up on top. The selected
    // image is drawn after all of them, on top of everything.
    for (int i = GetImageCount() - 1; i >= 0; --i) {
        if (i == selected_ || !IsImageVisible(i)) continue;
        const POINT& logical = positions_[static_cast<std::size_t>(i)];
        draw(i, LogicalToClient(logical.x, logical.y), ILD_BLEND50);
    }
    if (selected_ < 0 || selected_ >= GetImageCount()) return;
    // During a drag, positions_ already follows the mouse, so the scene shows the selected image
    // where the drag began.
    const POINT logical = dragging_ ? dragOrigin_ : positions_[static_cast<std::size_t>(selected_)];
    draw(selected_, LogicalToClient(logical.x, logical.y), ::IsWindowEnabled(Handle()) ? ILD_NORMAL : ILD_BLEND50);
}

void C2dPositioner::DrawDragImage(CCoolDC& dc, const RECT& area) const {
    // Drawn as the system's image-list drag draws it: the image over its
    // mask at three quarters opacity, on top of everything.
    const RECT image = DragRect(dragAt_);
    RECT overlap{};
    if (!::IntersectRect(&overlap, &image, &area)) return;
    IMAGELISTDRAWPARAMS params{};
    params.cbSize = sizeof params;
    params.himl = images_;
    params.i = selected_;
    params.hdcDst = dc.Handle();
    params.x = image.left;
    params.y = image.top;
    // CLR_NONE draws the image through its mask, with no background colour filled in.
    params.rgbBk = CLR_NONE;
    params.rgbFg = CLR_DEFAULT;
    params.fStyle = ILD_NORMAL;
    params.fState = ILS_ALPHA;
    params.Frame = 192;
    ImageList_DrawIndirect(&params);
}

void C2dPositioner::BeginDragScene() {
    scene_.Release();
    // The scene's size is taken from client.right and client.bottom, which relies on the client
    // rectangle starting at 0,0.
    const RECT client = ClientRect();
    if (client.right <= client.left || client.bottom <= client.top) return;
    CCoolWindowDC window(Handle());
    if (!window.IsValid()) return;
    if (field_.IsEmpty()) {
        BuildField(window, client);
        wholeFrame_ = true;  // the back buffer holds the field before
    }
    if (!scene_.CreateCompatible(window.Handle(), client.right, client.bottom)) return;
    CCoolMemoryDC dc(window.Handle());
    CCoolLayerScope layer(dc, scene_);
    if (!dc.IsValid() || !layer) {
        scene_.Release();
        return;
    }
    // dragging_ is already set by the caller, so the selected image lands in the scene at
    // dragOrigin_.
    DrawScene(dc, client);
}

void C2dPositioner::ShowDragImageMove(const RECT& left, const RECT& reached) {
    // Painted at once, as a drag image follows the mouse; two places apart
    // are painted apart, so a jump does not repaint the field between them.
    RECT both{};
    ::UnionRect(&both, &left, &reached);
    // Example with a 32x32 image: a 4-pixel step gives a union of 36x32 = 1152 ≤ 2048, so one
    // paint covers both rectangles. A 40-pixel jump gives 72x32 = 2304 > 2048, so there are two
    // paints.
    const bool apart = (both.right - both.left) * (both.bottom - both.top) >
                       2 * (left.right - left.left) * (left.bottom - left.top);
    CCoolWindowDC window(Handle());
    if (!window.IsValid()) return;
    const RECT areas[2] = {apart ? left : both, reached};
    for (int i = 0; i < (apart ? 2 : 1); ++i) {
        // Render reads paintArea_ to redraw just this rectangle. It is emptied afterwards so that
        // later paints do not reuse it.
        paintArea_ = areas[i];
        PaintThrough(window.Handle(), &areas[i]);
    }
    ::SetRectEmpty(&paintArea_);
}

RECT C2dPositioner::DragRect(POINT at) const {
    const SIZE size = ImageSize();
    const int left = at.x - size.cx / 2;
    const int top = at.y - size.cy / 2;
    return RECT{left, top, left + size.cx, top + size.cy};
}

int C2dPositioner::HitTest(POINT point) const {
    // A hit is a circle of half the image width around the image's centre. The selected image wins
    // where images overlap, then the lowest index, and hidden or out-of-range indices never hit.
    const double radius = ImageSize().cx / 2.0;
    auto hits = [&](int i) {
        if (!IsImageVisible(i)) return false;
        const POINT at = LogicalToClient(positions_[static_cast<std::size_t>(i)].x, positions_[static_cast<std::size_t>(i)].y);
        return std::hypot(at.x - point.x, at.y - point.y) < radius;
    };
    if (hits(selected_)) return selected_;
    for (int i = 0; i < GetImageCount(); ++i) {
        if (hits(i)) return i;
    }
    return -1;
}

POINT C2dPositioner::Clamp(POINT point) const {
    const RECT client = ClientRect();
    // The right and bottom edges themselves are allowed, so a drag can reach xMax_ and yMax_.
    point.x = point.x < client.left ? client.left : point.x > client.right ? client.right : point.x;
    point.y = point.y < client.top ? client.top : point.y > client.bottom ? client.bottom : point.y;
    return point;
}

POINT C2dPositioner::MoveSelectedTo(POINT client) {
    const POINT logical = ClientToLogical(client.x, client.y);
    SetPosition(selected_, logical.x, logical.y);
    return logical;
}

void C2dPositioner::NotifyParent(UINT msg, POINT logical) const {
    // y goes in the low word and x in the high word, each cut to 16 bits: x = 3 and y = 5 give
    // 0x00030005.
    const LPARAM where = MAKELPARAM(static_cast<WORD>(logical.y), static_cast<WORD>(logical.x));
    ::PostMessageA(Parent(), msg, static_cast<WPARAM>(selected_), where);
}

// There is no range check here, and the parent is told synchronously, unlike the posted move and
// drop messages.
void C2dPositioner::Select(int index) {
    selected_ = index;
    ::SendMessageA(Parent(), WM_POSITIONER_SELECT, static_cast<WPARAM>(selected_), 0);
    Invalidate(false);
}

void C2dPositioner::ShowSourceMenu(POINT screen) {
    fw::Menu menu = fw::Resources().MenuResource(kSourceMenu);
    HMENU top = menu.Get() != nullptr ? ::GetSubMenu(menu.Get(), 0) : nullptr;
    HMENU sources = top != nullptr ? ::GetSubMenu(top, 0) : nullptr;
    if (sources == nullptr) return;
    // There is one item per image, checked by position. The chosen command comes back to this
    // window and is handled in OnCommand.
    for (int i = 0; i < static_cast<int>(visible_.size()); ++i) {
        ::CheckMenuItem(sources, static_cast<UINT>(i), MF_BYPOSITION | (i == selected_ ? MF_CHECKED : MF_UNCHECKED));
    }
    ::TrackPopupMenu(sources, TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0, Handle(), nullptr);
}

bool C2dPositioner::OnCommand(UINT id, UINT code, HWND control) {
    // Only menu commands, which have code 0 and no control, are taken. The id minus
    // kFirstSourceCommand is the image index.
    if (code != 0 || control != nullptr) return false;
    const int index = static_cast<int>(id) - static_cast<int>(kFirstSourceCommand);
    if (index < 0 || index >= GetImageCount()) return false;
    Select(index);
    return true;
}

LRESULT C2dPositioner::WindowProc(UINT msg, WPARAM w, LPARAM l) {
    switch (msg) {
    case WM_COOL_GETBKBITMAP:
        // The control offers no background bitmap to ask for.
        if (l != 0) *reinterpret_cast<CCoolBitmap**>(l) = nullptr;
        return 0;
    case WM_COOL_GETBKRECT:
        return 0;
    case WM_ENABLE:
        InvalidateCache();
        Invalidate(false);
        break;
    case WM_PAINT:
        // The window's own paint: only its update rectangle is rendered.
        if (w == 0 && !::GetUpdateRect(Handle(), &paintArea_, FALSE)) ::SetRectEmpty(&paintArea_);
        // A nonzero wParam paints into a DC the caller supplies, which has no update rectangle of
        // its own, so the whole frame is drawn.
        if (w == 0) {
            const LRESULT result = CCoolWindow<fw::Window>::WindowProc(msg, w, l);
            ::SetRectEmpty(&paintArea_);
            return result;
        }
        wholeFrame_ = true;
        break;
    case WM_PRINTCLIENT:
        wholeFrame_ = true;
        break;
    case WM_LBUTTONDOWN: {
        if (images_ == nullptr) break;
        const POINT point{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        const int hit = HitTest(point);
        // A click that misses every image still starts a drag of the current selection, and its
        // drag image appears at the click point.
        if (hit >= 0) Select(hit);
        ::SetCapture(Handle());
        dragOrigin_ = positions_[static_cast<std::size_t>(selected_)];
        dragAt_ = point;
        // dragging_ must be set before BeginDragScene so the scene keeps the selected image at its
        // origin.
        dragging_ = true;
        BeginDragScene();
        const RECT shown = DragRect(dragAt_);
        ::InvalidateRect(Handle(), &shown, FALSE);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (images_ != nullptr && dragging_ && (w & MK_LBUTTON) != 0) {
            const POINT point = Clamp(POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)});
            if (point.x != dragAt_.x || point.y != dragAt_.y) {
                const RECT left = DragRect(dragAt_);
                dragAt_ = point;
                ShowDragImageMove(left, DragRect(dragAt_));
            }
            // The parent hears of a move only when it changes the position:
            // a step within one logical unit would repeat the same request.
            const POINT& stored = positions_[static_cast<std::size_t>(selected_)];
            const POINT logical = ClientToLogical(point.x, point.y);
            // MoveSelectedTo stores the new position, and the posted message carries that same
            // value.
            if (logical.x != stored.x || logical.y != stored.y) NotifyParent(WM_POSITIONER_MOVE, MoveSelectedTo(point));
        }
        break;
    case WM_LBUTTONUP: {
        // Only the end of a drag this control began drops anything.
        if (images_ == nullptr || !dragging_) break;
        dragging_ = false;
        scene_.Release();
        // The drop point is clamped like the moves, and the drop is posted even when the position
        // did not change.
        const POINT logical = MoveSelectedTo(Clamp(POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)}));
        if (::GetCapture() == Handle()) ::ReleaseCapture();
        NotifyParent(WM_POSITIONER_DROP, logical);
        Invalidate(false);
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Another window took the mouse mid-drag: the drag image goes, the
        // position stays where the last move left it.
        if (dragging_ && reinterpret_cast<HWND>(l) != Handle()) {
            dragging_ = false;
            scene_.Release();
            Invalidate(false);
        }
        break;
    case WM_MOUSEWHEEL: {
        if (images_ == nullptr || GetImageCount() <= 0) break;
        const int count = GetImageCount();
        // One notch (120) moves the selection by one, and a smaller delta divides to 0 and
        // reselects the same image. Example: with 4 images and image 0 selected, -120 gives -1,
        // which wraps to 3.
        int index = selected_ + GET_WHEEL_DELTA_WPARAM(w) / WHEEL_DELTA;
        while (index >= count) index -= count;
        while (index < 0) index += count;  // downward past the first: the last
        Select(index);
        return 0;
    }
    case WM_CONTEXTMENU: {
        const POINT screen{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        const RECT window = WindowRect();
        // The menu opens only when the point lies inside the window's rectangle.
        if (::PtInRect(&window, screen)) ShowSourceMenu(screen);
        return 0;
    }
    default:
        break;
    }
    // Messages that break out of the switch, and all messages not handled above, go to the base
    // window procedure.
    return CCoolWindow<fw::Window>::WindowProc(msg, w, l);
}
