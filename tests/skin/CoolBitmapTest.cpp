// The operating-system class, the msimg32 binding's lifetime, and the cached
// bitmap: parking, restoring, resident wrappers and the drawing operations.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "PixelCanvas.h"
#include "skin/CoolBitmap.h"
#include "skin/CoolDC.h"

namespace {

// A device-compatible bitmap with a pattern no two neighbouring pixels share.
HBITMAP PatternBitmap(int width, int height) {
    // The bitmap is made compatible with the screen DC rather than the memory DC, because a new
    // memory DC holds a one-pixel monochrome bitmap and a bitmap compatible with it would be
    // monochrome too.
    HDC screen = ::GetDC(nullptr);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
    ::ReleaseDC(nullptr, screen);
    HDC dc = ::CreateCompatibleDC(nullptr);
    // The DC's first bitmap is kept so it can be selected back, which releases the pattern bitmap
    // from the DC before the DC is deleted and the bitmap returned.
    HGDIOBJ previous = ::SelectObject(dc, bitmap);
    // Each channel passes through RGB, which keeps only the low byte, so large coordinates wrap:
    // at x = 31 red is 279 & 0xFF = 23.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) ::SetPixel(dc, x, y, RGB(x * 9, y * 13, (x ^ y) * 17));
    ::SelectObject(dc, previous);
    ::DeleteDC(dc);
    // Ownership passes to the caller; the tests either attach it to a CCoolBitmap or delete it
    // themselves at the end.
    return bitmap;
}

// Each row gives a platform id and version with the class ClassifyVersion must return; only
// platform, major and minor are filled in.
TEST(OsClass, ClassifiesEachPlatformAndVersion) {
    struct Case {
        DWORD platform, major, minor;
        int expected;
    };
    // Minor 0 of the 9x platform is Win95, minors 1 and 10 Win98, minor 90 and any major 5 the
    // other class; platform id 7 matches no known id and is expected to fall back to kOsWin32s.
    const Case cases[] = {
        {VER_PLATFORM_WIN32s, 3, 11, CCoolDC::kOsWin32s},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 0, CCoolDC::kOsWin95},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 1, CCoolDC::kOsWin98},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 10, CCoolDC::kOsWin98},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 90, CCoolDC::kOsWin9xOther},
        {VER_PLATFORM_WIN32_WINDOWS, 5, 0, CCoolDC::kOsWin9xOther},
        {VER_PLATFORM_WIN32_NT, 4, 0, CCoolDC::kOsNT},
        {VER_PLATFORM_WIN32_NT, 10, 0, CCoolDC::kOsNT},
        {7, 4, 0, CCoolDC::kOsWin32s},
    };
    for (const Case& c : cases) {
        OSVERSIONINFOA v{};
        v.dwOSVersionInfoSize = sizeof v;
        v.dwPlatformId = c.platform;
        v.dwMajorVersion = c.major;
        v.dwMinorVersion = c.minor;
        // The streamed platform and version name the failing row, since all rows run in one test.
        EXPECT_EQ(CCoolDC::ClassifyVersion(v), c.expected) << c.platform << " " << c.major << "." << c.minor;
    }
}

TEST(OsClass, ComesFromTheReportedVersionUnlessForced) {
    OSVERSIONINFOA v{};
    v.dwOSVersionInfoSize = sizeof v;
    ASSERT_TRUE(::GetVersionExA(&v));
    // With nothing forced, OsClass must equal the classification of what GetVersionExA reports for
    // the running system.
    EXPECT_EQ(CCoolDC::OsClass(), CCoolDC::ClassifyVersion(v));
    EXPECT_EQ(CCoolDC::OsClass(), CCoolDC::kOsNT);  // Wine reports the NT family
    // BindingChoice forces the class; after it, OsClass is expected to report Win98 although the
    // running system classified as NT just above.
    BindingChoice win98(false, CCoolDC::kOsWin98);
    EXPECT_EQ(CCoolDC::OsClass(), CCoolDC::kOsWin98);
}

