#pragma once
// What the applet's own pages share: the skin switches of the applet's
// controls and the message box of a mixer topology the pages cannot show.
#include <windows.h>

#include "mixer/MixerButton.h"
#include "mixer/MixerSliderEx.h"

namespace applet {

// The applet's look of a mixer widget: sliders keep two pixels off the edges;
// buttons fetch no background of their parent, draw no image of their own and
// send no change notification.
void UseAppletLook(CMixerSliderEx& slider);
void UseAppletLook(CMixerButton& button);
void UseAppletLook(CCoolButton& button);

// Tells the user that the driver's mixer is not the one the page was made for
// (text `textId`, OK button), owned by the page's window.
void ShowTopologyMismatch(HWND page, UINT textId);

}  // namespace applet
