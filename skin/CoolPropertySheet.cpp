#include "skin/CoolPropertySheet.h"

#include "framework/PropertyPage.h"
#include "skin/CoolDC.h"
#include "skin/CoolPropertyPage.h"

CCoolPropertySheet::CCoolPropertySheet() { Configure(); }

CCoolPropertySheet::CCoolPropertySheet(const std::string& caption, HWND parent, UINT firstPage)
    : CCoolContainer<fw::PropertySheet>(caption, parent, firstPage) {
    Configure();
}

CCoolPropertySheet::~CCoolPropertySheet() = default;

void CCoolPropertySheet::Configure() {
    SetSchemeRole(SchemeRole::Container);
    SetReceivesStatusText(true);
}

void CCoolPropertySheet::RefreshPages() {
    for (int i = 0; i < PageCount(); ++i) {
        auto* page = dynamic_cast<CCoolPropertyPage*>(Page(i));
        if (page != nullptr && page->IsWindow()) page->Refresh();
    }
}

CCoolPropertySheet::StandardButton* CCoolPropertySheet::SkinnedButton(int id) {
    for (std::size_t i = 0; i < kStandardButtonIds.size(); ++i) {
        if (kStandardButtonIds[i] == id) return buttons_[i].IsWindow() ? &buttons_[i] : nullptr;
    }
    return nullptr;
}

bool CCoolPropertySheet::ReplaceButton(fw::Window& button, int id) {
    HWND old = Item(id);
    if (old == nullptr || button.Handle() != nullptr) return false;
    RECT rect{};
    ::GetWindowRect(old, &rect);
    ::MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&rect), 2);
    char text[256] = {};
    ::GetWindowTextA(old, text, static_cast<int>(sizeof text));
    const LONG_PTR style = ::GetWindowLongPtrA(old, GWL_STYLE);
    const bool disabled = ::EnableWindow(old, TRUE) != FALSE;  // answers whether it was disabled
    HWND before = ::GetWindow(old, GW_HWNDPREV);
    ::DestroyWindow(old);

    const DWORD keep = static_cast<DWORD>(style) & (WS_TABSTOP | WS_GROUP);
    if (!button.CreateControl("Button", text, WS_CHILD | keep, rect, Handle(), static_cast<UINT>(id))) return false;
    button.Send(BM_SETSTYLE, static_cast<WPARAM>(style & 0xFF), TRUE);
    button.SetFont(Font(), false);
    // Where the old button stood in the tab order.
    ::SetWindowPos(button.Handle(), before != nullptr ? before : HWND_TOP, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (disabled) button.Enable(false);
    // The sheet hides the buttons it does not use (Help without help, the
    // wizard's buttons on the wrong page): those stay hidden.
    if (style & WS_VISIBLE) button.Show(SW_SHOW);
    return true;
}

bool CCoolPropertySheet::OnInitDialog() {
    const bool wizard = (HeaderFlags() & (PSH_WIZARD | PSH_WIZARD97)) != 0;
    if (!wizard) {
        if (HWND tab = Item(kTabControlId)) tab_.Attach(tab);
    }
    bool result = false;
    {
        // Cleared however the set-up ends: a page made later passes the scheme on itself.
        struct SettingUp {
            bool& flag;
            explicit SettingUp(bool& f) : flag(f) { flag = true; }
            ~SettingUp() { flag = false; }
        } settingUp{settingUp_};
        result = CCoolContainer<fw::PropertySheet>::OnInitDialog();
        const std::size_t replaced = !SkinsStandardButtons() ? 0 : wizard ? kStandardButtonIds.size() : 4;
        for (std::size_t i = 0; i < replaced; ++i) ReplaceButton(buttons_[i], kStandardButtonIds[i]);
    }
    PropagateScheme(Handle());
    if (tray_.wanted) AddTrayIcon();
    return result;
}