TEST(OsClass, TransparentBltComesFromTheLibraryOnlyOnNT) {
    // The loop steps through the classes by incrementing, so it depends on the constants from
    // kOsWin32s to kOsNT being consecutive in that order.
    for (int os = CCoolDC::kOsWin32s; os <= CCoolDC::kOsNT; ++os) {
        BindingChoice choice(false, os);
        // A CCoolDC must exist for the binding; with built-ins not forced the library is expected
        // loaded under every class, and only TransparentBlt switches to the built-in version, on
        // every class but NT.
        CCoolDC dc;
        EXPECT_TRUE(CCoolDC::IsLibraryLoaded());
        EXPECT_FALSE(CCoolDC::UsesBuiltInGradientFill()) << os;
        EXPECT_FALSE(CCoolDC::UsesBuiltInAlphaBlend()) << os;
        EXPECT_EQ(CCoolDC::UsesBuiltInTransparentBlt(), os != CCoolDC::kOsNT) << os;
    }
}

TEST(Binding, LastInstanceFreesTheLibraryAndTheNextBindsAgain) {
    // Starts from zero, so no earlier test may leave a CCoolDC alive; otherwise every count below
    // would be off by that many.
    ASSERT_EQ(CCoolDC::InstanceCount(), 0);
    {
        CCoolDC first;
        EXPECT_TRUE(CCoolDC::IsLibraryLoaded());
        EXPECT_NE(::GetModuleHandleA("msimg32.dll"), nullptr);
        {
            CCoolDC second;
            // The binding is counted per instance: closing the inner scope takes the count from 2
            // to 1 and must leave the library loaded.
            EXPECT_EQ(CCoolDC::InstanceCount(), 2);
        }
        EXPECT_EQ(CCoolDC::InstanceCount(), 1);
        EXPECT_TRUE(CCoolDC::IsLibraryLoaded());
    }
    EXPECT_EQ(CCoolDC::InstanceCount(), 0);
    EXPECT_FALSE(CCoolDC::IsLibraryLoaded());
    // A null handle means the library was really unloaded, which holds only when no other module
    // in the process keeps msimg32 loaded.
    EXPECT_EQ(::GetModuleHandleA("msimg32.dll"), nullptr);  // nothing else holds it
    // A new instance after the count reached zero must bind again rather than reuse the freed
    // binding.
    CCoolDC again;
    EXPECT_TRUE(CCoolDC::IsLibraryLoaded());
    EXPECT_NE(::GetModuleHandleA("msimg32.dll"), nullptr);
}

TEST(Binding, ForcedBuiltInsLoadNoLibrary) {
    // With built-ins forced, a CCoolDC must load no library and report the built-in version of all
    // three operations.
    BindingChoice builtIns(true);
    CCoolDC dc;
    EXPECT_FALSE(CCoolDC::IsLibraryLoaded());
    EXPECT_TRUE(CCoolDC::UsesBuiltInGradientFill());
    EXPECT_TRUE(CCoolDC::UsesBuiltInAlphaBlend());
    EXPECT_TRUE(CCoolDC::UsesBuiltInTransparentBlt());
}

