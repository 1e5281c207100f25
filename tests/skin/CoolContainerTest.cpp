// The skinned dialog, property page and property sheet in real windows: the
// page's background continuing the sheet's, the background picture and its
// opacity, the replaced standard buttons, the scheme's way from the sheet
// into its pages and from a parent into a dialog, the pages' refresh, and
// object counts over many windows made and destroyed.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "GuiObjectCount.h"
#include "PixelCanvas.h"
#include "SkinSheetProbes.h"
#include "SkinWindowProbes.h"
#include "framework/Application.h"
#include "framework/PropertySheet.h"
#include "skin/ColorSetupDialog.h"
#include "skin/CoolStatusBarCtrl.h"

namespace {

const COLORREF kFace = RGB(40, 50, 60), kText = RGB(200, 210, 220), kCtrl = RGB(0, 60, 120);

COLORREF Blend(COLORREF over, COLORREF under, int alpha) {
    auto mix = [alpha](int a, int b) { return (a * alpha + b * (255 - alpha)) / 255; };
    return RGB(mix(GetRValue(over), GetRValue(under)), mix(GetGValue(over), GetGValue(under)),
               mix(GetBValue(over), GetBValue(under)));
}

// A 24-bpp picture file of one colour.
class PictureFile {
public:
    PictureFile(int width, int height, COLORREF colour) {
        char dir[MAX_PATH] = {};
        ::GetTempPathA(MAX_PATH, dir);
        ::GetTempFileNameA(dir, "pic", 0, path_);
        const int stride = (width * 3 + 3) & ~3;
        BITMAPFILEHEADER file{};
        BITMAPINFOHEADER info{};
        info.biSize = sizeof info;
        info.biWidth = width;
        info.biHeight = height;
        info.biPlanes = 1;
        info.biBitCount = 24;
        info.biCompression = BI_RGB;
        file.bfType = 0x4D42;
        file.bfOffBits = sizeof file + sizeof info;
        file.bfSize = file.bfOffBits + static_cast<DWORD>(stride * height);
        std::vector<BYTE> row(static_cast<std::size_t>(stride), 0);
        for (int x = 0; x < width; ++x) {
            row[static_cast<std::size_t>(x * 3)] = GetBValue(colour);
            row[static_cast<std::size_t>(x * 3 + 1)] = GetGValue(colour);
            row[static_cast<std::size_t>(x * 3 + 2)] = GetRValue(colour);
        }
        FILE* out = std::fopen(path_, "wb");
        std::fwrite(&file, sizeof file, 1, out);
        std::fwrite(&info, sizeof info, 1, out);
        for (int y = 0; y < height; ++y) std::fwrite(row.data(), row.size(), 1, out);
        std::fclose(out);
    }
    ~PictureFile() { ::DeleteFileA(path_); }
    PictureFile(const PictureFile&) = delete;
    PictureFile& operator=(const PictureFile&) = delete;
    const char* Path() const { return path_; }

private:
    char path_[MAX_PATH] = {};
};

class SkinnedContainers : public ::testing::Test {
protected:
    void SetUp() override { fw::Application::EnableCommonControls(); }
};

// The page copies the part of the sheet's background under it: along the
// whole page every pixel equals the sheet's at the same place on screen.
TEST_F(SkinnedContainers, PageBackgroundContinuesTheSheets) {
    SkinnedSheetRig rig;
    POINT light{70, 90};
    rig.sheet.SetLightPoint(&light);
    ASSERT_TRUE(rig.Create());
    CountingPage& page = rig.Page(0);
    ASSERT_TRUE(page.IsWindow());

    auto sheet = PrintClient(rig.sheet.Handle());
    auto shown = PrintClient(page.Handle());
    POINT origin{0, 0};
    ::MapWindowPoints(page.Handle(), rig.sheet.Handle(), &origin, 1);
    ASSERT_GT(origin.x, 0);
    ASSERT_GT(origin.y, 0);
    // A gradient, so that a page copied from the wrong place cannot match.
    ASSERT_GT(PixelCanvas::ChannelDistance(sheet->At(origin.x, origin.y),
                                           sheet->At(origin.x + shown->Width() - 1, origin.y + shown->Height() - 1)),
              20);
    int mismatches = 0;
    for (int y = 0; y < shown->Height(); ++y)
        for (int x = 0; x < shown->Width(); ++x)
            if (shown->At(x, y) != sheet->At(origin.x + x, origin.y + y)) ++mismatches;
    EXPECT_EQ(mismatches, 0);
    // The sheet's brightest point is its light point.
    EXPECT_EQ(sheet->At(light.x, light.y), rig.sheet.Color(clrFaceLight));
}

// A page made while the sheet sets itself up leaves the scheme to the sheet,
// which hands it to every control once at its end; a page made later (its
// tab chosen) passes it on itself. Both end with the sheet's colours.
TEST_F(SkinnedContainers, ControlsOfPagesMadeAtSetUpAndLaterCarryTheSheetsScheme) {
    SkinnedSheetRig rig;
    const COLORREF face = RGB(30, 90, 160), text = RGB(250, 200, 40);
    rig.sheet.SetColor(clrFace, face);
    rig.sheet.SetColor(clrText, text);
    ASSERT_TRUE(rig.Create());
    EXPECT_FALSE(rig.sheet.SettingUp());
    ASSERT_TRUE(rig.Page(0).IsWindow());
    ASSERT_FALSE(rig.Page(1).IsWindow());
    ASSERT_TRUE(rig.sheet.SetActivePage(1));
    ASSERT_TRUE(rig.Page(1).IsWindow());
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        for (HWND control : {rig.Page(i).slider.Handle(), rig.Page(i).button.Handle()}) {
            COLORREF got[2] = {};
            ::SendMessageA(control, WM_COOL_GETCOLOR, clrFace, reinterpret_cast<LPARAM>(&got[0]));
            ::SendMessageA(control, WM_COOL_GETCOLOR, clrText, reinterpret_cast<LPARAM>(&got[1]));
            EXPECT_EQ(got[0], face);
            EXPECT_EQ(got[1], text);
        }
    }
}

