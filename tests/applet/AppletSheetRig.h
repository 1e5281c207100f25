#pragma once
// The applet's sheet on a legacy card of this process, with every page's
// window made: the device object's test fixture (the card, the registry put
// back, message boxes caught) and the applet's resource library in front of
// the resource chain. Tests of the applet's pages, and cases of the shared
// pages' tests for their applet variants, stand on it.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>

#include "LegacyFixture.h"
#include "applet/AppletSheet.h"
#include "framework/Application.h"

class AppletSheetRig : public LegacyTest {
protected:
    AppletSheetRig();
    ~AppletSheetRig() override;

    // The sheet on the card, created with every page's window.
    void ShowSheet();
    template <class Page>
    Page& PageOf(applet::AppletPage page) {
        return *static_cast<Page*>(sheet_->PageOf(page));
    }
    // The id of the control `index` of a line (source -1: the destination itself).
    DWORD ControlId(int destination, int source, int index);

    fw::Application app_;
    HMODULE library_ = nullptr;
    CLegacyCardMixer* card_ = nullptr;
    std::unique_ptr<fw::Scoped<applet::CQVP4Sheet>> sheet_;
};