TEST(Parking, AParkedBitmapDrawsTheSamePixelsAfterRestore) {
    // Win95 is forced because under that class drawing parks the layer; the NT test below shows no
    // parking.
    BindingChoice win95(false, CCoolDC::kOsWin95);
    CCoolBitmap layer;
    ASSERT_TRUE(layer.Attach(PatternBitmap(40, 30)));
    PixelCanvas before(40, 30), after(40, 30);
    CCoolDC dcBefore(before.DC());
    ASSERT_TRUE(layer.Draw(dcBefore, 0, 0));

    // Drawing parked the pixels and freed the GDI bitmap.
    EXPECT_TRUE(layer.IsParked());
    // Parked, the layer still reports its size, 40 x 30 as attached, though the GDI bitmap is
    // gone.
    EXPECT_EQ(layer.Handle(), nullptr);
    EXPECT_EQ(layer.GetWidth(), 40);
    EXPECT_EQ(layer.GetHeight(), 30);

    // Restore re-creates a GDI bitmap from the parked pixels; it must be a valid bitmap object
    // before it is parked again.
    ASSERT_TRUE(layer.Restore());
    HBITMAP restored = layer.Handle();
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(::GetObjectType(restored), DWORD(OBJ_BITMAP));
    ASSERT_TRUE(layer.Park(false));
    EXPECT_EQ(layer.Handle(), nullptr);

    CCoolDC dcAfter(after.DC());
    ASSERT_TRUE(layer.Draw(dcAfter, 0, 0));
    // Zero difference means the park, restore and park round trip kept every pixel; (5, 7) is red
    // 5 * 9 = 45 and green 7 * 13 = 91.
    EXPECT_EQ(before.MaxDifference(after), 0);
    EXPECT_EQ(after.At(5, 7), RGB(45, 91, (5 ^ 7) * 17));
}

TEST(Parking, RefreshKeepsPixelsDrawnWhileRestored) {
    // Win98 parks as well: after Park(true) below the handle is null.
    BindingChoice win98(false, CCoolDC::kOsWin98);
    CCoolBitmap layer;
    ASSERT_TRUE(layer.Attach(PatternBitmap(16, 16)));
    ASSERT_TRUE(layer.Park(true));
    ASSERT_TRUE(layer.Restore());
    HDC dc = ::CreateCompatibleDC(nullptr);
    // The restored bitmap is changed through a memory DC, outside CCoolBitmap; the test expects
    // Park(true) to carry that change into the parked copy.
    HGDIOBJ previous = ::SelectObject(dc, layer.Handle());
    ::SetPixel(dc, 3, 3, RGB(250, 250, 250));
    ::SelectObject(dc, previous);
    ::DeleteDC(dc);
    ASSERT_TRUE(layer.Park(true));
    EXPECT_EQ(layer.Handle(), nullptr);

    PixelCanvas canvas(16, 16);
    CCoolDC out(canvas.DC());
    ASSERT_TRUE(layer.Draw(out, 0, 0));
    // The changed pixel survives parking; its neighbour (4, 3) is still the pattern, red 4 * 9 =
    // 36 and green 3 * 13 = 39.
    EXPECT_EQ(canvas.At(3, 3), RGB(250, 250, 250));
    EXPECT_EQ(canvas.At(4, 3), RGB(36, 39, (4 ^ 3) * 17));
}

TEST(Parking, NothingIsParkedOnNT) {
    BindingChoice nt(false, CCoolDC::kOsNT);
    CCoolBitmap layer;
    HBITMAP bitmap = PatternBitmap(8, 8);
    ASSERT_TRUE(layer.Attach(bitmap));
    // On NT, Park reports success yet keeps the same handle and no parked mark, and drawing leaves
    // the handle as it was.
    EXPECT_TRUE(layer.Park(true));
    EXPECT_EQ(layer.Handle(), bitmap);
    EXPECT_FALSE(layer.IsParked());
    PixelCanvas canvas(8, 8);
    CCoolDC dc(canvas.DC());
    EXPECT_TRUE(layer.Draw(dc, 0, 0));
    EXPECT_EQ(layer.Handle(), bitmap);
}