// The applet's sheet answers no background request; it still paints its own.
TEST_F(SkinnedContainers, ASheetThatAnswersNoBackgroundRequestsStillPaintsItsOwn) {
    SkinnedSheetRig rig;
    POINT light{70, 90};
    rig.sheet.SetLightPoint(&light);
    rig.sheet.SetAnswersBackgroundRequests(false);
    ASSERT_TRUE(rig.Create());
    CCoolBitmap* background = reinterpret_cast<CCoolBitmap*>(1);
    EXPECT_EQ(::SendMessageA(rig.sheet.Handle(), WM_COOL_GETBKBITMAP, 0, reinterpret_cast<LPARAM>(&background)), 0);
    EXPECT_EQ(background, nullptr);
    RECT area{};
    EXPECT_EQ(::SendMessageA(rig.sheet.Handle(), WM_COOL_GETBKRECT, 0, reinterpret_cast<LPARAM>(&area)), 0);
    EXPECT_EQ(PrintClient(rig.sheet.Handle())->At(light.x, light.y), rig.sheet.Color(clrFaceLight));
    rig.sheet.SetAnswersBackgroundRequests(true);
    EXPECT_EQ(::SendMessageA(rig.sheet.Handle(), WM_COOL_GETBKBITMAP, 0, reinterpret_cast<LPARAM>(&background)), 1);
    EXPECT_NE(background, nullptr);
}

// As start-up sets the picture up: a picture alone blends at alpha 75 over
// the face (opacity 180); an opacity of 0 or 255 draws it opaque, and so does
// a sheet that is not translucent.
TEST_F(SkinnedContainers, BackgroundPictureBlendsWithTheOpacity) {
    const COLORREF picture = RGB(250, 130, 10);
    PictureFile file(64, 48, picture);
    struct Case {
        const char* what;
        int opacity;
        bool translucent;
        COLORREF expected;
    };
    const Case cases[] = {
        {"picture, no opacity given", 180, true, Blend(picture, kFace, 75)},
        {"opacity 0", 0, true, picture},
        {"opacity 255", 255, true, picture},
        {"not translucent", 180, false, picture},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SkinnedSheetRig rig;
        rig.sheet.SetStyle(COOL_AUTOSHADES | (c.translucent ? COOL_TRANSLUCENT : 0));
        rig.sheet.SetColor(clrFace, kFace);
        ASSERT_TRUE(rig.sheet.SetBackgroundBitmap(file.Path(), false));
        rig.sheet.SetOpacity((rig.sheet.GetOpacity() & ~0xFF) | c.opacity);
        ASSERT_TRUE(rig.Create());
        auto sheet = PrintClient(rig.sheet.Handle());
        EXPECT_LE(PixelCanvas::ChannelDistance(sheet->At(5, 5), c.expected), 1);
        EXPECT_LE(PixelCanvas::ChannelDistance(sheet->At(sheet->Width() - 3, sheet->Height() - 3), c.expected), 1);
        // The page shows the same picture under it.
        auto page = PrintClient(rig.Page(0).Handle());
        EXPECT_LE(PixelCanvas::ChannelDistance(page->At(3, 3), c.expected), 1);
    }
}

