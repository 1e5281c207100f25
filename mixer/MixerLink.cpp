#include "mixer/MixerLink.h"

#include "mixer/MixerBase.h"

bool CMixerLink::Attach(CMixerBase* mixer, DWORD lineId, DWORD controlId) {
    if (mixer_ != nullptr && controlId_ != 0) mixer_->RemoveListener(controlId_, this);
    mixer_ = mixer;
    lineId_ = lineId;
    controlId_ = controlId;
    return Init();
}
