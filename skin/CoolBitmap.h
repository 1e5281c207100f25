#pragma once
// The bitmap in which skinned windows cache their layers. Outside the NT family
// it parks its pixels in ordinary memory between uses to spare the small GDI
// heap, and re-creates the GDI bitmap on demand.
#include <windows.h>

#include <memory>

#include "framework/DeviceContext.h"
#include "framework/Gdi.h"

class CCoolDC;

class CCoolBitmap {
public:
    // resident: never parked. A resident object may wrap somebody else's
    // bitmap for one call (Attach ... Detach), so nothing deletes it.
    explicit CCoolBitmap(int resident = 0) : resident_(resident != 0) {}
    virtual ~CCoolBitmap();
    CCoolBitmap(const CCoolBitmap&) = delete;
    CCoolBitmap& operator=(const CCoolBitmap&) = delete;

    HBITMAP Handle() const { return bitmap_.Get(); }
    bool IsResident() const { return resident_; }
    bool IsParked() const { return parked_ != nullptr; }
    bool IsEmpty() const { return !bitmap_ && parked_ == nullptr; }

    // Takes over a bitmap; the object owns it from now on unless Detach hands it back.
    bool Attach(HBITMAP bitmap);
    HBITMAP Detach();
    // A bitmap of the given size and of the device's colour depth (null: the
    // screen), owned. It is a DIB section (see CreateDib) wherever the depth
    // allows one.
    bool CreateCompatible(HDC reference, int width, int height);
    // A top-down DIB section of 16, 24 or 32 bits per pixel, owned.
    bool CreateDib(int width, int height, int depth);
    bool LoadFromFile(const char* path);
    // Drops the GDI bitmap or the parked pixels.
    void Release();

    // Zero sizes mean "the bitmap's size minus the offset"; all zero copies the
    // whole bitmap to (xDest, yDest). Equal sizes copy, different ones stretch.
    bool Draw(CCoolDC& dc, int xDest, int yDest, int wDest = 0, int hDest = 0, int xSrc = 0,
              int ySrc = 0, int wSrc = 0, int hSrc = 0, DWORD rop = SRCCOPY);
    bool DrawTransparent(CCoolDC& dc, int x, int y, COLORREF transparent);
    // Zero widths or heights mean the bitmap's full width or height.
    bool DrawBlended(CCoolDC& dc, BYTE constantAlpha, int xDest, int yDest, int wDest = 0,
                     int hDest = 0, int xSrc = 0, int ySrc = 0, int wSrc = 0, int hSrc = 0,
                     BYTE alphaFormat = 0);

    int GetWidth();
    int GetHeight();
    int GetBitsPixel();

    // Re-creates a parked GDI bitmap; true when the bitmap can be used.
    bool Restore();
    // Frees the GDI bitmap after copying its pixels (refresh: copy again even if
    // a copy exists). Returns whether the deletion succeeded; true without work
    // on NT and for a resident object.
    bool Park(bool refresh);

    // The bitmap kept selected in a memory DC of its own, for a layer used on
    // every meter step: selecting a bitmap into a DC is a trip through the
    // display driver (under Wine's X11 driver dearer than the copy itself).
    // The DC stays until the bitmap is released or replaced, or is selected
    // elsewhere (a CCoolLayerScope takes it out first; the Draw calls copy
    // from it). Null where the bitmap parks between uses or no DC can be
    // had. Whoever draws through it leaves the DC's state (clipping, origin,
    // objects) as found.
    HDC Hold();
    void Unhold();

private:
    bool ParkingApplies() const;
    void RefreshDescription();

    bool resident_;
    fw::Bitmap bitmap_;
    BITMAP description_{};
    // Parked pixels; the description's bits pointer is never used for them, so a
    // DIB section's own pixels are never taken for a buffer of ours.
    std::unique_ptr<BYTE[]> parked_;
    // The parked pixels are a DIB section's, top down.
    bool parkedDib_ = false;
    // The DC holding the bitmap (see Hold) and what it held before.
    HDC held_ = nullptr;
    HGDIOBJ heldPrevious_ = nullptr;
};

// Wraps somebody else's bitmap (a control's image) for one scope and hands it
// back at the end, so that nothing parks or deletes it.
class CCoolBorrowedBitmap {
public:
    explicit CCoolBorrowedBitmap(HBITMAP bitmap) : wrapper_(1) {
        if (bitmap != nullptr) wrapper_.Attach(bitmap);
    }
    ~CCoolBorrowedBitmap() { wrapper_.Detach(); }
    CCoolBorrowedBitmap(const CCoolBorrowedBitmap&) = delete;
    CCoolBorrowedBitmap& operator=(const CCoolBorrowedBitmap&) = delete;
    CCoolBitmap& Get() { return wrapper_; }

private:
    CCoolBitmap wrapper_;
};

// Draws into a layer for one scope: restores the layer, selects it into the
// DC, and at the end deselects it and parks it with its new pixels. A layer
// drawn any other way keeps its old parked copy, which the next drawing
// operation (Restore ... Park(false)) would bring back.
//
// A layer only read from (a source of blits) is selected with Use::Read: it
// parks again without copying its unchanged pixels.
class CCoolLayerScope {
public:
    enum class Use { Draw, Read };
    CCoolLayerScope(CCoolDC& dc, CCoolBitmap& layer, Use use = Use::Draw);
    ~CCoolLayerScope();
    CCoolLayerScope(const CCoolLayerScope&) = delete;
    CCoolLayerScope& operator=(const CCoolLayerScope&) = delete;

    // False when the layer could not be restored or selected: draw nothing.
    explicit operator bool() const { return selected_; }

private:
    HDC dc_;
    CCoolBitmap& layer_;
    HGDIOBJ previous_ = nullptr;
    bool selected_ = false;
    bool drawn_;
};
