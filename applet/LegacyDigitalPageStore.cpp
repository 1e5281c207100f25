/*
 * Forwards each call of the Digital page to the legacy S/PDIF store it holds by reference, mapping
 * the page's getters and setters onto the store's own names. The only logic it adds is a cap on
 * the volume and the rules for which bits the user may change, both decided from the store's
 * output source at the moment of the call. It keeps no state of its own.
 */
#include "applet/LegacyDigitalPageStore.h"

#include "driver/legacy/LegacySpdifStore.h"
#include "resources/AppletResource.h"

namespace applet {

CQVP4PageDigital::Behaviour CLegacyDigitalPageStore::Behaviour() {
    return CQVP4PageDigital::Behaviour::Applet(IDS_SOFTWARE_DVD);
}

int CLegacyDigitalPageStore::InputMode() const { return store_.InputMode(); }
void CLegacyDigitalPageStore::SetInputMode(int mode) { store_.SetSpdifInputMode(mode); }
void CLegacyDigitalPageStore::QueryStatus() { store_.QuerySpdifStatus(); }
DWORD CLegacyDigitalPageStore::ReceiverStatus() const { return store_.StatusWord1(); }
int CLegacyDigitalPageStore::OutputSource() const { return store_.OutputSource(); }
void CLegacyDigitalPageStore::SetOutputSource(int source) { store_.SetSpdifOutputSource(source); }
int CLegacyDigitalPageStore::CopyBit() const { return store_.GetSpdifCopyBit(); }
void CLegacyDigitalPageStore::SetCopyPermission(int permitted) { store_.SetSpdifCopyPermission(permitted); }
bool CLegacyDigitalPageStore::CopyBitChangeable() const { return store_.OutputSource() == kMix; }
int CLegacyDigitalPageStore::Preemphasis() const { return store_.GetSpdifPreemphasisBit(); }
void CLegacyDigitalPageStore::SetPreemphasis(int on) { store_.SetSpdifPreemphasis(on); }
// Pre-emphasis can be changed for the software DVD (0) and mix (2) sources; with the direct input
// (1) the answer is false.
bool CLegacyDigitalPageStore::PreemphasisChangeable() const { return store_.OutputSource() != kDirect; }

// Only the top is clamped: a store volume above kMaxVolume reads as kMaxVolume, while any lower
// value passes through unchanged. SetVolume below sends its argument without a cap.
int CLegacyDigitalPageStore::Volume() const {
    const int volume = store_.Volume();
    return volume > kMaxVolume ? kMaxVolume : volume;
}
int CLegacyDigitalPageStore::Balance() const { return store_.Balance(); }
int CLegacyDigitalPageStore::Muted() const { return store_.Muted(); }
void CLegacyDigitalPageStore::SetVolume(int volume) { store_.SetSpdifLevel(volume); }
void CLegacyDigitalPageStore::SetBalance(int balance) { store_.SetSpdifBalance(balance); }
void CLegacyDigitalPageStore::SetMute(int mute) { store_.SetSpdifMute(mute); }

}  // namespace applet
