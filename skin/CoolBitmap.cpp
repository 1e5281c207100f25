#include "skin/CoolBitmap.h"

#include "skin/BitmapFile.h"
#include "skin/CoolDC.h"

#include <cstring>

namespace {

// The DC a drawing call copies from: the bitmap's own DC when it is held (see
// CCoolBitmap::Hold), else the bitmap selected into a fresh memory DC for the
// call. The DC is made compatible with the screen, not with the target: Wine
// makes a blit from a DC compatible with another memory DC some fifty times
// slower.
class SourceDC {
public:
    SourceDC(HBITMAP bitmap, HDC held)
        : held_(held), dc_(held != nullptr ? fw::MemoryDC::None() : fw::MemoryDC(nullptr)),
          select_(dc_.Get(), dc_ ? bitmap : nullptr) {}
    HDC Handle() const { return held_ != nullptr ? held_ : dc_.Get(); }
    // An empty selection still gives a usable DC; the caller draws nothing then.
    bool HasBitmap() const {
        return held_ != nullptr || (select_.Previous() != nullptr && select_.Previous() != HGDI_ERROR);
    }

private:
    HDC held_;
    fw::MemoryDC dc_;
    fw::ScopedSelect select_;
};

}  // namespace

CCoolBitmap::~CCoolBitmap() { Release(); }

void CCoolBitmap::Release() {
    Unhold();
    bitmap_.Reset();
    parked_.reset();
    description_ = BITMAP{};
}

bool CCoolBitmap::Attach(HBITMAP bitmap) {
    if (bitmap == nullptr) return false;
    Release();
    bitmap_.Reset(bitmap);
    RefreshDescription();
    return true;
}

HBITMAP CCoolBitmap::Detach() {
    Unhold();
    HBITMAP bitmap = bitmap_.Release();
    parked_.reset();
    description_ = BITMAP{};
    return bitmap;
}

bool CCoolBitmap::CreateCompatible(HDC reference, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    // A DIB section of the device's depth: Wine blits between DIB sections in
    // its DIB engine, but between device bitmaps of different origins (a
    // window's, a memory DC's) up to fifty times slower.
    HDC screen = reference != nullptr ? nullptr : ::GetDC(nullptr);
    const int depth = ::GetDeviceCaps(reference != nullptr ? reference : screen, BITSPIXEL);
    if (screen != nullptr) ::ReleaseDC(nullptr, screen);
    if ((depth == 16 || depth == 24 || depth == 32) && CreateDib(width, height, depth)) return true;
    // Palette devices and the like: the device's own kind of bitmap.
    return Attach(::CreateCompatibleBitmap(reference, width, height));
}

bool CCoolBitmap::CreateDib(int width, int height, int depth) {
    if (width <= 0 || height <= 0 || (depth != 16 && depth != 24 && depth != 32)) return false;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(depth);
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    return Attach(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
}

bool CCoolBitmap::LoadFromFile(const char* path) {
    Release();
    // The system's loader reads wherever the headers point: only a file
    // whose headers describe what it holds goes to it.
    if (path == nullptr || !IsWellFormedBitmapFile(path)) return false;
    HANDLE image = ::LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
    return image != nullptr && Attach(static_cast<HBITMAP>(image));
}

HDC CCoolBitmap::Hold() {
    if (held_ != nullptr) return held_;
    if (ParkingApplies() || !bitmap_) return nullptr;
    HDC dc = ::CreateCompatibleDC(nullptr);
    if (dc == nullptr) return nullptr;
    HGDIOBJ previous = ::SelectObject(dc, bitmap_.Get());
    if (previous == nullptr || previous == HGDI_ERROR) {
        ::DeleteDC(dc);
        return nullptr;
    }
    held_ = dc;
    heldPrevious_ = previous;
    return held_;
}

void CCoolBitmap::Unhold() {
    if (held_ == nullptr) return;
    ::SelectObject(held_, heldPrevious_);
    ::DeleteDC(held_);
    held_ = nullptr;
    heldPrevious_ = nullptr;
}

void CCoolBitmap::RefreshDescription() {
    if (parked_ != nullptr || !bitmap_) return;
    if (::GetObjectA(bitmap_.Get(), sizeof description_, &description_) == 0) description_ = BITMAP{};
    description_.bmBits = nullptr;
}

int CCoolBitmap::GetWidth() {
    RefreshDescription();
    return description_.bmWidth;
}

int CCoolBitmap::GetHeight() {
    RefreshDescription();
    return description_.bmHeight;
}

int CCoolBitmap::GetBitsPixel() {
    RefreshDescription();
    return description_.bmBitsPixel;
}

bool CCoolBitmap::ParkingApplies() const { return !resident_ && CCoolDC::OsClass() != CCoolDC::kOsNT; }

namespace {

// The layout in which a DIB section's pixels are parked and made again: top
// down, whatever the section's own orientation.
BITMAPINFOHEADER TopDown(int width, int height, int bitsPerPixel) {
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = -height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bitsPerPixel);
    header.biCompression = BI_RGB;
    return header;
}

}  // namespace

