#pragma once
// The program's command line: switches "minimize", "bgbmp", "spbmp", "bgop"
// and a preset file, and how the picture and opacity switches change the
// main sheet.
#include <string>

#include "framework/CommandLineInfo.h"

class CPanelCommandLine : public fw::CommandLineInfo {
protected:
    // "-" followed by a digit is a number ("/bgop -1"), not a switch.
    bool IsSwitch(const std::string& argument) const override;
    // A switch's value is never the preset file: a picture handed to the
    // preset reader helps nobody.
    bool SwitchValueMayBeFileName() const override { return false; }
    // "minimize" has no value: "/minimize live.msp" still loads the preset.
    bool TakesValue(const std::string& name) const override { return name != "minimize"; }
};

// What the start options change on the main sheet; the sheet implements it.
class IStartOptionTarget {
public:
    virtual ~IStartOptionTarget() = default;
    // The background picture, the window keeping its size. False when the
    // file cannot be read (the sheet then has none).
    virtual bool SetBackgroundBitmap(const std::string& file) = 0;
    virtual int GetOpacity() const = 0;
    virtual void SetOpacity(int opacity) = 0;
    virtual int GetStyle() const = 0;
    virtual void SetStyle(int style) = 0;
    // Whether the tray icon is wanted.
    virtual bool TrayFlag() const = 0;
};

// What the picture switches leave for start-up to do.
struct StartPictures {
    std::string speakerPicture;        // "spbmp", empty when absent
    std::string unreadableBackground;  // "bgbmp" when the sheet could not load it
};

// "bgbmp": the picture, opacity byte 180 and the translucent style bit (also
// when the picture cannot be loaded). "bgop": an opacity byte from 0 to 255,
// after "bgbmp" so it wins; other numbers are ignored.
StartPictures ApplyPictureOptions(const fw::CommandLineInfo& commandLine, IStartOptionTarget& sheet);

// How the sheet is first shown: normal, or with "minimize" hidden in the tray
// when the tray icon is wanted, else minimized.
int StartShowCommand(bool minimize, bool trayFlag);