TEST_F(SkinnedContainers, BackgroundPictureFailuresAndResizing) {
    SkinnedSheetRig rig;
    rig.sheet.SetStyle(COOL_AUTOSHADES);
    rig.sheet.SetColor(clrFace, kFace);
    ASSERT_TRUE(rig.Create());
    EXPECT_EQ(PrintClient(rig.sheet.Handle())->At(4, 4), kFace);

    EXPECT_FALSE(rig.sheet.SetBackgroundBitmap("C:\\no such folder\\picture.bmp", false));
    EXPECT_FALSE(rig.sheet.HasBackgroundPicture());
    EXPECT_EQ(PrintClient(rig.sheet.Handle())->At(4, 4), kFace);

    // A picture set after the first paint replaces what was composed.
    const COLORREF colour = RGB(10, 200, 90);
    PictureFile file(420, 333, colour);
    ASSERT_TRUE(rig.sheet.SetBackgroundBitmap(file.Path(), true));
    const RECT client = rig.sheet.ClientRect();
    EXPECT_EQ(client.right, 420);
    EXPECT_EQ(client.bottom, 333);
    EXPECT_EQ(PrintClient(rig.sheet.Handle())->At(4, 4), colour);
}

// The skinned buttons stand where the sheet's own stood, with their text,
// and what was disabled stays disabled.
TEST_F(SkinnedContainers, ReplacedButtonsKeepPlaceTextAndState) {
    struct Seen {
        std::string text;
        RECT rect;
        bool enabled;
        bool visible;
    };
    auto look = [](HWND sheet, int id) {
        HWND item = ::GetDlgItem(sheet, id);
        Seen seen{};
        char text[64] = {};
        ::GetWindowTextA(item, text, sizeof text);
        seen.text = text;
        ::GetWindowRect(item, &seen.rect);
        ::MapWindowPoints(nullptr, sheet, reinterpret_cast<POINT*>(&seen.rect), 2);
        seen.enabled = ::IsWindowEnabled(item) != FALSE;
        seen.visible = (::GetWindowLongA(item, GWL_STYLE) & WS_VISIBLE) != 0;
        return seen;
    };
    const int ids[] = {IDOK, IDCANCEL, fw::PropertySheet::kApplyButtonId, IDHELP};

    std::vector<Seen> plain;
    {
        fw::DialogTemplate pageTemplate = SkinnedPageTemplate("Plain");
        fw::PropertyPage page(pageTemplate.Get());
        fw::Scoped<fw::PropertySheet> sheet("Skinned sheet");
        sheet.AddPage(&page);
        ASSERT_TRUE(sheet.CreateModeless(nullptr, fw::PropertySheet::kDefaultStyle & ~WS_VISIBLE));
        for (int id : ids) plain.push_back(look(sheet.Handle(), id));
    }
    SkinnedSheetRig rig(1);
    ASSERT_TRUE(rig.Create());
    for (std::size_t i = 0; i < std::size(ids); ++i) {
        SCOPED_TRACE(plain[i].text);
        const Seen skinned = look(rig.sheet.Handle(), ids[i]);
        auto* button = rig.sheet.SkinnedButton(ids[i]);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->Handle(), rig.sheet.Item(ids[i]));
        EXPECT_EQ(skinned.text, plain[i].text);
        EXPECT_TRUE(::EqualRect(&skinned.rect, &plain[i].rect));
        EXPECT_EQ(skinned.enabled, plain[i].enabled);
        EXPECT_EQ(skinned.visible, plain[i].visible);
    }
    // The sheet's Apply starts disabled: so it stays.
    EXPECT_FALSE(::IsWindowEnabled(rig.sheet.Item(fw::PropertySheet::kApplyButtonId)));
    // No such child: nothing to replace.
    fw::Button spare;
    EXPECT_FALSE(rig.sheet.ReplaceButton(spare, 0x4444));
    EXPECT_EQ(spare.Handle(), nullptr);
}

