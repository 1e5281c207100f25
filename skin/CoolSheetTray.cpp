// The sheet's notification-area icon and its menu.
#include <cstring>

#include "framework/ResourceChain.h"
#include "skin/CoolPropertySheet.h"

void CCoolPropertySheet::SetTrayIcon(HICON icon, UINT menuId) {
    tray_.icon = icon;
    tray_.menuId = menuId;
    tray_.wanted = true;
    if (IsWindow()) AddTrayIcon();
}

bool CCoolPropertySheet::AddTrayIcon() {
    if (!IsWindow()) return false;
    NOTIFYICONDATAA& record = tray_.record;
    record = NOTIFYICONDATAA{};
    // The record as the shell of the oldest supported systems reads it.
    record.cbSize = NOTIFYICONDATAA_V2_SIZE;
    record.hWnd = Handle();
    record.uID = TrayIconData::kIconId;
    record.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    record.uCallbackMessage = WM_TRAYNOTIFY;
    record.hIcon = tray_.icon;
    // The tip is the caption, at most 64 characters.
    ::GetWindowTextA(Handle(), record.szTip, 65);
    if (::Shell_NotifyIconA(NIM_ADD, &record)) return true;
    // Already there (the icon or the caption changed): bring it up to date.
    return ::Shell_NotifyIconA(NIM_MODIFY, &record) != FALSE;
}

void CCoolPropertySheet::RemoveTrayIcon() {
    if (tray_.record.hWnd != nullptr) ::Shell_NotifyIconA(NIM_DELETE, &tray_.record);
    tray_.wanted = false;
}

void CCoolPropertySheet::ShowTrayMenu(int x, int y) {
    fw::Menu menu = fw::Resources().MenuResource(tray_.menuId);
    if (!menu) return;
    HMENU popup = ::GetSubMenu(menu.Get(), 0);
    if (popup == nullptr) return;
    trayPopup_ = popup;
    // Without the foreground the menu would not close when the user clicks
    // elsewhere; the posted message lets the next click reach the icon again.
    ::SetForegroundWindow(Handle());
    ::TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, x, y, 0, Handle(), nullptr);
    Post(WM_NULL);
    trayPopup_ = nullptr;
}

void CCoolPropertySheet::RestoreFromTray() {
    HWND window = Handle();
    Show(SW_RESTORE);
    ::SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    const LPARAM thread = static_cast<LPARAM>(::GetCurrentThreadId());
    Post(WM_NCACTIVATE, TRUE, 0);
    Post(WM_ACTIVATEAPP, TRUE, thread);
    Post(WM_NCACTIVATE, TRUE, 0);
    Post(WM_ACTIVATE, WA_ACTIVE, 0);
    ::SetActiveWindow(window);
    ::SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
}

void CCoolPropertySheet::OnTrayNotify(UINT iconId, UINT mouseMessage) {
    if (iconId != TrayIconData::kIconId) return;
    switch (mouseMessage) {
    case WM_RBUTTONUP:
    case WM_CONTEXTMENU:
        if (tray_.menuId != TrayIconData::kNoMenu) {
            POINT cursor{};
            ::GetCursorPos(&cursor);
            ShowTrayMenu(cursor.x, cursor.y);
        }
        break;
    case WM_LBUTTONDBLCLK:
        RestoreFromTray();
        break;
    default:
        break;
    }
}