TEST(Parking, AResidentWrapperNeverDeletesAForeignBitmap) {
    // The foreign bitmap is wrapped three times in turn; had any wrapper deleted or parked it, a
    // later Attach or the GetObjectA check below would find a dead handle.
    BindingChoice win95(false, CCoolDC::kOsWin95);
    HBITMAP foreign = PatternBitmap(24, 20);
    PixelCanvas canvas(24, 20);
    for (int round = 0; round < 3; ++round) {
        // Each round's wrapper is destroyed at the end of the round, after Detach has handed the
        // handle back.
        CCoolBitmap wrapper(1);
        ASSERT_TRUE(wrapper.Attach(foreign));
        EXPECT_TRUE(wrapper.Park(true));  // a resident object stays attached
        EXPECT_EQ(wrapper.Handle(), foreign);
        CCoolDC dc(canvas.DC());
        // RGB(1, 1, 1) is the transparent colour; the pixel (10, 4) checked below, red 90 and
        // green 52 from the pattern, shows the copy reached the canvas.
        EXPECT_TRUE(wrapper.DrawTransparent(dc, 0, 0, RGB(1, 1, 1)));
        EXPECT_EQ(wrapper.Handle(), foreign);
        EXPECT_EQ(wrapper.Detach(), foreign);
    }
    BITMAP description{};
    ASSERT_EQ(::GetObjectA(foreign, sizeof description, &description), int(sizeof description));
    EXPECT_EQ(description.bmWidth, 24);
    EXPECT_EQ(canvas.At(10, 4), RGB(90, 52, (10 ^ 4) * 17));
    // The test owns the foreign bitmap and deletes it itself; success confirms it was still a live
    // object.
    EXPECT_TRUE(::DeleteObject(foreign));
}

// Wine 8 answers GetGuiResources with 0, so leaks are found by handle: every
// GDI bitmap a parked layer re-created must be gone again.
TEST(Parking, ParkAndRestoreCyclesDeleteEveryRecreatedBitmap) {
    BindingChoice win95(false, CCoolDC::kOsWin95);
    PixelCanvas canvas(32, 32);
    CCoolBitmap layer;
    // The original is parked and freed by the first Draw, so it too must be invalid at the end.
    HBITMAP original = PatternBitmap(32, 32);
    ASSERT_TRUE(layer.Attach(original));
    // Collects every handle the layer held: the original plus two re-created bitmaps per round,
    // 101 in all.
    std::vector<HBITMAP> seen{original};
    CCoolDC dc(canvas.DC());
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(layer.Restore());
        seen.push_back(layer.Handle());
        // Draw and DrawBlended are expected to park again under Win95, so each Restore creates a
        // new bitmap while the previous one must already be gone.
        ASSERT_TRUE(layer.Draw(dc, 0, 0));
        ASSERT_TRUE(layer.Restore());
        seen.push_back(layer.Handle());
        ASSERT_TRUE(layer.DrawBlended(dc, 255, 0, 0));
    }
    EXPECT_TRUE(layer.IsParked());
    EXPECT_EQ(layer.Handle(), nullptr);
    // GetObjectType returns 0 for a handle that no longer names a GDI object, so each collected
    // bitmap must have been deleted.
    for (HBITMAP h : seen) EXPECT_EQ(::GetObjectType(h), 0u) << h;
    // Alpha 255 copies the pattern fully; at (31, 30) red 31 * 9 = 279 wraps to 23 through RGB,
    // the same wrap PatternBitmap made.
    EXPECT_EQ(canvas.At(31, 30), RGB(31 * 9, 30 * 13, (31 ^ 30) * 17));
}

TEST(Drawing, AllSizesZeroCopiesTheWholeBitmapAndOtherSizesStretch) {
    CCoolBitmap bitmap;
    ASSERT_TRUE(bitmap.Attach(PatternBitmap(10, 8)));
    const COLORREF ground = RGB(7, 7, 7);  // not a colour of the pattern
    PixelCanvas canvas(40, 40, ground);
    CCoolDC dc(canvas.DC());
    // With only a position the 10 x 8 bitmap is copied unscaled over (5..14, 6..13): (5, 6) is the
    // pattern's (0, 0), black, and (14, 13) its (9, 7), red 81 and green 91.
    ASSERT_TRUE(bitmap.Draw(dc, 5, 6));
    EXPECT_EQ(canvas.At(4, 6), ground);
    EXPECT_EQ(canvas.At(5, 6), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(14, 13), RGB(81, 91, (9 ^ 7) * 17));
    EXPECT_EQ(canvas.At(15, 13), ground);  // unscaled: nothing beyond
    EXPECT_EQ(canvas.At(14, 14), ground);

    PixelCanvas stretched(40, 40, ground);
    CCoolDC out(stretched.DC());
    // A 20 x 16 destination from a 10 x 8 source doubles each pixel: destination (19, 15) comes
    // from source (9, 7), and (2, 2) from (1, 1), red 9, green 13 and blue 0 because 1 ^ 1 is 0.
    ASSERT_TRUE(bitmap.Draw(out, 0, 0, 20, 16, 0, 0, 10, 8));  // doubled
    EXPECT_EQ(stretched.At(19, 15), RGB(81, 91, (9 ^ 7) * 17));
    EXPECT_EQ(stretched.At(2, 2), RGB(9, 13, (1 ^ 1) * 17));
}

