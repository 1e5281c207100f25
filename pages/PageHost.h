#pragma once
// What a page asks of the program around it. The main sheet implements it and
// hands itself to the pages it builds; a page reaches the program only here,
// so that pages need nothing of the program's own code.
#include <windows.h>

#include <string>

class CCoolScheme;

class IPageHost {
public:
    // The window that owns the dialogs and message boxes a page opens.
    virtual HWND MainWindow() const = 0;

    // The preset dialogs. Loading makes every page re-read its controls;
    // saving replaces the old file in one step and tells the user why when
    // it cannot.
    virtual void LoadPreset() = 0;
    virtual void SavePreset() = 0;

    // Registers (on) or unregisters all hot keys of the program; one message
    // box names the combinations that failed. True when none failed.
    virtual bool RegisterHotKeys(bool on) = 0;
    virtual bool HotKeysRegistered() const = 0;

    // The notification-area icon from the program's icon resource `iconId`
    // with the menu resource `menuId`, shown at once; and its removal.
    virtual void ShowTrayIcon(UINT iconId, UINT menuId) = 0;
    virtual void RemoveTrayIcon() = 0;
    virtual bool TrayIconShown() const = 0;

    // The scheme the main window hands to every page and control. After a
    // change, SchemeChanged passes it on and repaints.
    virtual CCoolScheme& MainScheme() = 0;
    virtual void SchemeChanged() = 0;

    // The picture the "spbmp" start option names for the speaker page; empty
    // without one.
    virtual const std::string& SpeakerPicturePath() const = 0;

protected:
    ~IPageHost() = default;
};
