#include "mixer/MixerLink.h"

#include "mixer/MixerBase.h"

bool CMixerLink::Attach(CMixerBase* mixer, DWORD lineId, DWORD controlId) {
    // Id 0 is a control like any other (Wine's mixer numbers from 0); removing
    // a link that was never registered does nothing.
    if (mixer_ != nullptr) mixer_->RemoveListener(controlId_, this);
    mixer_ = mixer;
    lineId_ = lineId;
    controlId_ = controlId;
    return Init();
}