TEST(Drawing, BlendedWithZeroSizesUsesTheFullBitmap) {
    CCoolBitmap bitmap;
    ASSERT_TRUE(bitmap.Attach(PatternBitmap(10, 8)));
    const COLORREF ground = RGB(7, 7, 7);
    PixelCanvas canvas(20, 20, ground);
    CCoolDC dc(canvas.DC());
    // Alpha 255 and no sizes: the whole 10 x 8 bitmap lands at (3, 4), its last pixel at (12, 11),
    // with the ground just right of it and below it.
    ASSERT_TRUE(bitmap.DrawBlended(dc, 255, 3, 4));
    EXPECT_EQ(canvas.At(3 + 9, 4 + 7), RGB(81, 91, (9 ^ 7) * 17));
    EXPECT_EQ(canvas.At(3 + 10, 4 + 7), ground);
    EXPECT_EQ(canvas.At(3 + 9, 4 + 8), ground);
}

// A 3 x 2 24-bit bottom-up bitmap file.
std::string WriteBitmapFile() {
    // GetTempFileNameA with a unique value of 0 creates the empty file, which fopen then
    // overwrites.
    char dir[MAX_PATH], path[MAX_PATH];
    ::GetTempPathA(MAX_PATH, dir);
    ::GetTempFileNameA(dir, "skb", 0, path);
    // Each row is 3 pixels of 3 bytes in blue, green, red order, padded to a multiple of 4, hence
    // 12; the first row stored is the bottom one.
    const BYTE rows[2][12] = {{0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0},          // bottom: red green blue
                              {255, 255, 255, 0, 0, 0, 128, 128, 128, 0, 0, 0}};  // top: white black grey
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = 3;
    info.biHeight = 2;
    info.biPlanes = 1;
    info.biBitCount = 24;
    // 0x4D42 is the bytes 'B', 'M' read as a little-endian word, the bitmap file signature.
    file.bfType = 0x4D42;
    // The pixels follow the two headers with no palette, 14 + 40 = 54 bytes in, so the file is 54
    // + 24 = 78 bytes.
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + sizeof rows;
    FILE* f = std::fopen(path, "wb");
    std::fwrite(&file, sizeof file, 1, f);
    std::fwrite(&info, sizeof info, 1, f);
    std::fwrite(rows, sizeof rows, 1, f);
    std::fclose(f);
    // The caller deletes the file when done.
    return path;
}

