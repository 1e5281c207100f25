#pragma once
// The Misc tab: preset files, the taskbar icon together with starting the
// program with Windows, the global hot keys, the on-screen display of hot-key
// actions, the colour setup and the About text with the program's and the
// driver's versions. It reaches the program only through IPageHost.
#include <windows.h>

#include <memory>
#include <string>

#include "driver/Autostart.h"
#include "pages/FileVersion.h"
#include "skin/CoolButton.h"
#include "skin/CoolPropertyPage.h"
#include "skin/CoolStatic.h"

class CCardMixer;
class IPageHost;

// What the page asks of the card: the edition, and the switch of the global
// hot keys that the driver's settings keep.
class IMiscPageDevice {
public:
    virtual ~IMiscPageDevice() = default;
    virtual bool SixChannel() const = 0;
    virtual int GetGlobalHotKeys() const = 0;
    virtual void SetGlobalHotKeys(int on) = 0;
};

// What tells one user of the page from another: the About text, the tray
// icon and menu, the autostart value, whether colours can be set and whether
// hot-key actions can be shown on the screen.
struct MiscPageOptions {
    UINT aboutFormatId;  // product name, program version, driver version
    // The version shown in place of the program's and driver's looked-up
    // ones; null: read both from the files' version resources.
    const char* fixedVersion;
    UINT trayIconId;
    UINT trayMenuId;
    bool colorSetup;
    AutostartEntry (*autostartEntry)(bool sixChannel);
    bool onScreenDisplay = true;

    static MiscPageOptions Program();
};

class CQVP4PageMisc : public CCoolPropertyPage {
public:
    // Control ids of the template.
    enum : int {
        kLoad = 1121,
        kSave = 1122,
        kPresetsFrame = 1123,
        kOptionsFrame = 1124,
        kAboutText = 1125,
        kAboutFrame = 1126,
        kLogo = 1128,
        kTaskbarIcon = 1261,
        kHotKeys = 1262,
        kShowOsd = 1263,
        kColorSetup = 1267,
    };

    CQVP4PageMisc(CCardMixer* device, IPageHost& host, const MiscPageOptions& options = MiscPageOptions::Program());
    // On another card's device object (the applet's); `device` outlives the page.
    CQVP4PageMisc(IMiscPageDevice& device, IPageHost& host, const MiscPageOptions& options);
    ~CQVP4PageMisc() override;

    // The About text as it is shown; "" before the page exists.
    std::string AboutText() const;
    // The text of the About box for a product and two versions in the
    // user's language (string `formatId` when it takes three texts, else
    // the English one).
    static std::string FormatAbout(UINT formatId, const std::string& product, const std::string& programVersion,
                                   const std::string& driverVersion);

    // A version as the About text shows it: the version, or the fallback
    // text for the driver's or the program's.
    static std::string VersionText(const FileVersion& version, bool driver);

    CCoolButton& TaskbarIconBox() { return taskbarIcon_; }
    CCoolButton& HotKeysBox() { return hotKeys_; }
    CCoolButton& ShowOsdBox() { return showOsd_; }

protected:
    void DoDataExchange() override;
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;

private:
    void SetCaptions();
    std::string MakeAboutText() const;
    void OnTaskbarIcon(bool on);
    void OnHotKeys(bool on);
    void OnShowOsd(bool on);
    void OnColorSetup();
    void ShowFailure(UINT textId, const char* english);

    CCoolStatic optionsFrame_;
    CCoolButton colorSetup_;
    CCoolButton hotKeys_;
    CCoolButton taskbarIcon_;
    CCoolButton showOsd_;
    CCoolStatic logo_;
    CCoolStatic aboutText_;
    CCoolStatic aboutFrame_;
    CCoolButton load_;
    CCoolButton save_;
    CCoolStatic presetsFrame_;
    std::unique_ptr<IMiscPageDevice> cardDevice_;  // the program's card behind the interface
    IMiscPageDevice* device_;
    IPageHost& host_;
    MiscPageOptions options_;
};
