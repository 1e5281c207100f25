#pragma once
// The applet's sheet: it creates the device object of the legacy driver,
// shows Playback, Record, Digital, EQ, MIDI, 3D settings and Misc (the
// program's Digital, EQ, MIDI and Misc pages in their applet variants),
// runs modally from the Control Panel, keeps fixed colours, offers the "vox"
// preset dialogs and the tray icon while the "Brava" autostart value exists.
#include <windows.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/GlobalHotKeys.h"
#include "framework/ResourceChain.h"
#include "mixer/MixerPropertySheet.h"
#include "pages/PageHost.h"
#include "skin/CoolPropertyPage.h"

class CLegacyCardMixer;

namespace applet {

enum class AppletPage { kPlayback, kRecord, kDigital, kEq, kMidi, kSettings, kMisc };
constexpr int kAppletPageCount = 7;

class CQVP4Sheet : public CMixerPropertySheet, public IPageHost {
public:
    // The caption, also the window the uninstaller asks to close.
    static constexpr const char* kCaption = "Vox Brava 1024";
    // The uninstaller posts this to ask a running applet to end.
    static constexpr UINT kCloseMessage = 0x8004;
    // The applet's combo boxes poll the hover every 10 ms (the program's at
    // the skin's period).
    static constexpr UINT kComboBoxHoverPeriod = 10;

    // Creates the device object on the legacy driver and the sheet on it.
    // Null, after telling the user, when the device cannot be opened.
    static std::unique_ptr<CQVP4Sheet> Create();

    // On an opened device object, which the sheet owns.
    explicit CQVP4Sheet(std::unique_ptr<CLegacyCardMixer> device);
    ~CQVP4Sheet() override;

    // The seven pages; none unless the mixer has exactly two destinations.
    bool AddPages() override;

    CLegacyCardMixer& Device() const { return *device_; }
    CCoolPropertyPage* PageOf(AppletPage page) const { return pages_[static_cast<std::size_t>(page)].get(); }

    // What the pages ask of the applet.
    HWND MainWindow() const override { return IsWindow() ? Handle() : nullptr; }
    void LoadPreset() override;
    void SavePreset() override;
    // The applet's 25 hot keys; one message box names the combinations that failed.
    bool RegisterHotKeys(bool on) override;
    bool HotKeysRegistered() const override { return hotKeys_.Registered(); }
    // Runs hot key `id` and what it asks of the pages and dialogs.
    void RunHotKey(int id);
    void ShowTrayIcon(UINT iconId, UINT menuId) override;
    void RemoveTrayIcon() override { CMixerPropertySheet::RemoveTrayIcon(); }
    bool TrayIconShown() const override { return TrayIcon().wanted; }
    CCoolScheme& MainScheme() override { return *this; }
    void SchemeChanged() override;
    const std::string& SpeakerPicturePath() const override { return noPicture_; }

protected:
    bool OnInitDialog() override;
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override;
    bool OnCommand(UINT id, UINT code, HWND control) override;

private:
    void Add(AppletPage slot, std::unique_ptr<CCoolPropertyPage> page);
    void SetTabCaptions();

    std::unique_ptr<CLegacyCardMixer> device_;
    std::array<std::unique_ptr<CCoolPropertyPage>, kAppletPageCount> pages_;
    std::vector<AppletPage> tabs_;  // the page of each tab, in tab order
    std::unique_ptr<class MiscDevice> miscDevice_;
    fw::Icon trayIcon_;
    CGlobalHotKeys hotKeys_;
    bool presetDialogOpen_ = false;
    const std::string noPicture_;
};

}  // namespace applet