TEST(Drawing, LoadFromFileReplacesTheContentAndFailsCleanly) {
    const std::string path = WriteBitmapFile();
    CCoolBitmap bitmap;
    ASSERT_TRUE(bitmap.Attach(PatternBitmap(10, 8)));
    // Loading over an attached bitmap replaces it: the size becomes the file's 3 x 2.
    ASSERT_TRUE(bitmap.LoadFromFile(path.c_str()));
    EXPECT_EQ(bitmap.GetWidth(), 3);
    EXPECT_EQ(bitmap.GetHeight(), 2);
    PixelCanvas canvas(3, 2);
    CCoolDC dc(canvas.DC());
    ASSERT_TRUE(bitmap.Draw(dc, 0, 0));
    // Top row white and grey, bottom row red and blue, so the bottom-up order and the blue, green,
    // red bytes were read as written.
    EXPECT_EQ(canvas.At(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(2, 0), RGB(128, 128, 128));
    EXPECT_EQ(canvas.At(0, 1), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(2, 1), RGB(0, 0, 255));
    ::DeleteFileA(path.c_str());

    // A missing file fails and also drops the previous content, leaving an empty bitmap that
    // refuses to draw.
    EXPECT_FALSE(bitmap.LoadFromFile((path + ".missing").c_str()));
    EXPECT_TRUE(bitmap.IsEmpty());
    EXPECT_EQ(bitmap.GetWidth(), 0);
    EXPECT_FALSE(bitmap.Draw(dc, 0, 0));
}

// Files whose headers point beyond what they hold are refused before the
// system's loader reads them (it would read past the end); the first two
// are inputs the background-picture fuzz program found.
TEST(Drawing, LoadFromFileRefusesHeadersThatPointBeyondTheFile) {
    const std::string path = WriteBitmapFile();
    std::string good;
    {
        FILE* f = std::fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        char buffer[256];
        size_t read = 0;
        while ((read = std::fread(buffer, 1, sizeof buffer, f)) > 0) good.append(buffer, read);
        std::fclose(f);
    }
    // 14-byte file header, 40-byte info header and 24 pixel bytes; the cases below rewrite header
    // fields at these fixed offsets.
    ASSERT_EQ(good.size(), 14u + 40u + 24u);
    // The helpers write little-endian values in place, the byte order the bitmap headers use.
    auto set32 = [](std::string& data, size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) data[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    auto set16 = [](std::string& data, size_t at, uint32_t value) {
        data[at] = static_cast<char>(value & 0xFF);
        data[at + 1] = static_cast<char>((value >> 8) & 0xFF);
    };
    struct Case {
        const char* what;
        std::function<void(std::string&)> change;
        bool loads;
    };
    // Offsets: 10 is bfOffBits, 14 biSize, 18 biWidth, 22 biHeight, 26 biPlanes, 28 biBitCount, 30
    // biCompression, 34 biSizeImage, 46 biClrUsed. A height of 40 asks for 40 rows of 12 bytes,
    // 480, where 24 are present; 8 bits with 256 palette entries needs 1024 palette bytes after
    // the 54-byte header. A height of -2 is the same two rows top-down and must still load.
    const Case cases[] = {
        {"as written", [](std::string&) {}, true},
        {"pixels far beyond the end (RLE8)", [&](std::string& d) { set32(d, 10, 65536); set16(d, 28, 8); set32(d, 30, BI_RLE8); set32(d, 34, 196); }, false},
        {"cut short after the header", [&](std::string& d) { d.resize(57); set16(d, 28, 32); set32(d, 10, 3182); }, false},
        {"more rows than the file holds", [&](std::string& d) { set32(d, 22, 40); }, false},
        {"a palette that runs into the pixels", [&](std::string& d) { set16(d, 28, 8); set32(d, 46, 256); }, false},
        {"no planes", [&](std::string& d) { set16(d, 26, 0); }, false},
        {"a width of zero", [&](std::string& d) { set32(d, 18, 0); }, false},
        {"a header of unknown size", [&](std::string& d) { set32(d, 14, 41); }, false},
        {"not BM", [&](std::string& d) { d[0] = 'X'; }, false},
        {"top-down", [&](std::string& d) { set32(d, 22, static_cast<uint32_t>(-2)); }, true},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE names the case in any failure, since all cases share this test.
        SCOPED_TRACE(c.what);
        std::string data = good;
        // Each case starts from a fresh copy of the valid bytes and rewrites the same temporary
        // path.
        c.change(data);
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(data.data(), 1, data.size(), f);
        std::fclose(f);
        CCoolBitmap bitmap;
        EXPECT_EQ(bitmap.LoadFromFile(path.c_str()), c.loads);
        // A refused file must leave the bitmap empty, and an accepted one filled.
        EXPECT_EQ(bitmap.IsEmpty(), !c.loads);
    }
    ::DeleteFileA(path.c_str());
}

}  // namespace