bool CCoolBitmap::Park(bool refresh) {
    if (!ParkingApplies()) return true;
    if (!bitmap_) return parked_ != nullptr;
    const bool copy = parked_ == nullptr || refresh;
    if (parked_ == nullptr) {
        RefreshDescription();
        // A DIB section is parked as DIB rows (double words) and made again
        // as a DIB section; any other bitmap goes through GetBitmapBits, whose
        // rows are whole words.
        DIBSECTION section{};
        parkedDib_ = ::GetObjectA(bitmap_.Get(), sizeof section, &section) == sizeof section;
        const int bits = description_.bmBitsPixel;
        description_.bmWidthBytes = parkedDib_ ? ((description_.bmWidth * bits + 31) / 32) * 4
                                              : ((description_.bmWidth * bits + 15) / 16) * 2;
        const size_t size = size_t(description_.bmWidthBytes) * size_t(description_.bmHeight);
        if (size == 0) return false;
        parked_.reset(new (std::nothrow) BYTE[size]);
        if (parked_ == nullptr) return false;
    }
    if (copy) {
        const size_t size = size_t(description_.bmWidthBytes) * size_t(description_.bmHeight);
        if (parkedDib_) {
            BITMAPINFOHEADER header = TopDown(description_.bmWidth, description_.bmHeight, description_.bmBitsPixel);
            HDC screen = ::GetDC(nullptr);
            ::GetDIBits(screen, bitmap_.Get(), 0, static_cast<UINT>(description_.bmHeight), parked_.get(),
                        reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS);
            ::ReleaseDC(nullptr, screen);
        } else {
            ::GetBitmapBits(bitmap_.Get(), static_cast<LONG>(size), parked_.get());
        }
    }
    if (!::DeleteObject(bitmap_.Get())) return false;  // still selected somewhere: keep it
    bitmap_.Release();
    return true;
}

bool CCoolBitmap::Restore() {
    if (!ParkingApplies() || bitmap_ || parked_ == nullptr) return true;
    if (parkedDib_) {
        BITMAPINFOHEADER header = TopDown(description_.bmWidth, description_.bmHeight, description_.bmBitsPixel);
        void* bits = nullptr;
        HBITMAP made = ::CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits,
                                          nullptr, 0);
        if (made == nullptr || bits == nullptr) {
            if (made != nullptr) ::DeleteObject(made);
            return false;
        }
        std::memcpy(bits, parked_.get(), size_t(description_.bmWidthBytes) * size_t(description_.bmHeight));
        bitmap_.Reset(made);
        return true;
    }
    BITMAP description = description_;
    description.bmBits = parked_.get();
    bitmap_.Reset(::CreateBitmapIndirect(&description));
    return static_cast<bool>(bitmap_);
}

bool CCoolBitmap::Draw(CCoolDC& dc, int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc,
                       int wSrc, int hSrc, DWORD rop) {
    if (!Restore()) return false;
    const int width = GetWidth(), height = GetHeight();
    if (wDest == 0 && hDest == 0 && wSrc == 0 && hSrc == 0) {
        wDest = wSrc = width;
        hDest = hSrc = height;
    }
    if (wDest == 0) wDest = width - xDest;
    if (hDest == 0) hDest = height - yDest;
    if (wSrc == 0) wSrc = width - xSrc;
    if (hSrc == 0) hSrc = height - ySrc;
    bool drawn = false;
    {
        SourceDC source(bitmap_.Get(), held_);
        if (source.HasBitmap()) {
            if (wDest == wSrc && hDest == hSrc) {
                drawn = ::BitBlt(dc.Handle(), xDest, yDest, wDest, hDest, source.Handle(), xSrc, ySrc, rop);
            } else {
                ::SetStretchBltMode(dc.Handle(), COLORONCOLOR);
                drawn = ::StretchBlt(dc.Handle(), xDest, yDest, wDest, hDest, source.Handle(), xSrc,
                                     ySrc, wSrc, hSrc, rop);
            }
        }
    }
    Park(false);
    return drawn;
}

bool CCoolBitmap::DrawTransparent(CCoolDC& dc, int x, int y, COLORREF transparent) {
    if (!Restore()) return false;
    bool drawn = false;
    {
        SourceDC source(bitmap_.Get(), held_);
        if (source.HasBitmap()) {
            drawn = dc.TransparentBlt(x, y, GetWidth(), GetHeight(), source.Handle(), 0, 0, transparent);
        }
    }
    Park(false);
    return drawn;
}

bool CCoolBitmap::DrawBlended(CCoolDC& dc, BYTE constantAlpha, int xDest, int yDest, int wDest,
                              int hDest, int xSrc, int ySrc, int wSrc, int hSrc, BYTE alphaFormat) {
    if (!Restore()) return false;
    const int width = GetWidth(), height = GetHeight();
    if (wDest == 0) wDest = width;
    if (hDest == 0) hDest = height;
    if (wSrc == 0) wSrc = width;
    if (hSrc == 0) hSrc = height;
    bool drawn = false;
    {
        SourceDC source(bitmap_.Get(), held_);
        if (source.HasBitmap()) {
            drawn = dc.AlphaBlend(xDest, yDest, wDest, hDest, source.Handle(), xSrc, ySrc, wSrc, hSrc,
                                  alphaFormat, constantAlpha);
        }
    }
    Park(false);
    return drawn;
}

CCoolLayerScope::CCoolLayerScope(CCoolDC& dc, CCoolBitmap& layer, Use use)
    : dc_(dc.Handle()), layer_(layer), drawn_(use == Use::Draw) {
    // A bitmap is selected in one DC at a time.
    layer_.Unhold();
    if (dc_ == nullptr || !layer_.Restore() || layer_.Handle() == nullptr) return;
    previous_ = ::SelectObject(dc_, layer_.Handle());
    selected_ = previous_ != nullptr && previous_ != HGDI_ERROR;
}

CCoolLayerScope::~CCoolLayerScope() {
    if (selected_) ::SelectObject(dc_, previous_);
    // Park with refresh after drawing: the buffer must hold the new pixels.
    layer_.Park(drawn_);
}
