#pragma once
// The program's one window: the skinned sheet with the pages of the running
// edition, their tab captions and letters, the F-keys, the 35 hot keys (global
// or inside the window), the preset dialogs and the tray icon with its menu.
#include <windows.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/GlobalHotKeys.h"
#include "app/OnScreenDisplay.h"
#include "app/PanelApp.h"
#include "framework/DialogTemplate.h"
#include "framework/ResourceChain.h"
#include "pages/PageHost.h"
#include "skin/CoolPropertyPage.h"
#include "mixer/MixerPropertySheet.h"

class CCardMixer;

// The pages in tab order; a page missing from the running edition leaves its
// slot empty.
enum class PageSlot { kPlayback, kSources, kRecord, kDigital, kEq, kMidi, kSettings, kMisc };
constexpr int kPageSlotCount = 8;

class CQVP4Sheet : public CMixerPropertySheet, public IPanelSheet, public IPageHost {
public:
    using Base = CMixerPropertySheet;
    // The uninstaller posts this to ask a running panel to end.
    static constexpr UINT kCloseMessage = 0x8004;

    CQVP4Sheet(const std::string& caption, CCardMixer& mixer, HWND parent = nullptr, UINT firstPage = 0);
    ~CQVP4Sheet() override;

    // The page set of the running edition; false, and no page, when the
    // mixer has fewer than 2 destinations.
    bool AddPages() override;

    // Registers (or unregisters) all 35 hot keys with the window; one warning
    // names the combinations that failed. Nothing happens without a window.
    bool RegisterHotKeys(bool on) override;
    bool HotKeysRegistered() const override { return hotKeys_.Registered(); }
    // Runs hot key `id` and whatever it asks of the pages and dialogs.
    void RunHotKey(int id);

    // The preset dialogs; a loaded preset makes every page re-read its controls.
    // While one is open, asking for either again does nothing: a hot key
    // still reaches the sheet inside the dialog.
    void LoadPreset() override;
    void SavePreset() override;
    bool PresetDialogOpen() const { return presetDialogOpen_; }

    // What tells the user what a global hot key did.
    COnScreenDisplay& OnScreenDisplay() { return osd_; }

    CCardMixer& CardMixer() const { return *cardMixer_; }
    // The page in a slot, or null when the edition has none there.
    CCoolPropertyPage* PageIn(PageSlot slot) const { return pages_[static_cast<std::size_t>(slot)].get(); }
    // One letter per tab, in tab order ("-" for a caption without "&").
    const std::string& MnemonicLetters() const { return letters_; }

    bool PreTranslateMessage(MSG& msg) override;

    // What start-up needs of the sheet.
    using Base::CreateModeless;
    bool CreateModeless(DWORD style) override {
        if (PageCount() == 0) AddStandInPage();
        return Base::CreateModeless(nullptr, style, 0);
    }
    HWND Handle() const override { return fw::Window::Handle(); }
    void SetTrayIcon(HICON icon, UINT menuId) override { Base::SetTrayIcon(icon, menuId); }
    using Base::SetBackgroundBitmap;
    bool SetBackgroundBitmap(const std::string& file) override {
        return Base::SetBackgroundBitmap(file.c_str(), false);
    }
    int GetOpacity() const override { return Base::GetOpacity(); }
    void SetOpacity(int opacity) override { Base::SetOpacity(opacity); }
    int GetStyle() const override { return Base::Style(); }
    void SetStyle(int style) override { Base::SetStyle(style); }
    bool TrayFlag() const override { return TrayIcon().wanted; }
    void SetSpeakerPicturePath(const std::string& path) override;
    // Shows the EQ page and imports the curve there.
    bool ImportCurveFile(const std::string& path) override;
    // A second start's curve file arrives as WM_COPYDATA and is imported
    // with this message once the sender has been answered.
    static constexpr UINT kImportHandedOverMessage = WM_APP + 0x127;

    // What the pages ask of the program.
    HWND MainWindow() const override { return IsWindow() ? Handle() : nullptr; }
    void ShowTrayIcon(UINT iconId, UINT menuId) override;
    void RemoveTrayIcon() override { Base::RemoveTrayIcon(); }
    bool TrayIconShown() const override { return TrayIcon().wanted; }
    CCoolScheme& MainScheme() override { return *this; }
    void SchemeChanged() override;
    const std::string& SpeakerPicturePath() const override { return speakerPicturePath_; }

protected:
    // A sheet whose page set leaves `reserved` slots empty, for a derived
    // sheet to fill with JoinPage in its constructor.
    CQVP4Sheet(const std::string& caption, CCardMixer& mixer, const std::vector<PageSlot>& reserved);

    // Puts `page` into its slot and adds it to the sheet; at its slot's place
    // in tab order, before the window exists. Each page of the set joins here.
    void JoinPage(PageSlot slot, std::unique_ptr<CCoolPropertyPage> page);

    bool OnInitDialog() override;
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    bool OnNotify(NMHDR& header, LRESULT& result) override;

private:
    CQVP4Sheet(const std::string& caption, CCardMixer& mixer, HWND parent, UINT firstPage,
               const std::vector<PageSlot>& reserved);
    void SetTabCaptions();
    // The window ends below its pages (and its status bar, where there is one).
    void FitHeightToPages();
    void ShowSettingsPage();
    void ShowHotKeyResult(int id);
    // Exit of the tray menu and the uninstaller's request.
    void EndPanel();
    // A property sheet needs a page to be a window at all: with no page (a
    // card with fewer than two mixer destinations and no other page) an empty
    // one stands in, its tab named after the product.
    void AddStandInPage();

    CCardMixer* cardMixer_;
    std::array<std::unique_ptr<CCoolPropertyPage>, kPageSlotCount> pages_;
    std::array<PageSlot, kPageSlotCount> tabSlots_{};  // the slot of each tab, in tab order
    std::string letters_;
    CGlobalHotKeys hotKeys_;
    fw::Icon bigIcon_;
    fw::Icon smallIcon_;
    bool presetDialogOpen_ = false;
    std::string speakerPicturePath_;
    std::vector<PageSlot> reserved_;  // while the page set is built
    fw::Scoped<COnScreenDisplay> osd_;
    std::unique_ptr<fw::DialogTemplate> standInTemplate_;
    std::unique_ptr<CCoolPropertyPage> standIn_;
    std::vector<std::string> handedOver_;  // curve files waiting for their import
};