// A dialog takes the base colours and the style of a skinned parent, and
// keeps its own default scheme under a parent that is not skinned; either
// way its controls end with the dialog's scheme.
TEST_F(SkinnedContainers, DialogTakesTheSchemeOfASkinnedParentOnly) {
    fw::DialogTemplate dialogTemplate = SkinnedDialogTemplate();
    CCoolScheme defaults;

    SkinnedSheetRig rig(1);
    rig.sheet.SetStyle(COOL_AUTOSHADES | COOL_EMBOSS);
    rig.sheet.SetColor(clrFace, kFace);
    rig.sheet.SetColor(clrText, kText);
    rig.sheet.SetColor(clrCtrl, kCtrl);
    rig.sheet.SetColor(clrMeterLow, RGB(1, 2, 3));
    rig.sheet.SetColor(clrMeterHigh, RGB(4, 5, 6));
    ASSERT_TRUE(rig.Create());
    fw::Scoped<fw::Window> plainParent;
    ASSERT_TRUE(plainParent.CreateHidden("plain parent"));

    struct Case {
        const char* what;
        HWND parent;
        const CCoolScheme& expected;
    };
    const Case cases[] = {{"skinned parent", rig.sheet.Handle(), rig.sheet},
                          {"plain parent", plainParent.Handle(), defaults},
                          {"no parent", nullptr, defaults}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fw::Scoped<SliderDialog> dialog(dialogTemplate.Get());
        ASSERT_TRUE(dialog.CreateModeless(c.parent));
        for (int slot = 0; slot < kCoolColorCount; ++slot) {
            EXPECT_EQ(dialog.Color(slot), c.expected.Color(slot)) << "slot " << slot;
            EXPECT_EQ(dialog.slider.Color(slot), c.expected.Color(slot)) << "slot " << slot;
        }
        EXPECT_EQ(dialog.Style(), c.expected.Style());
        EXPECT_EQ(dialog.slider.Style(), c.expected.Style());
    }
}

TEST_F(SkinnedContainers, DialogBackgroundIsTheFaceOrItsReflection) {
    fw::DialogTemplate dialogTemplate = SkinnedDialogTemplate();
    fw::Scoped<SliderDialog> dialog(dialogTemplate.Get());
    ASSERT_TRUE(dialog.CreateModeless(nullptr));
    ::SendMessageA(dialog.Handle(), WM_COOL_SETCOLOR, clrFace, kFace);
    ::SendMessageA(dialog.Handle(), WM_COOL_SETSTYLE, 0, COOL_AUTOSHADES);
    auto flat = PrintClient(dialog.Handle());
    EXPECT_EQ(flat->At(0, 0), kFace);
    EXPECT_EQ(flat->At(flat->Width() - 1, flat->Height() - 1), kFace);

    POINT light{30, 20};
    ::SendMessageA(dialog.Handle(), WM_COOL_SETLIGHT, 0, reinterpret_cast<LPARAM>(&light));
    ::SendMessageA(dialog.Handle(), WM_COOL_SETSTYLE, 0, COOL_AUTOSHADES | COOL_REFLECTIONS);
    auto lit = PrintClient(dialog.Handle());
    EXPECT_EQ(lit->At(30, 20), dialog.Color(clrFaceLight));
    EXPECT_LE(PixelCanvas::ChannelDistance(lit->At(lit->Width() - 1, lit->Height() - 1), dialog.Color(clrFaceShadow)),
              PixelCanvas::ChannelDistance(lit->At(30, 20), dialog.Color(clrFaceShadow)) / 2);
    // The controls copy the dialog's background from its cache.
    CCoolBitmap* background = nullptr;
    ASSERT_TRUE(dialog.GetBackgroundBitmap(&background));
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->GetWidth(), lit->Width());
}

