/*
 * Reloads driver settings each time the page becomes active, and polls its meters only while the
 * page is seen.
 */
#include "mixer/MixerPageBase.h"

#include "mixer/MixerSliderEx.h"

bool CMixerPageBase::OnSetActive() {
    if (!CCoolPropertyPage::OnSetActive()) return false;
    ReloadDriverSettings();
    return true;
}

void CMixerPageBase::OnSeen(bool seen) { PollPageMeters(Handle(), seen); }
