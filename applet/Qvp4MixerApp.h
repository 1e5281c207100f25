#pragma once
// The applet's application: one Control Panel entry (icon and text 129) that
// runs the applet's sheet, and the resource library "BravaRes.dll" from which
// every dialog, text, icon, menu and picture of the applet comes.
#include <windows.h>

#include <string>

#include "applet/ControlPanelApp.h"
#include "framework/RegistryKey.h"

class CQvp4MixerApp : public CControlPanelApp {
public:
    static constexpr UINT kAppletResourceId = 129;
    static constexpr const char* kResourceLibrary = "BravaRes.dll";
    static constexpr const char* kSettingsKey = "Software\\Crystal Semiconductor\\CS461x\\ControlPanel";

    // `module` is the applet's own module (brava.cpl).
    explicit CQvp4MixerApp(HMODULE module);
    ~CQvp4MixerApp() override;

    // Loads the resource library from the applet's own folder and registers
    // the one applet. A library that does not load leaves the applet without
    // icon, texts and dialogs: its sheet then cannot be created.
    LONG OnInit() override;
    // Frees the resource library.
    LONG OnExit() override;

    HMODULE ResourceModule() const { return resourceModule_; }
    const CRegistryKey& SettingsKey() const { return settingsKey_; }
    // Where the resource library is looked for: the applet's folder.
    std::string ResourceLibraryPath() const;

private:
    void FreeResourceModule();

    HMODULE module_;
    CRegistryKey settingsKey_;
    HMODULE resourceModule_ = nullptr;
};