// The sheet passes colours, style and light on: pages get the light point
// through the screen and pass the scheme to their controls; every other child
// gets it as from any container.
TEST_F(SkinnedContainers, SheetPassesItsSchemeIntoItsPages) {
    SkinnedSheetRig rig(3);
    ASSERT_TRUE(rig.Create());
    HWND sheet = rig.sheet.Handle();
    CountingPage& page = rig.Page(0);
    ::SendMessageA(sheet, WM_COOL_SETCOLOR, clrFace, kFace);
    ::SendMessageA(sheet, WM_COOL_SETCOLOR, clrCtrl, kCtrl);
    POINT light{123, 45};
    ::SendMessageA(sheet, WM_COOL_SETLIGHT, 0, reinterpret_cast<LPARAM>(&light));
    ::SendMessageA(sheet, WM_COOL_SETSTYLE, 0, COOL_AUTOSHADES | COOL_EMBOSS);

    POINT expected = light;
    ::ClientToScreen(sheet, &expected);
    ::ScreenToClient(page.Handle(), &expected);
    EXPECT_EQ(page.LightPoint().x, expected.x);
    EXPECT_EQ(page.LightPoint().y, expected.y);
    for (int slot = 0; slot < kCoolColorCount; ++slot) {
        EXPECT_EQ(page.Color(slot), rig.sheet.Color(slot)) << "slot " << slot;
        EXPECT_EQ(page.slider.Color(slot), rig.sheet.Color(slot)) << "slot " << slot;
        // A page not made yet has the colours for when it is.
        EXPECT_EQ(rig.Page(2).Color(slot), rig.sheet.Color(slot)) << "slot " << slot;
    }
    EXPECT_EQ(page.Style(), COOL_AUTOSHADES | COOL_EMBOSS);
    EXPECT_EQ(page.slider.Style(), COOL_AUTOSHADES | COOL_EMBOSS);
    EXPECT_EQ(rig.Page(2).Style(), COOL_AUTOSHADES | COOL_EMBOSS);
    // The page's control is lit from the page's point, in proportion.
    RECT area{};
    ::GetWindowRect(page.slider.Handle(), &area);
    ::MapWindowPoints(nullptr, page.Handle(), reinterpret_cast<POINT*>(&area), 2);
    RECT client = page.ClientRect();
    POINT sliderLight = ChildLightPoint(area, client.right, client.bottom, page.LightPoint());
    EXPECT_EQ(page.slider.LightPoint().x, sliderLight.x);
    EXPECT_EQ(page.slider.LightPoint().y, sliderLight.y);

    // A page made later starts from the sheet's scheme too.
    ASSERT_TRUE(rig.sheet.SetActivePage(1));
    CountingPage& later = rig.Page(1);
    ASSERT_TRUE(later.IsWindow());
    POINT laterLight = light;
    ::ClientToScreen(sheet, &laterLight);
    ::ScreenToClient(later.Handle(), &laterLight);
    EXPECT_EQ(later.LightPoint().x, laterLight.x);
    EXPECT_EQ(later.LightPoint().y, laterLight.y);
    EXPECT_EQ(later.slider.Color(clrCtrlLight), rig.sheet.Color(clrCtrlLight));
    EXPECT_EQ(later.slider.Style(), COOL_AUTOSHADES | COOL_EMBOSS);

    // The sheet's own children: the tab control and the buttons, lit in proportion.
    EXPECT_EQ(rig.sheet.Tab().Color(clrFace), kFace);
    EXPECT_EQ(rig.sheet.Tab().Style(), COOL_AUTOSHADES | COOL_EMBOSS);
    CCoolButton* ok = rig.sheet.SkinnedButton(IDOK);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->Color(clrCtrlBright), rig.sheet.Color(clrCtrlBright));
    ::GetWindowRect(ok->Handle(), &area);
    ::MapWindowPoints(nullptr, sheet, reinterpret_cast<POINT*>(&area), 2);
    client = rig.sheet.ClientRect();
    POINT okLight = ChildLightPoint(area, client.right, client.bottom, light);
    EXPECT_EQ(ok->LightPoint().x, okLight.x);
    EXPECT_EQ(ok->LightPoint().y, okLight.y);
}

TEST_F(SkinnedContainers, RefreshReachesCreatedPagesOnly) {
    SkinnedSheetRig rig(3);
    ASSERT_TRUE(rig.Create());
    rig.sheet.RefreshPages();
    EXPECT_EQ(rig.Page(0).refreshed, 1);
    EXPECT_EQ(rig.Page(1).refreshed, 0);
    EXPECT_EQ(rig.Page(2).refreshed, 0);
    ASSERT_TRUE(rig.sheet.SetActivePage(2));
    rig.sheet.RefreshPages();
    EXPECT_EQ(rig.Page(0).refreshed, 2);
    EXPECT_EQ(rig.Page(1).refreshed, 0);
    EXPECT_EQ(rig.Page(2).refreshed, 1);
}