bool CCoolPropertySheet::SetBackgroundBitmap(const char* file, bool resize) {
    if (file == nullptr || *file == '\0') {
        InvalidateCache();
        if (IsWindow()) Invalidate(true);
        return true;
    }
    if (!picture_) picture_ = std::make_unique<CCoolBitmap>();
    if (!picture_->LoadFromFile(file)) {
        picture_.reset();
        InvalidateCache();
        return false;
    }
    // The background composed without the picture must go.
    InvalidateCache();
    if (!IsWindow()) return true;
    if (resize) {
        RECT window = WindowRect(), client = ClientRect();
        const int width = picture_->GetWidth() + (window.right - window.left) - client.right;
        const int height = picture_->GetHeight() + (window.bottom - window.top) - client.bottom;
        ::SetWindowPos(Handle(), nullptr, 0, 0, width, height,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    }
    Invalidate(true);
    return true;
}

BOOL CCoolPropertySheet::GetBackgroundBitmap(CCoolBitmap** out) {
    if (!answersBackground_) return CCoolScheme::GetBackgroundBitmap(out);
    return CCoolContainer<fw::PropertySheet>::GetBackgroundBitmap(out);
}

BOOL CCoolPropertySheet::GetBackgroundRect(RECT* out) {
    if (!answersBackground_) return CCoolScheme::GetBackgroundRect(out);
    return CCoolContainer<fw::PropertySheet>::GetBackgroundRect(out);
}

void CCoolPropertySheet::ComposeBackground(CCoolDC& dc, const RECT& client) {
    const bool translucent = HasStyle(COOL_TRANSLUCENT);
    if (translucent || !picture_) FillContainerFace(dc, client, *this);
    if (!picture_) return;
    const int width = client.right - client.left, height = client.bottom - client.top;
    const int opacity = GetOpacity() & 0xFF;
    const int pictureWidth = picture_->GetWidth(), pictureHeight = picture_->GetHeight();
    if (translucent && opacity != 255) {
        // The opacity says how much of the reflection shows through.
        picture_->DrawBlended(dc, static_cast<BYTE>(255 - opacity), 0, 0, width, height, 0, 0, pictureWidth,
                              pictureHeight);
    } else {
        picture_->Draw(dc, 0, 0, width, height, 0, 0, pictureWidth, pictureHeight, SRCCOPY);
    }
}

void CCoolPropertySheet::Render(CCoolDC& dc, const RECT& client) {
    if (::IsIconic(Handle())) return;
    CCoolContainer<fw::PropertySheet>::Render(dc, client);
}

void CCoolPropertySheet::PropagateScheme(HWND parent) {
    if (parent != Handle()) {
        CCoolScheme::PropagateScheme(parent);
        return;
    }
    const int style = Style();
    for (int i = 0; i < PageCount(); ++i) {
        auto* page = dynamic_cast<CCoolPropertyPage*>(Page(i));
        if (page == nullptr) continue;
        // The base colours first, so that derived shades end as the sheet's.
        for (int slot : {clrFace, clrCtrl, clrText}) page->SetColor(slot, Color(slot));
        for (int slot = 0; slot < kCoolColorCount; ++slot) {
            if (slot != clrFace && slot != clrCtrl && slot != clrText) page->SetColor(slot, Color(slot));
        }
        // The style before the page passes the scheme on, so that its
        // controls get the new one.
        page->SetStyle(style);
        if (page->IsWindow()) {
            POINT light = LightPoint();
            ::ClientToScreen(Handle(), &light);
            ::ScreenToClient(page->Handle(), &light);
            page->SetLightPoint(&light);
            page->PropagateScheme(page->Handle());
            fw::InvalidateIfShown(page->Handle());
        }
    }
    RECT client = ClientRect();
    const int width = client.right - client.left, height = client.bottom - client.top;
    for (HWND child = ::GetWindow(Handle(), GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        // Skinned pages have their light point through the screen already.
        if (dynamic_cast<CCoolPropertyPage*>(fw::Window::FromHandle(child)) != nullptr) continue;
        RECT area{};
        ::GetWindowRect(child, &area);
        ::MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&area), 2);
        HandOverScheme(child, ChildLightPoint(area, width, height, LightPoint()), style);
        fw::InvalidateIfShown(child);
    }
}

LRESULT CCoolPropertySheet::WindowProc(UINT msg, WPARAM w, LPARAM l) {
    static const UINT taskbarCreated = ::RegisterWindowMessageA("TaskbarCreated");
    if (msg == taskbarCreated && taskbarCreated != 0) {
        // The shell restarted and forgot every icon: show ours again.
        if (tray_.wanted) AddTrayIcon();
        return 0;
    }
    switch (msg) {
    case WM_TRAYNOTIFY:
        OnTrayNotify(static_cast<UINT>(w), static_cast<UINT>(l));
        return 0;
    case WM_SYSCOMMAND:
        if ((w & 0xFFF0) == SC_CLOSE && tray_.wanted) {
            // The user's close (the caption button, the system menu) keeps
            // the program in the notification area. A WM_CLOSE of its own,
            // sent from outside (an installer, a polite kill), ends it.
            Show(SW_HIDE);
            InvalidateCache();
            return 1;
        }
        break;
    case WM_DESTROY: {
        const LRESULT result = CCoolContainer<fw::PropertySheet>::WindowProc(msg, w, l);
        if (tray_.wanted) RemoveTrayIcon();
        return result;
    }
    case WM_WINDOWPOSCHANGED: {
        // Shown, hidden, minimized or restored: the current page may have
        // come into sight or gone out of it.
        const LRESULT result = CCoolContainer<fw::PropertySheet>::WindowProc(msg, w, l);
        for (int i = 0; i < PageCount(); ++i) {
            auto* page = dynamic_cast<CCoolPropertyPage*>(Page(i));
            if (page != nullptr && page->IsWindow()) page->SeenChanged();
        }
        return result;
    }
    default:
        break;
    }
    return CCoolContainer<fw::PropertySheet>::WindowProc(msg, w, l);
}
