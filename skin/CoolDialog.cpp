#include "skin/CoolDialog.h"

#include "skin/CoolDC.h"

void InheritParentScheme(CCoolScheme& scheme, HWND parent) {
    if (parent == nullptr) return;
    // A window that does not answer leaves the sentinel in place: a COLORREF
    // never has its high byte set, and no style is negative.
    constexpr COLORREF kUnanswered = 0xFF000000;
    for (int slot : {clrFace, clrText, clrCtrl, clrMeterLow, clrMeterHigh}) {
        COLORREF colour = kUnanswered;
        if (::SendMessageA(parent, WM_COOL_GETCOLOR, static_cast<WPARAM>(slot), reinterpret_cast<LPARAM>(&colour)) &&
            colour != kUnanswered) {
            scheme.SetColor(slot, colour);
        }
    }
    int style = -1;
    if (::SendMessageA(parent, WM_COOL_GETSTYLE, 0, reinterpret_cast<LPARAM>(&style)) && style >= 0) {
        scheme.SetStyle(style);
    }
}

void FillContainerFace(CCoolDC& dc, const RECT& rect, const CCoolScheme& scheme) {
    if (!scheme.HasStyle(COOL_REFLECTIONS)) {
        dc.FillSolidRect(rect, scheme.Color(clrFace));
        return;
    }
    POINT light = scheme.LightPoint();  // FillReflection clamps its copy
    dc.FillReflection(&rect, scheme.Color(clrFaceShadow), scheme.Color(clrFaceLight), &light, 0);
}

CCoolDialog::CCoolDialog() { Configure(); }
CCoolDialog::CCoolDialog(UINT templateId) : CCoolWindow<fw::Dialog>(templateId) { Configure(); }
CCoolDialog::CCoolDialog(const DLGTEMPLATE* dialog, HMODULE module) : CCoolWindow<fw::Dialog>(dialog, module) {
    Configure();
}
CCoolDialog::~CCoolDialog() = default;

void CCoolDialog::Configure() {
    SetSchemeRole(SchemeRole::Container);
    SetReceivesStatusText(true);
}

bool CCoolDialog::SetBackgroundPicture(const char* file) {
    if (file == nullptr) {
        picture_.reset();
    } else {
        if (!picture_) picture_ = std::make_unique<CCoolBitmap>();
        if (!picture_->LoadFromFile(file)) {
            picture_.reset();
            InvalidateCache();
            return false;
        }
    }
    InvalidateCache();
    if (IsWindow()) Invalidate(true);
    return true;
}

bool CCoolDialog::EnsureBackground() {
    if (!IsWindow()) return false;
    if (!background_.IsEmpty()) return true;
    RECT client = ClientRect();
    const int width = client.right - client.left, height = client.bottom - client.top;
    if (width <= 0 || height <= 0) return false;
    fw::WindowDC screen(Handle());
    if (!background_.CreateCompatible(screen.Get(), width, height)) {
        background_.Release();
        return false;
    }
    CCoolMemoryDC memory(screen.Get());
    CCoolLayerScope layer(memory, background_);
    if (!layer) return false;
    // The picture goes into the cache too, so that a translucent control
    // shows what the dialog shows behind it.
    if (picture_) {
        picture_->Draw(memory, 0, 0, width, height, 0, 0, picture_->GetWidth(), picture_->GetHeight(), SRCCOPY);
    } else {
        FillContainerFace(memory, client, *this);
    }
    return true;
}

BOOL CCoolDialog::GetBackgroundBitmap(CCoolBitmap** out) {
    if (out == nullptr) return FALSE;
    *out = EnsureBackground() ? &background_ : nullptr;
    return TRUE;
}

BOOL CCoolDialog::GetBackgroundRect(RECT* out) {
    if (out == nullptr) return FALSE;
    ::GetClientRect(Handle(), out);
    ::MapWindowPoints(Handle(), nullptr, reinterpret_cast<POINT*>(out), 2);
    return TRUE;
}

void CCoolDialog::DropCache() { background_.Release(); }

int CCoolDialog::CachedBitsPerPixel() { return background_.IsEmpty() ? 0 : background_.GetBitsPixel(); }

void CCoolDialog::Render(CCoolDC& dc, const RECT& client) {
    if (EnsureBackground()) {
        background_.Draw(dc, 0, 0, client.right - client.left, client.bottom - client.top);
    } else {
        FillContainerFace(dc, client, *this);
    }
}

bool CCoolDialog::OnInitDialog() {
    CCoolWindow<fw::Dialog>::OnInitDialog();
    InheritParentScheme(*this, Parent());
    if (icon_ != nullptr) {
        Send(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
        Send(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
    }
    PropagateScheme(Handle());
    return true;
}

void CCoolDialog::PaintIcon() {
    PAINTSTRUCT paint{};
    HDC dc = ::BeginPaint(Handle(), &paint);
    if (dc != nullptr) {
        Send(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        RECT client = ClientRect();
        const int x = (client.right - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
        const int y = (client.bottom - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
        if (icon_ != nullptr) ::DrawIcon(dc, x, y, icon_);
    }
    ::EndPaint(Handle(), &paint);
}

LRESULT CCoolDialog::WindowProc(UINT msg, WPARAM w, LPARAM l) {
    switch (msg) {
    case WM_PAINT:
        if (w == 0 && ::IsIconic(Handle())) {
            PaintIcon();
            return 0;
        }
        break;
    case WM_QUERYDRAGICON:
        return reinterpret_cast<LRESULT>(icon_);
    case WM_SIZE: {
        const LRESULT result = CCoolWindow<fw::Dialog>::WindowProc(msg, w, l);
        Invalidate(true);
        return result;
    }
    case WM_DESTROY:
        InvalidateCache();
        break;
    default:
        break;
    }
    return CCoolWindow<fw::Dialog>::WindowProc(msg, w, l);
}