// A leave request that does not come from the sheet is refused; the sheet's
// own reaches the page's answer.
TEST_F(SkinnedContainers, PageRefusesLeaveRequestsFromStrangers) {
    SkinnedSheetRig rig(1);
    ASSERT_TRUE(rig.Create());
    HWND page = rig.Page(0).Handle();
    fw::Scoped<fw::Window> stranger;
    ASSERT_TRUE(stranger.CreateHidden("stranger"));
    PSHNOTIFY notify{};
    notify.hdr.code = static_cast<UINT>(PSN_KILLACTIVE);
    notify.hdr.hwndFrom = stranger.Handle();
    EXPECT_EQ(::SendMessageA(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notify)), 1);
    notify.hdr.hwndFrom = rig.sheet.Handle();
    notify.hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(rig.sheet.Handle()));
    EXPECT_EQ(::SendMessageA(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notify)), 0);
}

// The status text: an id's string (to its first newline), a given text, and
// the empty text; the answer is the id shown before. A hovered control's
// text shows in the sheet's status bar while the mouse is over it.
TEST_F(SkinnedContainers, SheetShowsStatusTextsInItsStatusBar) {
    SkinnedSheetRig rig(1);
    ASSERT_TRUE(rig.Create());
    HWND sheet = rig.sheet.Handle();
    fw::Scoped<CCoolStatusBarCtrl> bar;
    ASSERT_TRUE(bar.CreateControl(STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE, RECT{0, 0, 0, 0}, sheet, 0xE801));
    auto barText = [&bar] {
        char text[300] = {};
        ::GetWindowTextA(bar.Handle(), text, sizeof text);
        return std::string(text);
    };
    EXPECT_EQ(::SendMessageA(sheet, fw::kSetMessageString, 7001, 0), 0);
    EXPECT_EQ(barText(), "Move the slider");
    EXPECT_EQ(::SendMessageA(sheet, fw::kSetMessageString, 0, reinterpret_cast<LPARAM>("Balance")), 7001);
    EXPECT_EQ(barText(), "Balance");
    EXPECT_EQ(::SendMessageA(sheet, fw::kSetMessageString, 0, 0), 0);
    EXPECT_EQ(barText(), "");

    fw::Application app;
    app.SetMainWindow(sheet);
    ::SetWindowPos(sheet, nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    CCoolButton& button = rig.Page(0).button;
    button.SetStatusText("Mute the line");
    RECT area = button.WindowRect();
    ASSERT_TRUE(::SetCursorPos((area.left + area.right) / 2, (area.top + area.bottom) / 2));
    ::SendMessageA(button.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    PumpFor(250);
    EXPECT_EQ(barText(), "Mute the line");
    const RECT whole = rig.sheet.WindowRect();
    ASSERT_TRUE(::SetCursorPos(whole.right + 40, whole.bottom + 40));
    PumpFor(250);
    EXPECT_EQ(barText(), "");
    app.SetMainWindow(nullptr);
}

// Making and destroying each container a hundred times leaves no GDI object
// and no window behind.
TEST_F(SkinnedContainers, ObjectCountsStayFlatOverManyContainers) {
    fw::DialogTemplate dialogTemplate = SkinnedDialogTemplate();
    auto dialogCycle = [&] {
        fw::Scoped<SliderDialog> dialog(dialogTemplate.Get());
        ASSERT_TRUE(dialog.CreateModeless(nullptr));
        PrintClient(dialog.Handle());
        PrintClient(dialog.slider.Handle());
    };
    auto sheetCycle = [] {
        SkinnedSheetRig rig(2);
        ASSERT_TRUE(rig.Create());
        rig.sheet.SetActivePage(1);
        PrintClient(rig.sheet.Handle());
        PrintClient(rig.Page(0).Handle());
        PrintClient(rig.Page(1).slider.Handle());
    };
    auto colourDialogCycle = [] {
        fw::Scoped<CColorSetupDialog> dialog(nullptr, ColorSetupTexts());
        ASSERT_TRUE(dialog.CreateModeless(nullptr));
        PrintClient(dialog.Handle());
        PrintClient(dialog.DemoSlider().Handle());
        PrintClient(dialog.PresetList().Handle());
    };
    struct Kind {
        const char* what;
        std::function<void()> cycle;
    };
    const Kind kinds[] = {
        {"dialog", dialogCycle}, {"sheet with pages", sheetCycle}, {"colour setup dialog", colourDialogCycle}};
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.what);
        kind.cycle();  // the first one loads what stays loaded (fonts, classes)
        const int gdi = fwtest::GdiObjectCount(), windows = fwtest::ThreadWindowCount();
        for (int i = 0; i < 100; ++i) kind.cycle();
        EXPECT_EQ(fwtest::GdiObjectCount(), gdi);
        EXPECT_EQ(fwtest::ThreadWindowCount(), windows);
    }
}

}  // namespace
