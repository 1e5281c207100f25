// The mixer sheet and the generic mixer page: the page choice by destination
// name, the sheet's size, buttons, system menu, icon and place, and the
// columns of the generic pages with the controls they bind.
#include <commctrl.h>

#include "ControlFixture.h"
#include "framework/DialogTemplate.h"
#include "mixer/MixerPropertyPage.h"
#include "mixer/MixerPropertySheet.h"
#include "resources/resource.h"

namespace mixtest {
namespace {

using Sheet = CMixerPropertySheet;

RECT RectIn(HWND child, HWND parent) {
    RECT r{};
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}
SIZE SizeOf(HWND window) {
    RECT r{};
    ::GetWindowRect(window, &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

// A device whose destinations carry the given names, one volume each.
std::vector<sim::DeviceSpec> NamedDestinations(const std::vector<std::string>& names) {
    sim::DeviceSpec device;
    device.name = "Named Mixer";
    for (const std::string& name : names) {
        sim::LineSpec line;
        line.componentType = MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
        line.shortName = "Dest";
        line.name = name;
        sim::ControlSpec volume;
        volume.type = MIXERCONTROL_CONTROLTYPE_VOLUME;
        volume.shortName = "Volume";
        volume.name = name + " Volume";
        volume.maximum = 65535;
        volume.steps = 32;
        line.controls = {volume};
        device.destinations.push_back(line);
    }
    return {device};
}

TEST(GenericPageChoice, DestinationsAreChosenByTheirNamesInAnyLetterCase) {
    struct Case {
        std::vector<std::string> names;
        int playback;  // -1: none
        int recording;
    };
    const Case cases[] = {
        {{"Master Volume", "Recording Control"}, 0, 1},
        {{"rEcOrDiNg", "mASTER vOLUME"}, 1, 0},
        {{"Playback", "Record Playback Mix"}, 0, 1},  // "record" is tested first
        {{"Playback", "Monitor", "Main Volume"}, 2, -1},  // a later match wins
        {{"Monitor"}, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.front());
        sim::InstallDevices(NamedDestinations(c.names));
        CMixerDevice mixer{sim::SimulatedMixerApi()};
        ASSERT_TRUE(mixer.Open("Named Mixer", 0, 0));
        Sheet sheet;
        sheet.Construct("Mixer", &mixer);
        EXPECT_EQ(sheet.PlaybackFound(), c.playback >= 0);
        EXPECT_EQ(sheet.RecordingFound(), c.recording >= 0);
        const int pages = (c.playback >= 0) + (c.recording >= 0);
        ASSERT_EQ(sheet.PageCount(), pages);
        if (c.playback >= 0) {
            EXPECT_EQ(sheet.PlaybackDestination(), c.playback);
            EXPECT_EQ(sheet.Page(0), sheet.PlaybackPage());  // playback first
            EXPECT_EQ(sheet.PlaybackPage()->Title(), c.names[c.playback]);
        }
        if (c.recording >= 0) {
            EXPECT_EQ(sheet.RecordingDestination(), c.recording);
            EXPECT_EQ(sheet.Page(pages - 1), sheet.RecordingPage());
        }
    }
}

// A skinned page from a template, reporting the size it is given.
class SizedPage : public CCoolPropertyPage {
public:
    SizedPage(int width, int height)
        : tmpl_("Page", WS_CHILD | DS_SETFONT, 0, 0, 150, 100, "MS Sans Serif"), width_(width), height_(height) {
        SetTemplate(tmpl_.Get());
    }
    int GetPageWidth() override { return width_; }
    int GetPageHeight() override { return height_; }

private:
    fw::DialogTemplate tmpl_;
    int width_, height_;
};

// A sheet of given pages, no generic choice; a modal one reports what its
// window looked like after initialisation and ends itself.
class TestSheet : public CMixerPropertySheet {
public:
    using CMixerPropertySheet::CMixerPropertySheet;
    std::vector<CCoolPropertyPage*> pages;
    bool AddPages() override {
        for (CCoolPropertyPage* page : pages) AddPage(page);
        return true;
    }

    struct Seen {
        LONG style = 0;
        UINT defaultItem = 0;
        std::string lastItem;
        UINT lastItemId = 0;
        bool buttonsGone = false;
        SIZE size{};
    } seen;

protected:
    static constexpr UINT kLook = WM_APP + 7;
    bool OnInitDialog() override {
        const bool result = CMixerPropertySheet::OnInitDialog();
        if (!IsModeless()) Post(kLook);
        return result;
    }
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
        if (msg == kLook) {
            seen = Look(Handle());
            EndDialog(IDCANCEL);
            return 0;
        }
        return CMixerPropertySheet::WindowProc(msg, w, l);
    }

public:
    static Seen Look(HWND sheet) {
        Seen s;
        s.style = ::GetWindowLongA(sheet, GWL_STYLE);
        s.size = SizeOf(sheet);
        HMENU menu = ::GetSystemMenu(sheet, FALSE);
        s.defaultItem = ::GetMenuDefaultItem(menu, FALSE, 0);
        const int count = ::GetMenuItemCount(menu);
        char text[64] = {};
        ::GetMenuStringA(menu, count - 1, text, sizeof text, MF_BYPOSITION);
        s.lastItem = text;
        s.lastItemId = ::GetMenuItemID(menu, count - 1);
        s.buttonsGone = true;
        for (int id : {IDOK, IDCANCEL, IDHELP, 0x3021}) s.buttonsGone = s.buttonsGone && ::GetDlgItem(sheet, id) == nullptr;
        return s;
    }
};

class SheetTest : public PrivateCard {};

TEST_F(SheetTest, AModelessSheetTakesItsLargestPageAndIsMadeTallerAndCentred) {
    SizedPage small(200, 150), large(320, 240);
    TestSheet sheet;
    sheet.pages = {&small, &large};
    sheet.Construct("Mixer", &mixer);
    ASSERT_TRUE(sheet.CreateModeless());
    const SIZE tab = SizeOf(sheet.fw::PropertySheet::TabControl());
    EXPECT_EQ(tab.cx, 320);
    EXPECT_EQ(tab.cy, 280);
    const SIZE size = SizeOf(sheet.Handle());
    EXPECT_EQ(size.cx, 330);
    EXPECT_EQ(size.cy, 300 + 20);

    const TestSheet::Seen seen = TestSheet::Look(sheet.Handle());
    EXPECT_TRUE(seen.buttonsGone);
    EXPECT_FALSE(seen.style & WS_MINIMIZEBOX);
    EXPECT_NE(seen.defaultItem, static_cast<UINT>(SC_MINIMIZE));
    EXPECT_NE(seen.lastItem, "Minimize");
    EXPECT_NE(sheet.Send(WM_GETICON, ICON_BIG), 0);

    RECT work{}, window = sheet.WindowRect();
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_NEAR((window.left + window.right) / 2, (work.left + work.right) / 2, 1);
    EXPECT_NEAR((window.top + window.bottom) / 2, (work.top + work.bottom) / 2, 1);
    sheet.Destroy();
}

TEST_F(SheetTest, PagesWithoutASizeKeepTheTemplatesSizeTwentyPixelsTaller) {
    SizedPage plainPage(0, 0), ownPage(0, 0);
    CCoolPropertySheet plain("Mixer");
    plain.AddPage(&plainPage);
    ASSERT_TRUE(plain.CreateModeless());
    const SIZE before = SizeOf(plain.Handle());
    plain.Destroy();

    TestSheet sheet;
    sheet.pages = {&ownPage};
    sheet.Construct("Mixer", &mixer);
    ASSERT_TRUE(sheet.CreateModeless());
    const SIZE after = SizeOf(sheet.Handle());
    EXPECT_EQ(after.cx, before.cx);
    EXPECT_EQ(after.cy, before.cy + 20);
    sheet.Destroy();
}

TEST_F(SheetTest, AModalSheetGetsTheMinimizeItemAndIsMadeShorter) {
    for (MixerSheetOptions options : {MixerSheetOptions::Program(), MixerSheetOptions::Applet()}) {
        SizedPage page(300, 200);
        TestSheet sheet(options);
        sheet.pages = {&page};
        sheet.Construct("Mixer", &mixer);
        sheet.DoModal();
        EXPECT_TRUE(sheet.seen.style & WS_MINIMIZEBOX);
        EXPECT_EQ(sheet.seen.defaultItem, static_cast<UINT>(SC_MINIMIZE));
        EXPECT_EQ(sheet.seen.lastItemId, static_cast<UINT>(SC_MINIMIZE));
        EXPECT_EQ(sheet.seen.lastItem, fw::Resources().Text(IDS_SYSMENU_MINIMIZE));
        EXPECT_TRUE(sheet.seen.buttonsGone);
        EXPECT_EQ(sheet.seen.size.cx, 310);
        EXPECT_EQ(sheet.seen.size.cy, 260 - 20);
    }
    EXPECT_EQ(MixerSheetOptions::Program().iconId, 130u);
    EXPECT_EQ(MixerSheetOptions::Applet().iconId, 129u);
}

}  // namespace
}  // namespace mixtest
