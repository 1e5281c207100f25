/*
 * Loads bitmap resources from the running module, turns each into a top-down array of 0xRRGGBB
 * values and checks their size, transparent-colour corners and how much of each is drawn. Read
 * converts any bitmap handle through a memory device context, and LoadPicture wraps it by loading
 * the resource, reading it and deleting the handle. CornersAre and DrawnShare only inspect the
 * resulting Pixels. The icon test draws the program icon over two solid backgrounds into DIB
 * sections and reads them back with the same Read, so transparent pixels show up as the background
 * colour.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <set>
#include <vector>

#include "resources/resource.h"

namespace {

// A picture's pixels as 0xRRGGBB, row by row from the top.
struct Pixels {
    // Width and height stay 0 when reading fails, which is how callers detect a missing picture.
    int width = 0;
    int height = 0;
    // Holds width * height entries once read; empty otherwise.
    std::vector<std::uint32_t> rgb;
    // No bounds check: for the 456-wide strip, At(36, 12) reads entry 12 * 456 + 36 = 5508.
    std::uint32_t At(int x, int y) const { return rgb[static_cast<std::size_t>(y * width + x)]; }
};

// Returns an empty Pixels (width 0) if the handle gives no BITMAP description or the rows cannot
// all be copied.
Pixels Read(HBITMAP bitmap) {
    Pixels pixels;
    BITMAP info = {};
    if (GetObjectA(bitmap, sizeof info, &info) == 0) return pixels;
    BITMAPINFO header = {};
    header.bmiHeader.biSize = sizeof header.bmiHeader;
    header.bmiHeader.biWidth = info.bmWidth;
    // A negative height asks for top-down rows, so row 0 is the top, matching Pixels' order.
    header.bmiHeader.biHeight = -info.bmHeight;
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    header.bmiHeader.biCompression = BI_RGB;
    std::vector<std::uint32_t> bits(static_cast<std::size_t>(info.bmWidth * info.bmHeight));
    HDC dc = CreateCompatibleDC(nullptr);
    // GetDIBits returns the number of rows copied, 0 on failure.
    int rows = GetDIBits(dc, bitmap, 0, static_cast<UINT>(info.bmHeight), bits.data(), &header, DIB_RGB_COLORS);
    DeleteDC(dc);
    // Anything short of the full height leaves width at 0, so a partial read is never compared.
    if (rows != info.bmHeight) return pixels;
    pixels.width = info.bmWidth;
    pixels.height = info.bmHeight;
    // Clears the top byte, which GDI does not define here, so pixels compare equal to the 0xRRGGBB
    // constants.
    for (std::uint32_t& p : bits) p &= 0xFFFFFF;
    pixels.rgb = std::move(bits);
    return pixels;
}

// Reads from the executable's own module; size 0, 0 keeps the stored size, and LR_CREATEDIBSECTION
// keeps the stored colours instead of converting to the display's format.
Pixels LoadPicture(UINT id) {
    HBITMAP bitmap = static_cast<HBITMAP>(
        LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (bitmap == nullptr) return Pixels();
    Pixels pixels = Read(bitmap);
    // Pixels holds its own vector, so the bitmap can be deleted before returning.
    DeleteObject(bitmap);
    return pixels;
}

const std::uint32_t kBlack = 0x000000;
const std::uint32_t kMagenta = 0xFF00FF;

// Checks the four corners of the column band x0 .. x0 + width - 1 over the full height: e.g. strip
// cell 2 checks x = 48 and x = 71 in the top and bottom rows.
bool CornersAre(const Pixels& p, int x0, int width, std::uint32_t key) {
    return p.At(x0, 0) == key && p.At(x0 + width - 1, 0) == key && p.At(x0, p.height - 1) == key &&
           p.At(x0 + width - 1, p.height - 1) == key;
}

// Fraction of pixels whose colour differs from the key; the caller has asserted a non-empty
// picture first.
double DrawnShare(const Pixels& p, std::uint32_t key) {
    std::size_t drawn = 0;
    for (std::uint32_t c : p.rgb) drawn += c != key;
    return static_cast<double>(drawn) / static_cast<double>(p.rgb.size());
}

struct Picture {
    UINT id;
    std::uint32_t key;  // the colour its control leaves out
    int maxWidth;       // the space its control gives it
    int maxHeight;
};

// The logo's static is 85 x 56 dialog units, the restart picture's 32 x 29:
// in the sheet's font 128 x 91 and 48 x 47 pixels.
TEST(Pictures, EachShowsADrawingOnItsTransparentColour) {
    const Picture pictures[] = {
        {IDB_LOGO, kBlack, 128, 91},
        {IDB_RESTART_PICTURE, kMagenta, 48, 47},
        {IDB_POSITIONER_SOURCES, kBlack, 456, 24},
        {IDB_SPEAKER_FRONT_LEFT, kBlack, 48, 48},
        {IDB_SPEAKER_FRONT_RIGHT, kBlack, 48, 48},
        {IDB_SPEAKER_CENTER, kBlack, 48, 48},
        {IDB_SPEAKER_SUBWOOFER, kBlack, 48, 48},
        {IDB_SPEAKER_REAR_LEFT, kBlack, 48, 48},
        {IDB_SPEAKER_REAR_RIGHT, kBlack, 48, 48},
        {IDB_SPEAKER_FRONT_LEFT_ON, kBlack, 48, 48},
        {IDB_SPEAKER_FRONT_RIGHT_ON, kBlack, 48, 48},
        {IDB_SPEAKER_CENTER_ON, kBlack, 48, 48},
        {IDB_SPEAKER_SUBWOOFER_ON, kBlack, 48, 48},
        {IDB_SPEAKER_REAR_LEFT_ON, kBlack, 48, 48},
        {IDB_SPEAKER_REAR_RIGHT_ON, kBlack, 48, 48},
    };
    for (const Picture& picture : pictures) {
        Pixels p = LoadPicture(picture.id);
        // ASSERT ends the test here, since the following checks would index an empty vector.
        ASSERT_GT(p.width, 0) << picture.id << " does not load";
        EXPECT_LE(p.width, picture.maxWidth) << picture.id;
        EXPECT_LE(p.height, picture.maxHeight) << picture.id;
        // The key colour in every corner is what the control removes around the drawing.
        EXPECT_TRUE(CornersAre(p, 0, p.width, picture.key)) << picture.id;
        double share = DrawnShare(p, picture.key);
        // For a 48 x 48 speaker, 2304 pixels: more than 460 must be drawn and fewer than 2189.
        EXPECT_GT(share, 0.2) << picture.id;
        EXPECT_LT(share, 0.95) << picture.id;
    }
}

// The positioner cuts the strip into 24-pixel images, one per source.
TEST(Pictures, PositionerStripHoldsNineteenDistinctImages) {
    Pixels p = LoadPicture(IDB_POSITIONER_SOURCES);
    // 19 cells of 24 pixels give the table's limit of 456.
    ASSERT_EQ(p.width, 19 * 24);
    ASSERT_EQ(p.height, 24);
    // The set drops identical cells, so a size of 19 at the end proves every cell differs.
    std::set<std::vector<std::uint32_t>> images;
    for (int i = 0; i < 19; ++i) {
        EXPECT_TRUE(CornersAre(p, i * 24, 24, kBlack)) << i;
        // The centre of cell i is (i * 24 + 12, 12); it must not be background.
        EXPECT_NE(p.At(i * 24 + 12, 12), kBlack) << i;
        std::vector<std::uint32_t> image;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) image.push_back(p.At(i * 24 + x, y));
        images.insert(image);
    }
    EXPECT_EQ(images.size(), 19u);
}

TEST(Pictures, SpeakerButtonsLookDifferentWhilePlaying) {
    const UINT pairs[][2] = {
        {IDB_SPEAKER_FRONT_LEFT, IDB_SPEAKER_FRONT_LEFT_ON}, {IDB_SPEAKER_FRONT_RIGHT, IDB_SPEAKER_FRONT_RIGHT_ON},
        {IDB_SPEAKER_CENTER, IDB_SPEAKER_CENTER_ON},         {IDB_SPEAKER_SUBWOOFER, IDB_SPEAKER_SUBWOOFER_ON},
        {IDB_SPEAKER_REAR_LEFT, IDB_SPEAKER_REAR_LEFT_ON},   {IDB_SPEAKER_REAR_RIGHT, IDB_SPEAKER_REAR_RIGHT_ON},
    };
    for (const auto& pair : pairs) {
        Pixels released = LoadPicture(pair[0]);
        Pixels playing = LoadPicture(pair[1]);
        // The button takes the size of its first picture: both must match it.
        EXPECT_EQ(released.width, playing.width) << pair[0];
        EXPECT_EQ(released.height, playing.height) << pair[0];
        // Compares every pixel at once; any single differing pixel passes.
        EXPECT_NE(released.rgb, playing.rgb) << pair[0];
    }
}

// The icon drawn over two backgrounds: transparent where both show through,
// the same drawing in the middle.
TEST(Pictures, ProgramIconAtSixteenAndThirtyTwoPixels) {
    for (int size : {16, 32}) {
        HICON icon = static_cast<HICON>(
            LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_PROGRAM), IMAGE_ICON, size, size, 0));
        ASSERT_NE(icon, nullptr) << size;
        ICONINFO info = {};
        // GetIconInfo creates colour and mask bitmaps owned by the caller, hence the two
        // DeleteObject calls below.
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP colour = {};
        GetObjectA(info.hbmColor, sizeof colour, &colour);
        EXPECT_EQ(colour.bmWidth, size);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);

        Pixels over[2];
        // Magenta and green differ in all three channels, so a pixel equal in both renderings
        // comes from the icon, not the background.
        const COLORREF backgrounds[2] = {RGB(255, 0, 255), RGB(0, 255, 0)};
        for (int b = 0; b < 2; ++b) {
            BITMAPINFO header = {};
            header.bmiHeader = {sizeof header.bmiHeader, size, -size, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
            void* bits = nullptr;
            HBITMAP target = CreateDIBSection(nullptr, &header, DIB_RGB_COLORS, &bits, nullptr, 0);
            ASSERT_NE(target, nullptr);
            HDC dc = CreateCompatibleDC(nullptr);
            // The old object is selected back before Read, because GetDIBits needs a bitmap that
            // is not selected into any device context.
            HGDIOBJ old = SelectObject(dc, target);
            HBRUSH brush = CreateSolidBrush(backgrounds[b]);
            RECT all = {0, 0, size, size};
            FillRect(dc, &all, brush);
            DeleteObject(brush);
            // DI_NORMAL applies the mask, so transparent pixels keep the fill colour.
            EXPECT_TRUE(DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL));
            SelectObject(dc, old);
            DeleteDC(dc);
            over[b] = Read(target);
            DeleteObject(target);
        }
        DestroyIcon(icon);
        const std::uint32_t magenta = 0xFF00FF;
        const std::uint32_t green = 0x00FF00;
        // The top-left pixel showing each background means it is transparent.
        EXPECT_EQ(over[0].At(0, 0), magenta) << size;
        EXPECT_EQ(over[1].At(0, 0), green) << size;
        // The centre pixel matching over both backgrounds means it is opaque.
        EXPECT_EQ(over[0].At(size / 2, size / 2), over[1].At(size / 2, size / 2)) << size;
        std::set<std::uint32_t> colours(over[0].rgb.begin(), over[0].rgb.end());
        // The count includes the magenta background, so at least seven more colours come from the
        // drawing.
        EXPECT_GE(colours.size(), 8u) << size;
    }
}

}  // namespace
