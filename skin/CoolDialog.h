#pragma once
// The skinned dialog: a reflection background (or a picture stretched over
// the client), the scheme taken from a skinned parent and passed on to the
// controls, an icon drawn when minimized, and the status texts of hovered
// controls shown in its status bar.
#include <windows.h>

#include <memory>

#include "framework/Dialog.h"
#include "skin/CoolBitmap.h"
#include "skin/CoolWindow.h"

// Asks parent (if it answers the skin messages) for its base colours and
// style and stores them on scheme; a parent that does not answer leaves the
// scheme as it is.
void InheritParentScheme(CCoolScheme& scheme, HWND parent);

// The face of a container: flat clrFace without reflections, otherwise the
// spherical reflection from clrFaceShadow at the rim to clrFaceLight at the
// scheme's light point.
void FillContainerFace(CCoolDC& dc, const RECT& rect, const CCoolScheme& scheme);

class CCoolDialog : public CCoolWindow<fw::Dialog>, public CCoolDirectBackground {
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

    // The composed background, made on demand while the window exists.
    BOOL GetBackgroundBitmap(CCoolBitmap** out) override;
    BOOL GetBackgroundRect(RECT* out) override;

protected:
    bool OnInitDialog() override;
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override;

    void Render(CCoolDC& dc, const RECT& client) override;
    void DropCache() override;
    int CachedBitsPerPixel() override;

    // Composes the background into the cache if it is missing.
    bool EnsureBackground();

private:
    void Configure();
    void PaintIcon();

    HICON icon_ = nullptr;
    CCoolBitmap background_;
    std::unique_ptr<CCoolBitmap> picture_;
};
