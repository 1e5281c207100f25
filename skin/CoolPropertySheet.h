#pragma once
// The skinned property sheet: it owns the composed background (reflection,
// optional picture blended with the opacity) that its pages and translucent
// controls copy from, replaces its tab control and standard buttons with
// skinned ones, holds the root scheme and passes it to its pages, shows the
// status texts of hovered controls, and keeps the notification-area icon.
#include <windows.h>
#include <shellapi.h>

#include <array>
#include <memory>

#include "framework/PropertySheet.h"
#include "skin/CoolBitmap.h"
#include "skin/CoolButton.h"
#include "skin/CoolContainer.h"
#include "skin/CoolTabCtrl.h"

// The notification-area icon's callback message.
constexpr UINT WM_TRAYNOTIFY = 1300;

// The sheet's notification-area icon.
struct TrayIconData {
    static constexpr UINT kIconId = 1;
    static constexpr UINT kNoMenu = 0xFFFF;

    bool wanted = false;  // the icon is to be shown while the window exists
    HICON icon = nullptr; // stays the caller's
    UINT menuId = 0;      // the menu resource of the icon's menu, or kNoMenu
    NOTIFYICONDATAA record{};
};

class CCoolPropertySheet : public CCoolContainer<fw::PropertySheet> {
public:
    using TabControl = CCoolTabCtrl;
    using StandardButton = CCoolButton;
    // The standard buttons in the order they are replaced; the last three
    // only in wizard mode.
    static constexpr std::array<int, 7> kStandardButtonIds = {
        IDCANCEL, kApplyButtonId, IDOK, IDHELP, kNextButtonId, kBackButtonId, kFinishButtonId};

    CCoolPropertySheet();
    explicit CCoolPropertySheet(const std::string& caption, HWND parent = nullptr, UINT firstPage = 0);
    ~CCoolPropertySheet() override;

    // Every created skinned page re-reads its controls.
    virtual void RefreshPages();
    // Tracks the first popup of the tray menu at (x, y), screen coordinates;
    // its commands reach the sheet.
    virtual void ShowTrayMenu(int x, int y);

    // A picture over the background. With a file: false (and no picture)
    // when it cannot be read; with resize the client area takes the
    // picture's size. Without a file the background is composed afresh.
    bool SetBackgroundBitmap(const char* file, bool resize);
    bool HasBackgroundPicture() const { return picture_ != nullptr; }
    // Whether the sheet answers its children's background requests (on by
    // default; the applet's sheet answers none: its translucent children
    // then show no background of the sheet).
    void SetAnswersBackgroundRequests(bool answers) { answersBackground_ = answers; }
    // While the sheet and its first pages are set up: the sheet hands its
    // scheme to every page and control once at the end, so a page made now
    // need not pass it on itself.
    bool SettingUp() const { return settingUp_; }
    BOOL GetBackgroundBitmap(CCoolBitmap** out) override;
    BOOL GetBackgroundRect(RECT* out) override;

    // The tray icon: wanted from now on, added at once if the window exists.
    void SetTrayIcon(HICON icon, UINT menuId);
    bool AddTrayIcon();
    // Deletes the icon; it is no longer wanted.
    void RemoveTrayIcon();
    const TrayIconData& TrayIcon() const { return tray_; }

    // Puts `button` (a skinned button object without a window) in place of
    // the sheet's child `id`: same text, rectangle, style, font, enabled
    // state, visibility and tab order. False when the sheet has no such child.
    bool ReplaceButton(fw::Window& button, int id);

    TabControl& Tab() { return tab_; }
    // The skinned button that replaced the standard button `id`, or null.
    StandardButton* SkinnedButton(int id);

    // Pages first (colours, style, the light point through the screen), then
    // every other child as any container passes its scheme on.
    void PropagateScheme(HWND parent) override;

protected:
    bool OnInitDialog() override;
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override;
    // WM_TRAYNOTIFY: right click or context menu shows the menu, a double
    // click brings the window back.
    virtual void OnTrayNotify(UINT iconId, UINT mouseMessage);

    // Whether OnInitDialog puts skinned buttons in place of the standard
    // ones; a sheet that removes them right after says no.
    virtual bool SkinsStandardButtons() const { return true; }

    // Nothing while minimized.
    void Render(CCoolDC& dc, const RECT& client) override;
    // The face, with the picture over it blended by the opacity.
    void ComposeBackground(CCoolDC& dc, const RECT& client) override;

private:
    void Configure();
    void RestoreFromTray();

    TabControl tab_;
    std::array<StandardButton, 7> buttons_;
    std::unique_ptr<CCoolBitmap> picture_;
    bool answersBackground_ = true;
    bool settingUp_ = false;
    TrayIconData tray_;
    HMENU trayPopup_ = nullptr;  // while the tray menu is tracked
};
