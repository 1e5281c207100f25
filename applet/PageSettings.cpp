/*
 * Shows and edits the legacy driver's speaker store on the 3D settings tab. DoDataExchange ties
 * dialog ids to members, and OnInitDialog loads the captions and calls Refresh, which sets every
 * radio and check box from the store. OnCommand turns a click into one store setter and then calls
 * Refresh again. The page keeps no setting of its own: what it shows is read back from the store
 * after each change.
 */
#include "applet/PageSettings.h"

#include <string>

#include "applet/AppletPageSupport.h"
#include "driver/legacy/LegacyCardMixer.h"
#include "pages/MixerPageSupport.h"
#include "resources/AppletResource.h"

namespace applet {
namespace {

void SetChecked(CCoolButton& button, bool checked) { button.SetCheck(checked ? BST_CHECKED : BST_UNCHECKED); }
// Any state other than BST_CHECKED, indeterminate included, reads as unchecked.
bool Checked(const CCoolButton& button) { return button.Check() == BST_CHECKED; }

}  // namespace

CQVP4PageSettings::CQVP4PageSettings(CLegacyCardMixer* device)
    : CCoolPropertyPage(IDD_APPLET_SETTINGS), device_(device) {}

// Maps a dialog id to its button. Any id not listed, kA3dSplash among them, returns the splash
// box, so a caller never gets a frame or the picture.
CCoolButton& CQVP4PageSettings::Button(int id) {
    switch (id) {
    case kQuad: return quad_;
    case kStereo: return stereo_;
    case kHeadphones: return headphones_;
    case kAcceleration: return acceleration_;
    case kSensaura: return sensaura_;
    case kStereoEnhancement: return stereoEnhancement_;
    case kMacroFx: return macroFx_;
    default: return a3dSplash_;
    }
}

void CQVP4PageSettings::DoDataExchange() {
    CCoolPropertyPage::DoDataExchange();
    BindControl(kA3dSplash, a3dSplash_);
    BindControl(kMacroFx, macroFx_);
    BindControl(kPicture, picture_);
    BindControl(k3dFrame, frame3d_);
    BindControl(kAcceleration, acceleration_);
    BindControl(kSensaura, sensaura_);
    BindControl(kStereoEnhancement, stereoEnhancement_);
    BindControl(kSpeakerFrame, speakerFrame_);
    BindControl(kQuad, quad_);
    BindControl(kStereo, stereo_);
    BindControl(kHeadphones, headphones_);
    // Only these eight buttons take the applet look; the frames and the picture keep their own.
    for (CCoolButton* button : {&a3dSplash_, &macroFx_, &acceleration_, &sensaura_, &stereoEnhancement_, &quad_,
                                &stereo_, &headphones_})
        UseAppletLook(*button);
}

bool CQVP4PageSettings::OnInitDialog() {
    CCoolPropertyPage::OnInitDialog();
    const struct {
        fw::Window* control;
        UINT text;
    } captions[] = {{&a3dSplash_, IDS_A3D_SPLASH},
                    {&macroFx_, IDS_MACROFX},
                    {&frame3d_, IDS_3D_AUDIO},
                    {&acceleration_, IDS_3D_ACCELERATION},
                    {&sensaura_, IDS_SENSAURA},
                    {&stereoEnhancement_, IDS_STEREO_ENHANCEMENT},
                    {&speakerFrame_, IDS_SPEAKER_CONFIGURATION},
                    {&quad_, IDS_SPEAKERS_QUAD},
                    {&stereo_, IDS_SPEAKERS_STEREO},
                    {&headphones_, IDS_LINE_PHONES}};
    std::string text;
    // A text that does not load leaves the template's caption in place.
    for (const auto& caption : captions) {
        if (pages::LoadedText(caption.text, text)) caption.control->SetText(text);
    }
    // Black around the logo is not drawn.
    picture_.SetTransparentColor(RGB(0, 0, 0));
    Refresh();
    PropagateScheme(Handle());
    return true;
}

void CQVP4PageSettings::Refresh() {
    if (Handle() == nullptr || device_ == nullptr) return;
    const CLegacySpeakerStore& store = device_->Speakers();
    const DWORD mode = store.SpeakerMode();
    // Any mode code that is neither the quad code nor the headphones code shows as stereo. For
    // example, with kCodeHeadphones, headphones is checked and both quad and stereo are cleared.
    const bool quad = mode == CLegacySpeakerStore::kCodeQuad;
    const bool headphones = mode == CLegacySpeakerStore::kCodeHeadphones;
    // Without four-speaker support the quad radio is cleared before it is disabled. A store still
    // in quad mode then shows none of the three speaker radios checked.
    if (store.FourSpeakerSupport() != 0) {
        quad_.Enable(true);
        SetChecked(quad_, quad);
    } else {
        SetChecked(quad_, false);
        quad_.Enable(false);
    }
    SetChecked(stereo_, !quad && !headphones);
    SetChecked(headphones_, headphones);
    // The store keeps a disabled flag, so 0 means accelerated and the box shows its inverse.
    const bool accelerated = store.AccelerationDisabled() == 0;
    SetChecked(acceleration_, accelerated);
    SetChecked(sensaura_, store.Sensaura3D() != 0);
    // Sensaura can be changed only while acceleration is on. While disabled, its check still shows
    // the store's value.
    sensaura_.Enable(accelerated);
    SetChecked(stereoEnhancement_, store.StereoEnhancement() != 0);
    SetChecked(a3dSplash_, store.A3dSplash() != 0);
    SetChecked(macroFx_, store.MacroFx() != 0);
}

bool CQVP4PageSettings::OnCommand(UINT id, UINT code, HWND control) {
    // Only clicks are handled here, and only with a device; every other notification goes to the
    // base.
    if (code != BN_CLICKED || device_ == nullptr) return CCoolPropertyPage::OnCommand(id, code, control);
    CLegacySpeakerStore& store = device_->Speakers();
    switch (static_cast<int>(id)) {
    case kQuad:
        // The speaker radios call a setter without reading the button, because the clicked radio
        // itself names the mode.
        store.SetSpeakerQuad();
        break;
    case kStereo:
        store.SetSpeakerStereo();
        break;
    case kHeadphones:
        store.SetSpeakerHeadphones();
        break;
    case kAcceleration:
        // The box shows acceleration on; a click stores what it now shows
        // (writing the old value back would leave the click without effect).
        store.SetAccelerationDisabled(Checked(acceleration_) ? 0 : 1);
        break;
    case kSensaura:
        // Each check box stores 1 or 0 from the state it shows after the click.
        store.SetSensaura3D(Checked(sensaura_) ? 1 : 0);
        break;
    case kStereoEnhancement:
        store.SetStereoEnhancement(Checked(stereoEnhancement_) ? 1 : 0);
        break;
    case kA3dSplash:
        store.SetA3dSplash(Checked(a3dSplash_) ? 1 : 0);
        break;
    case kMacroFx:
        store.SetMacroFx(Checked(macroFx_) ? 1 : 0);
        break;
    default:
        return CCoolPropertyPage::OnCommand(id, code, control);
    }
    // What the store keeps (a refused request leaves it as it was).
    Refresh();
    return true;
}

}  // namespace applet
