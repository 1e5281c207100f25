#pragma once
// The base of every page that shows the card. Its meters are read only while
// the user sees the page. Settings the driver keeps outside the mixer send no
// change message when another program changes them: a page reads them again
// each time it becomes the shown page (ReloadDriverSettings).
#include <windows.h>

#include "skin/CoolPropertyPage.h"

class CMixerPageBase : public CCoolPropertyPage {
public:
    using CCoolPropertyPage::CCoolPropertyPage;

protected:
    // The page became the sheet's current page (its window exists): read
    // again what the driver keeps and show it. Mixer controls need nothing
    // here, they follow the device's change messages.
    virtual void ReloadDriverSettings() {}

    bool OnSetActive() override;
    void OnSeen(bool seen) override;
};
