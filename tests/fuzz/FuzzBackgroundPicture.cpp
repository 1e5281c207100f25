// Fuzzes the sheet's background picture ("/bgbmp"): mutated .bmp files of
// every kind the format has (1, 4, 8, 16, 24 and 32 bits per pixel, bottom-up
// and top-down, RLE8 and RLE4, bit fields, the OS/2 core header, the version 5
// header, palettes too short and too long, sizes at the edges) are written to
// the scratch folder and taken through the sheet's real path: the picture is
// loaded from the file, its size asked, the sheet's background composed with
// it (blended or copied, with the system's drawing functions and with the
// built-in ones, with the older systems' parking of cached bitmaps) and the
// sheet and its page painted. A picture that loads has a size; nothing may
// crash, hang or leave anything behind (the engine counts GDI objects,
// windows, handles and memory).
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FuzzEngine.h"
#include "framework/Application.h"
#include "framework/DialogTemplate.h"
#include "framework/PropertySheet.h"
#include "skin/CoolDC.h"
#include "skin/CoolPropertyPage.h"
#include "skin/CoolPropertySheet.h"
#include "skin/CoolSliderCtrl.h"

namespace {

// A little-endian writer for the headers.
void Put16(fuzz::Bytes& out, uint32_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}
void Put32(fuzz::Bytes& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}
void Set32(fuzz::Bytes& out, size_t at, uint32_t value) {
    for (int i = 0; i < 4 && at + i < out.size(); ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

enum class Header { Core, Info, V5 };

struct Picture {
    int width;
    int height;           // negative: top-down
    int bits;
    DWORD compression;    // BI_RGB, BI_RLE8, BI_RLE4, BI_BITFIELDS
    int palette;          // entries written
    int declaredPalette;  // biClrUsed
    Header header = Header::Info;
};

// The pixel rows of an uncompressed picture: a pattern, each row padded to 4 bytes.
fuzz::Bytes Pixels(int width, int rows, int bits) {
    const size_t stride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    fuzz::Bytes data(stride * static_cast<size_t>(rows), '\0');
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>((i * 37 + (i / stride) * 11) & 0xFF);
    return data;
}

// An RLE stream: runs, an absolute run, a delta, the ends of lines and the end.
fuzz::Bytes Rle(int width, int rows, bool four) {
    fuzz::Bytes data;
    for (int row = 0; row < rows; ++row) {
        int left = width;
        if (row == 1 && width > 2 && rows > 2) {
            // Delta: two pixels right, one row down.
            data += std::string("\0\2\2\1", 4);
            ++row;
            left -= 2;
        }
        if (left >= 4) {
            // Absolute mode: four pixels, padded to a word.
            data.push_back('\0');
            data.push_back('\4');
            if (four) {
                data += std::string("\x12\x34", 2);
            } else {
                data += std::string("\x01\x02\x03\x04", 4);
            }
            left -= 4;
        }
        while (left > 0) {
            const int run = left > 255 ? 255 : left;
            data.push_back(static_cast<char>(run));
            data.push_back(static_cast<char>(four ? 0x5A : (row & 0xFF)));
            left -= run;
        }
        data += std::string("\0\0", 2);  // end of line
    }
    data += std::string("\0\1", 2);  // end of bitmap
    return data;
}

fuzz::Bytes MakeBmp(const Picture& p) {
    const int rows = p.height < 0 ? -p.height : p.height;
    fuzz::Bytes pixels = p.compression == BI_RLE8   ? Rle(p.width, rows, false)
                         : p.compression == BI_RLE4 ? Rle(p.width, rows, true)
                                                    : Pixels(p.width, rows, p.bits);
    fuzz::Bytes header;
    const bool masks = p.compression == BI_BITFIELDS;
    const uint32_t red = p.bits == 16 ? 0xF800 : 0xFF0000, green = p.bits == 16 ? 0x07E0 : 0xFF00,
                   blue = p.bits == 16 ? 0x001F : 0xFF;
    if (p.header == Header::Core) {
        Put32(header, 12);
        Put16(header, static_cast<uint32_t>(p.width));
        Put16(header, static_cast<uint32_t>(rows));
        Put16(header, 1);
        Put16(header, static_cast<uint32_t>(p.bits));
    } else {
        Put32(header, p.header == Header::V5 ? 124 : 40);
        Put32(header, static_cast<uint32_t>(p.width));
        Put32(header, static_cast<uint32_t>(p.height));
        Put16(header, 1);
        Put16(header, static_cast<uint32_t>(p.bits));
        Put32(header, p.compression);
        Put32(header, static_cast<uint32_t>(pixels.size()));
        Put32(header, 2835);
        Put32(header, 2835);
        Put32(header, static_cast<uint32_t>(p.declaredPalette));
        Put32(header, 0);
        if (p.header == Header::V5) {
            Put32(header, red);
            Put32(header, green);
            Put32(header, blue);
            Put32(header, p.bits == 32 ? 0xFF000000u : 0);  // alpha
            Put32(header, 0x73524742);                      // sRGB
            header.append(36 + 12 + 16, '\0');              // end points, gamma, intent, profile
        } else if (masks) {
            Put32(header, red);
            Put32(header, green);
            Put32(header, blue);
        }
    }
    fuzz::Bytes palette;
    for (int i = 0; i < p.palette; ++i) {
        palette.push_back(static_cast<char>(i * 5));
        palette.push_back(static_cast<char>(255 - i));
        palette.push_back(static_cast<char>(i * 3));
        if (p.header != Header::Core) palette.push_back('\0');
    }
    fuzz::Bytes file;
    const uint32_t offset = static_cast<uint32_t>(14 + header.size() + palette.size());
    file += "BM";
    Put32(file, static_cast<uint32_t>(offset + pixels.size()));
    Put32(file, 0);
    Put32(file, offset);
    return file + header + palette + pixels;
}

std::vector<fuzz::Bytes> Seeds() {
    const std::vector<Picture> pictures = {
        {16, 16, 1, BI_RGB, 2, 0},
        {17, 9, 1, BI_RGB, 1, 1},        // a palette too short
        {16, 16, 4, BI_RGB, 16, 0},
        {33, 7, 4, BI_RGB, 20, 20},      // a palette too long
        {16, 16, 8, BI_RGB, 256, 0},
        {40, 30, 8, BI_RGB, 12, 12},
        {40, -30, 8, BI_RGB, 256, 0},    // top-down
        {31, 17, 16, BI_RGB, 0, 0},
        {31, 17, 16, BI_BITFIELDS, 0, 0},
        {64, 48, 24, BI_RGB, 0, 0},
        {64, -48, 24, BI_RGB, 0, 0},
        {29, 13, 32, BI_RGB, 0, 0},
        {29, 13, 32, BI_BITFIELDS, 0, 0},
        {24, 20, 8, BI_RLE8, 256, 0},
        {24, 20, 4, BI_RLE4, 16, 0},
        {1, 1, 24, BI_RGB, 0, 0},        // sizes at the edges
        {1, 300, 8, BI_RGB, 4, 4},
        {300, 1, 4, BI_RGB, 16, 0},
        {257, 3, 1, BI_RGB, 2, 2},
        {12, 10, 24, BI_RGB, 0, 0, Header::Core},
        {12, 10, 8, BI_RGB, 256, 0, Header::Core},
        {20, 20, 32, BI_BITFIELDS, 0, 0, Header::V5},
        {20, -20, 24, BI_RGB, 0, 0, Header::V5},
    };
    std::vector<fuzz::Bytes> seeds;
    for (const Picture& picture : pictures) seeds.push_back(MakeBmp(picture));
    return seeds;
}

// Offsets of the header fields worth setting to edge values: the file's
// size and pixel offset, the header's size, width, height, planes, bit
// count, compression, image size and palette counts, and the first mask.
const size_t kFieldOffsets[] = {2, 10, 14, 18, 22, 26, 28, 30, 34, 46, 50, 54};
const uint32_t kFieldValues[] = {0,      1,          2,          3,          4,          8,          12,
                                 15,     16,         24,         32,         40,         64,         124,
                                 255,    256,        257,        0x7FFF,     0x8000,     0xFFFF,     0x10000,
                                 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFFFFFE, 0x00FFFFFF, 0xFF000000, 46341};

std::unique_ptr<fuzz::Mutator> mutator;

fuzz::Bytes MakeInput(fuzz::Rng& rng) {
    fuzz::Bytes data = mutator->Generate(rng);
    // Header fields set to edge values, one to three of them, most of the time.
    if (rng.Percent(70)) {
        const uint32_t count = 1 + rng.Below(3);
        for (uint32_t i = 0; i < count; ++i) {
            const size_t at = kFieldOffsets[rng.Below(sizeof kFieldOffsets / sizeof kFieldOffsets[0])];
            uint32_t value = kFieldValues[rng.Below(sizeof kFieldValues / sizeof kFieldValues[0])];
            if (rng.Percent(30)) value = rng.Below(4096);
            if (at == 26 || at == 28) {
                if (at + 1 < data.size()) {
                    data[at] = static_cast<char>(value & 0xFF);
                    data[at + 1] = static_cast<char>((value >> 8) & 0xFF);
                }
            } else {
                Set32(data, at, value);
            }
        }
    }
    return data;
}

// What a run draws into: a skinned sheet with one page holding a translucent
// slider (which asks the page, and the page the sheet, for the background).
constexpr int kSlider = 1000;

class PicturePage : public CCoolPropertyPage {
public:
    explicit PicturePage(const DLGTEMPLATE* dialog) : CCoolPropertyPage(dialog) {}
    CCoolSliderCtrl slider;

protected:
    void DoDataExchange() override { BindControl(kSlider, slider); }
};

class Stage {
public:
    Stage()
        : template_("Picture", WS_CHILD | DS_CONTROL, 0, 0, 200, 120, "MS Sans Serif"),
          page_((template_.AddControl(TRACKBAR_CLASSA, "", kSlider, WS_CHILD | WS_VISIBLE | TBS_AUTOTICKS, 10, 10,
                                      150, 20),
                 template_.Get())),
          sheet_(std::string("Fuzz picture")) {
        page_.SetTitle("Picture");
        sheet_.AddPage(&page_);
    }
    bool Create() {
        if (!sheet_.CreateModeless(nullptr, fw::PropertySheet::kDefaultStyle & ~WS_VISIBLE)) return false;
        page_.slider.SetOpacity(128);
        size_ = sheet_.WindowRect();
        return true;
    }
    // The size the sheet was made with (a picture may have resized it).
    void RestoreSize() {
        const RECT now = sheet_.WindowRect();
        if (::EqualRect(&now, &size_)) return;
        ::SetWindowPos(sheet_.Handle(), nullptr, 0, 0, size_.right - size_.left, size_.bottom - size_.top,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    CCoolPropertySheet& Sheet() { return sheet_; }
    CCoolSliderCtrl& Slider() { return page_.slider; }

private:
    fw::DialogTemplate template_;
    PicturePage page_;
    fw::Scoped<CCoolPropertySheet> sheet_;
    RECT size_{};
};

std::unique_ptr<Stage> stage;
std::string picturePath;
std::string missingPath;

void SetUp() {
    fw::Application::EnableCommonControls();
    mutator = std::make_unique<fuzz::Mutator>(Seeds(), 64 * 1024);
    picturePath = fuzz::ScratchFolder() + "\\picture.bmp";
    missingPath = fuzz::ScratchFolder() + "\\missing.bmp";
    stage = std::make_unique<Stage>();
    if (!stage->Create()) fuzz::Fail("the sheet cannot be made");
}

void TearDown() {
    stage.reset();
    mutator.reset();
    CCoolDC::OverrideForTests(false, 0);
}

bool WriteFile(const std::string& path, const fuzz::Bytes& data) {
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const BOOL ok = ::WriteFile(file, data.data(), static_cast<DWORD>(data.size()), &written, nullptr);
    ::CloseHandle(file);
    return ok && written == data.size();
}

void Run(uint64_t seed) {
    fuzz::Rng rng(seed);
    const fuzz::Bytes input = MakeInput(rng);
    if (!WriteFile(picturePath, input)) fuzz::Fail("the picture file cannot be written");
    // The system's drawing functions or the built-in ones; parking as on
    // the older systems or not.
    CCoolDC::OverrideForTests(rng.Percent(30), rng.Percent(30) ? CCoolDC::kOsWin98 : CCoolDC::kOsNT);
    CCoolPropertySheet& sheet = stage->Sheet();
    sheet.SetOpacity(static_cast<int>(rng.Below(256)));
    sheet.SetStyle(rng.Percent(60) ? (COOL_REFLECTIONS | COOL_TRANSLUCENT | COOL_AUTOSHADES)
                                   : (COOL_REFLECTIONS | COOL_AUTOSHADES));
    stage->Slider().SetStyle(rng.Percent(50) ? (COOL_REFLECTIONS | COOL_TRANSLUCENT) : COOL_REFLECTIONS);

    const bool loaded = sheet.SetBackgroundBitmap(picturePath.c_str(), rng.Percent(5));
    if (loaded != sheet.HasBackgroundPicture()) fuzz::Fail("the load's answer and the picture differ");
    // The background composed as a child asks for it, and the translucent
    // slider painted over it (it asks its page, the page asks the sheet).
    CCoolBitmap* background = nullptr;
    if (!sheet.GetBackgroundBitmap(&background)) fuzz::Fail("the sheet gives no background");
    RECT client = sheet.ClientRect();
    if (background == nullptr && client.right > 0 && client.bottom > 0) fuzz::Fail("no background was composed");
    ::RedrawWindow(stage->Slider().Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // Every so often the whole sheet, its tabs and buttons too.
    if (rng.Percent(10)) ::RedrawWindow(sheet.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    fuzz::PumpMessages();

    // No picture kept into the next input (a large one would count as
    // memory held), and the sheet back at its own size.
    if (sheet.SetBackgroundBitmap(missingPath.c_str(), false) || sheet.HasBackgroundPicture())
        fuzz::Fail("a missing file was taken for a picture");
    stage->RestoreSize();
}

}  // namespace

int main(int argc, char** argv) {
    fuzz::Target target;
    target.name = "fuzz_background_picture";
    target.setUp = SetUp;
    target.run = Run;
    target.describe = [](uint64_t seed) {
        mutator = std::make_unique<fuzz::Mutator>(Seeds(), 64 * 1024);
        fuzz::Rng rng(seed);
        return MakeInput(rng);
    };
    target.tearDown = TearDown;
    return fuzz::Main(argc, argv, target);
}
