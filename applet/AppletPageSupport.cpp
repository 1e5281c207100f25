/*
 * Applies the applet's skin settings to its sliders and buttons, and shows the message for a mixer
 * topology that a page cannot show.
 */
#include "applet/AppletPageSupport.h"

#include <string>

#include "framework/MessageBox.h"
#include "framework/ResourceChain.h"
#include "resources/AppletResource.h"

namespace applet {

void UseAppletLook(CMixerSliderEx& slider) { slider.SetVariant(CMixerSliderEx::Variant::Applet); }

void UseAppletLook(CCoolButton& button) {
    button.SetFetchesParentBackground(false);
    button.SetDrawsOwnImage(false);
}

void UseAppletLook(CMixerButton& button) {
    // Mixer buttons take the plain button settings first.
    UseAppletLook(static_cast<CCoolButton&>(button));
    button.SetSendsChangeNotification(false);
}

void ShowTopologyMismatch(HWND page, UINT textId) {
    std::string caption = fw::Resources().Text(IDS_ERROR_CAPTION);
    // Without a caption resource, the box still gets a title.
    if (caption.empty()) caption = "Error";
    fw::ShowMessageBox(page, fw::Resources().Text(textId), caption, MB_OK);
}

}  // namespace applet
