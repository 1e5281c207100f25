#include "app/PanelCommandLine.h"

#include <windows.h>

#include <cstdlib>

#include "skin/CoolScheme.h"

namespace {

constexpr int kPictureOpacity = 180;

// Only the opacity's low byte is the blend value; the bits above stay the sheet's.
void SetOpacityByte(IStartOptionTarget& sheet, int value) { sheet.SetOpacity((sheet.GetOpacity() & ~0xFF) | value); }

}  // namespace

bool CPanelCommandLine::IsSwitch(const std::string& argument) const {
    if (argument.size() >= 2 && argument[0] == '-' && argument[1] >= '0' && argument[1] <= '9') return false;
    return fw::CommandLineInfo::IsSwitch(argument);
}

StartPictures ApplyPictureOptions(const fw::CommandLineInfo& commandLine, IStartOptionTarget& sheet) {
    StartPictures pictures;
    if (commandLine.HasSwitch("bgbmp")) {
        // An unreadable picture still changes opacity and style.
        const std::string picture = commandLine.SwitchValue("bgbmp");
        if (!sheet.SetBackgroundBitmap(picture)) pictures.unreadableBackground = picture;
        SetOpacityByte(sheet, kPictureOpacity);
        sheet.SetStyle(sheet.GetStyle() | COOL_TRANSLUCENT);
    }
    if (commandLine.HasSwitch("spbmp")) pictures.speakerPicture = commandLine.SwitchValue("spbmp");
    if (commandLine.HasSwitch("bgop")) {
        // The ordinary decimal conversion: "TRUE" (no value given) reads as 0.
        const long opacity = std::strtol(commandLine.SwitchValue("bgop").c_str(), nullptr, 10);
        if (opacity >= 0 && opacity <= 255) SetOpacityByte(sheet, static_cast<int>(opacity));
    }
    return pictures;
}

int StartShowCommand(bool minimize, bool trayFlag) {
    if (!minimize) return SW_SHOWNORMAL;
    return trayFlag ? SW_HIDE : SW_SHOWMINIMIZED;
}
