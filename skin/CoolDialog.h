#pragma once
// The skinned dialog: a reflection background (or a picture stretched over
// the client), the scheme taken from a skinned parent and passed on to the
// controls, an icon drawn when minimized, and the status texts of hovered
// controls shown in its status bar.
#include <windows.h>

#include <memory>

#include "framework/Dialog.h"
#include "skin/CoolBitmap.h"
#include "skin/CoolContainer.h"

// Asks parent (if it answers the skin messages) for its base colours and
// style and stores them on scheme; a parent that does not answer leaves the
// scheme as it is.
void InheritParentScheme(CCoolScheme& scheme, HWND parent);

class CCoolDialog : public CCoolContainer<fw::Dialog>, public CCoolDirectBackground {
public:
    CCoolDialog();
    explicit CCoolDialog(UINT templateId);
    explicit CCoolDialog(const DLGTEMPLATE* dialog, HMODULE module = nullptr);
    ~CCoolDialog() override;

    // Set as big and small icon at initialisation; stays the caller's.
    void SetIcon(HICON icon) { icon_ = icon; }
    HICON Icon() const { return icon_; }

    // A picture stretched over the client instead of the reflection; false
    // (and no picture) when the file cannot be read. Null removes it.
    bool SetBackgroundPicture(const char* file);

protected:
    bool OnInitDialog() override;
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override;

    // The picture stretched over the client, or the face.
    void ComposeBackground(CCoolDC& dc, const RECT& client) override;

private:
    void Configure();
    void PaintIcon();

    HICON icon_ = nullptr;
    std::unique_ptr<CCoolBitmap> picture_;
};
