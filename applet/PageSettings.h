#pragma once
// The applet's 3D settings tab: the speaker mode (four speakers, two
// speakers, headphones) and the 3D options of the legacy driver (DirectSound
// 3D acceleration, Sensaura, stereo enhancement, the A3D splash screen and
// MacroFX). Every setting is the device's speaker store's; the page shows it
// and passes the user's choices on.
#include <windows.h>

#include "skin/CoolButton.h"
#include "skin/CoolPropertyPage.h"
#include "skin/CoolStatic.h"

class CLegacyCardMixer;

namespace applet {

class CQVP4PageSettings : public CCoolPropertyPage {
public:
    enum : int {
        kQuad = 1000,
        kStereo = 1001,
        kHeadphones = 1002,
        kSpeakerFrame = 1003,
        k3dFrame = 1004,
        kAcceleration = 1005,
        kSensaura = 1006,
        kStereoEnhancement = 1009,
        kMacroFx = 1015,
        kA3dSplash = 1017,
        kPicture = 1093,
    };

    explicit CQVP4PageSettings(CLegacyCardMixer* device);

    // Radios and check boxes from the store.
    void Refresh() override;

    CCoolButton& Button(int id);

protected:
    void DoDataExchange() override;
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;

private:
    CCoolButton a3dSplash_;
    CCoolButton macroFx_;
    CCoolStatic picture_;
    CCoolStatic frame3d_;
    CCoolButton acceleration_;
    CCoolButton sensaura_;
    CCoolButton stereoEnhancement_;
    CCoolStatic speakerFrame_;
    CCoolButton quad_;
    CCoolButton stereo_;
    CCoolButton headphones_;
    CLegacyCardMixer* device_;
};

}  // namespace applet
