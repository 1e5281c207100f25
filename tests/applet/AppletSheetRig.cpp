/*
 * Builds the applet's sheet for tests: the constructor puts the resource library first among the
 * application's resources, ShowSheet opens the card and makes the sheet, and ControlId reads
 * control ids from that card; the destructor drops the sheet before the library is freed.
 */
#include "AppletSheetRig.h"

#include "ChildProcess.h"

AppletSheetRig::AppletSheetRig() {
    // The templates and texts come from the applet's resource library.
    library_ =
        ::LoadLibraryExA(fwtest::BuildTreePath(BRAVA_RESOURCE_DLL).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    app_.Resources().AddFirst(library_);
}

AppletSheetRig::~AppletSheetRig() {
    sheet_.reset();
    app_.Resources().Clear();
    if (library_ != nullptr) ::FreeLibrary(library_);
}

void AppletSheetRig::ShowSheet() {
    ASSERT_NE(library_, nullptr);
    auto card = OpenCard();
    ASSERT_NE(card, nullptr);
    card_ = card.get();
    sheet_ = std::make_unique<fw::Scoped<applet::CQVP4Sheet>>(std::move(card));
    ASSERT_TRUE(sheet_->CreateModeless(nullptr));
    // Stepping down from the last page leaves page 0 active once every page has been visited.
    for (int i = sheet_->PageCount() - 1; i >= 0; --i) sheet_->SetActivePage(i);
}

DWORD AppletSheetRig::ControlId(int destination, int source, int index) {
    MixerControlRecord* control = nullptr;
    const bool found = source < 0 ? card_->GetDestinationControl(destination, index, control)
                                  : card_->GetControl(destination, source, index, control);
    return found && control != nullptr ? control->control.dwControlID : 0;
}
