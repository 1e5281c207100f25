/*
 * Test fixtures for skinned pages and dialogs. Each page template places a trackbar at
 * kPageSliderId and a push button at kPageButtonId, and CountingPage binds both ids to its own
 * members through DoDataExchange. SliderDialog does the same for the dialog template, which has
 * only the trackbar. SkinnedSheetRig builds templates, then pages from those templates, then adds
 * the pages to its sheet, in that order. It owns all three for its whole life.
 */
#pragma once
// Skinned sheets, pages and dialogs for the container tests: in-memory
// templates, a page that counts its refreshes, and a sheet with its pages.
#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/DialogTemplate.h"
#include "framework/Window.h"
#include "skin/CoolButton.h"
#include "skin/CoolDialog.h"
#include "skin/CoolPropertyPage.h"
#include "skin/CoolPropertySheet.h"
#include "skin/CoolSliderCtrl.h"

// Both templates place their trackbar at kPageSliderId, so the page and the dialog bind it by the
// same id.
constexpr WORD kPageSliderId = 100;
constexpr WORD kPageButtonId = 101;

// DS_CONTROL with WS_CHILD makes the page a child of its sheet; the caption is what the sheet
// shows for the page.
inline fw::DialogTemplate SkinnedPageTemplate(const std::string& caption) {
    fw::DialogTemplate page(caption, WS_CHILD | DS_CONTROL, 0, 0, 220, 140, "MS Sans Serif");
    // AddControl returns an object that takes the next AddControl, so both controls are added in
    // one statement.
    page.AddControl(TRACKBAR_CLASSA, "", kPageSliderId, WS_VISIBLE | WS_TABSTOP | TBS_HORZ, 10, 10, 120, 20)
        .AddControl("Button", "Mute", kPageButtonId, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 10, 40, 60, 16);
    return page;
}

// A popup with a caption and a modal frame, holding only the trackbar, which is all SliderDialog
// binds.
inline fw::DialogTemplate SkinnedDialogTemplate() {
    fw::DialogTemplate dialog("Skinned dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 10, 10, 160,
                              90, "MS Sans Serif");
    dialog.AddControl(TRACKBAR_CLASSA, "", kPageSliderId, WS_VISIBLE | TBS_HORZ, 10, 10, 120, 20);
    return dialog;
}

class CountingPage : public CCoolPropertyPage {
public:
    explicit CountingPage(const DLGTEMPLATE* dialog) : CCoolPropertyPage(dialog) {}
    int refreshed = 0;
    CCoolSliderCtrl slider;
    CCoolButton button;
    // Refresh only counts its calls, so a test reads how often the page was refreshed.
    void Refresh() override { ++refreshed; }

protected:
    // The ids given to BindControl must match those the template gave its controls.
    void DoDataExchange() override {
        BindControl(kPageSliderId, slider);
        BindControl(kPageButtonId, button);
    }
};

class SliderDialog : public CCoolDialog {
public:
    explicit SliderDialog(const DLGTEMPLATE* dialog) : CCoolDialog(dialog) {}
    CCoolSliderCtrl slider;

protected:
    void DoDataExchange() override { BindControl(kPageSliderId, slider); }
};

// A modeless skinned sheet with `count` pages; the pages outlive the sheet's window.
class SkinnedSheetRig {
public:
    // Templates come first because each page takes a pointer from its template's Get(); the rig
    // keeps them in `templates`. With count 2 the pages are captioned "Page 0" and "Page 1"; with
    // count 0 the sheet gets no pages.
    explicit SkinnedSheetRig(int count = 2, const char* caption = "Skinned sheet") : sheet(caption) {
        for (int i = 0; i < count; ++i) {
            templates.push_back(std::make_unique<fw::DialogTemplate>(SkinnedPageTemplate("Page " + std::to_string(i))));
        }
        for (auto& t : templates) pages.push_back(std::make_unique<CountingPage>(t->Get()));
        for (auto& page : pages) sheet.AddPage(page.get());
    }
    // The sheet's window is destroyed first. The members then go in reverse order of declaration:
    // sheet, pages, then templates.
    ~SkinnedSheetRig() { sheet.Destroy(); }
    SkinnedSheetRig(const SkinnedSheetRig&) = delete;
    SkinnedSheetRig& operator=(const SkinnedSheetRig&) = delete;

    // WS_VISIBLE is removed from the default style, so the sheet is created hidden.
    bool Create() { return sheet.CreateModeless(nullptr, fw::PropertySheet::kDefaultStyle & ~WS_VISIBLE); }
    // No bounds check: i must lie in [0, count).
    CountingPage& Page(int i) { return *pages[static_cast<std::size_t>(i)]; }

    std::vector<std::unique_ptr<fw::DialogTemplate>> templates;
    std::vector<std::unique_ptr<CountingPage>> pages;
    CCoolPropertySheet sheet;
};
