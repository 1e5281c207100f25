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

// GetWindowRect gives screen coordinates. Mapping both corners as two POINTs puts the rectangle in
// the parent's client coordinates, which is what the layout expectations use.
RECT RectIn(HWND child, HWND parent) {
    RECT r{};
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}
// This is the outer size, frame included, not the client area.
SIZE SizeOf(HWND window) {
    RECT r{};
    ::GetWindowRect(window, &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

// A device whose destinations carry the given names, one volume each.
std::vector<sim::DeviceSpec> NamedDestinations(const std::vector<std::string>& names) {
    // Only the long names differ between destinations. Every one is a speakers line with short
    // name "Dest" and a single volume (0 to 65535, 32 steps), so the page choice can only come
    // from the name.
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
    // Each case installs a fresh device and opens it. Construct alone decides the pages, with no
    // window created.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.front());
        sim::InstallDevices(NamedDestinations(c.names));
        CMixerDevice mixer{sim::SimulatedMixerApi()};
        ASSERT_TRUE(mixer.Open("Named Mixer", 0, 0));
        Sheet sheet;
        sheet.Construct("Mixer", &mixer);
        EXPECT_EQ(sheet.PlaybackFound(), c.playback >= 0);
        EXPECT_EQ(sheet.RecordingFound(), c.recording >= 0);
        // The page count is the number of destinations found. For example, the "Monitor" case
        // expects 0 pages and the first case expects 2, with playback at page 0 and recording
        // last.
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
    // The page owns an in-memory template of 150 by 100 dialog units. The reported size comes only
    // from the constructor arguments, and 0 by 0 stands for a page with no size of its own.
    SizedPage(int width, int height)
        : tmpl_("Page", WS_CHILD | DS_SETFONT, 0, 0, 150, 100, "MS Sans Serif"), width_(width), height_(height) {
        SetTemplate(tmpl_.Get());
    }
    int GetPageWidth() override { return width_; }
    int GetPageHeight() override { return height_; }

private:
    // The template lives as long as the page, so the pointer given to SetTemplate stays valid. It
    // is declared first, so it is built before the constructor body uses it.
    fw::DialogTemplate tmpl_;
    int width_, height_;
};

// A sheet of given pages, no generic choice; a modal one reports what its
// window looked like after initialisation and ends itself.
class TestSheet : public CMixerPropertySheet {
public:
    using CMixerPropertySheet::CMixerPropertySheet;
    // The test fills this before Construct. AddPages then adds exactly these pages in order, in
    // place of the generic choice by destination name.
    std::vector<CCoolPropertyPage*> pages;
    bool AddPages() override {
        for (CCoolPropertyPage* page : pages) AddPage(page);
        return true;
    }

    // These are the parts of the sheet window's state that the tests compare, taken in one
    // snapshot.
    struct Seen {
        LONG style = 0;
        UINT defaultItem = 0;
        std::string lastItem;
        UINT lastItemId = 0;
        bool buttonsGone = false;
        SIZE size{};
    } seen;

protected:
    // Only modal sheets post this message. Because it is posted, it is handled after
    // initialisation finishes, so the snapshot shows the finished window, and EndDialog then lets
    // DoModal return.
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
    // Look reads the style, the outer size, the system menu's default item, and the last item's
    // text and id. The buttons count as gone only if none of the four listed ids finds a child.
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

// The larger page, 320 by 240, sets the tab control to 320 by 280. The sheet comes out 330 wide
// and 300 + 20 tall, the 20 being the extra height of a modeless sheet.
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

    // The modeless sheet has no dialog buttons, no minimize box, no Minimize item in its system
    // menu, and does have a big icon.
    const TestSheet::Seen seen = TestSheet::Look(sheet.Handle());
    EXPECT_TRUE(seen.buttonsGone);
    EXPECT_FALSE(seen.style & WS_MINIMIZEBOX);
    EXPECT_NE(seen.defaultItem, static_cast<UINT>(SC_MINIMIZE));
    EXPECT_NE(seen.lastItem, "Minimize");
    EXPECT_NE(sheet.Send(WM_GETICON, ICON_BIG), 0);

    // Integer halving of the centres can differ by one pixel, so the check allows a tolerance of
    // 1.
    RECT work{}, window = sheet.WindowRect();
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_NEAR((window.left + window.right) / 2, (work.left + work.right) / 2, 1);
    EXPECT_NEAR((window.top + window.bottom) / 2, (work.top + work.bottom) / 2, 1);
    sheet.Destroy();
}

TEST_F(SheetTest, PagesWithoutASizeKeepTheTemplatesSizeTwentyPixelsTaller) {
    // Two separate zero-size pages are used, one for each sheet. The plain CCoolPropertySheet
    // gives the baseline size that the mixer sheet is compared against.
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
    // Both option sets must give the same window. Only the icon ids below tell them apart.
    for (MixerSheetOptions options : {MixerSheetOptions::Program(), MixerSheetOptions::Applet()}) {
        SizedPage page(300, 200);
        TestSheet sheet(options);
        sheet.pages = {&page};
        sheet.Construct("Mixer", &mixer);
        // DoModal returns once the posted kLook has filled seen and ended the dialog.
        sheet.DoModal();
        EXPECT_TRUE(sheet.seen.style & WS_MINIMIZEBOX);
        EXPECT_EQ(sheet.seen.defaultItem, static_cast<UINT>(SC_MINIMIZE));
        EXPECT_EQ(sheet.seen.lastItemId, static_cast<UINT>(SC_MINIMIZE));
        EXPECT_EQ(sheet.seen.lastItem, fw::Resources().Text(IDS_SYSMENU_MINIMIZE));
        EXPECT_TRUE(sheet.seen.buttonsGone);
        // A 300 by 200 page gives 310 by 260 less 20. This is the same 10 pixels of extra width as
        // in the modeless case, but 20 pixels shorter instead of taller.
        EXPECT_EQ(sheet.seen.size.cx, 310);
        EXPECT_EQ(sheet.seen.size.cy, 260 - 20);
    }
    EXPECT_EQ(MixerSheetOptions::Program().iconId, 130u);
    EXPECT_EQ(MixerSheetOptions::Applet().iconId, 129u);
}

// The generic sheet on the test device, modeless.
class GenericPages : public PrivateCard {
protected:
    // Open requires both a playback and a recording page on the fixture's card, so every test
    // below can use either one.
    void Open() {
        sheet.Construct("Mixer", &mixer);
        ASSERT_TRUE(sheet.CreateModeless());
        ASSERT_NE(sheet.PlaybackPage(), nullptr);
        ASSERT_NE(sheet.RecordingPage(), nullptr);
    }
    // The sheet is destroyed before the base teardown, because it was given a pointer to the
    // fixture's mixer.
    void TearDown() override {
        sheet.Destroy();
        PrivateCard::TearDown();
    }
    // Window text longer than 63 characters is cut off.
    static std::string Text(HWND window) {
        char text[64] = {};
        ::GetWindowTextA(window, text, sizeof text);
        return text;
    }
    static bool Same(const RECT& a, const RECT& b) { return ::EqualRect(&a, &b) != FALSE; }

    Sheet sheet;
};

TEST_F(GenericPages, ThePlaybackPageHasAColumnPerShownLine) {
    Open();
    CMixerPropertyPage& page = *sheet.PlaybackPage();
    ASSERT_TRUE(page.IsWindow());
    EXPECT_EQ(page.Title(), "Master Volume");
    EXPECT_EQ(page.Text(), "Volume");
    // Master, Mono, Flat and Fine; the line named "NA" is hidden.
    EXPECT_EQ(page.ColumnCount(), 4);
    // Columns step by 45 pixels, plus 20: four columns give 200.
    EXPECT_EQ(page.GetPageWidth(), 4 * 45 + 20);
    EXPECT_EQ(page.GetPageHeight(), 280);

    ASSERT_EQ(page.Labels().size(), 4u);
    const char* names[] = {"Volume", "Mono", "Flat", "Fine"};
    for (int i = 0; i < 4; ++i) {
        HWND label = page.Labels()[i]->Handle();
        EXPECT_EQ(Text(label), names[i]);
        // Column i's label spans i * 45 + 8 to i * 45 + 45, from 10 to 30. For example, the Mono
        // label is at 53 to 90.
        EXPECT_TRUE(Same(RectIn(label, page.Handle()), RECT{i * 45 + 8, 10, i * 45 + 45, 30}));
        EXPECT_EQ(::GetWindowLongA(label, GWL_STYLE), static_cast<LONG>(CMixerPropertyPage::kLabelStyle));
    }

    // A slider per volume, as tall as the line's channels ask, with the
    // line's peak meter in its groove where it has one.
    ASSERT_EQ(page.Sliders().size(), 4u);
    // Slider ids run 1000 + column. The Mono slider ends at 190, not 212, and Flat has no meter,
    // so its main slider lacks the selection range that the others draw the meter in.
    const struct {
        RECT rect;
        int id;
        bool meter;
    } sliders[] = {{{10, 40, 45, 212}, 1000, true},
                   {{55, 40, 90, 190}, 1001, true},
                   {{100, 40, 135, 212}, 1002, false},
                   {{145, 40, 180, 212}, 1003, true}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        CMixerSliderEx& slider = *page.Sliders()[i];
        EXPECT_TRUE(Same(RectIn(slider.Handle(), page.Handle()), sliders[i].rect));
        EXPECT_EQ(slider.fw::Window::ControlId(), sliders[i].id);
        EXPECT_EQ(slider.MeterAttached(), sliders[i].meter);
        EXPECT_TRUE(::GetWindowLongA(slider.Handle(), GWL_EXSTYLE) & WS_EX_NOPARENTNOTIFY);
        ASSERT_NE(slider.MainSlider(), nullptr);
        EXPECT_EQ((::GetWindowLongA(slider.MainSlider()->Handle(), GWL_STYLE) & TBS_ENABLESELRANGE) != 0,
                  sliders[i].meter);
    }

    // Switches: the stereo line's 30 pixels lower than the mono line's. Every
    // mute is called "Mute" (the device calls the mono line's "Silence").
    ASSERT_EQ(page.Switches().size(), 3u);
    // Switch ids follow the column, 1128 + column, so both switches in the Mono column share 1129.
    // Flat and Fine have no switch.
    const struct {
        const char* text;
        RECT rect;
        int id;
    } switches[] = {{"Mute", {10, 220, 45, 240}, 1128}, {"Mute", {55, 190, 90, 210}, 1129}, {"Boost", {55, 220, 90, 240}, 1129}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        CMixerButton& button = *page.Switches()[i];
        EXPECT_EQ(button.Text(), switches[i].text);
        EXPECT_TRUE(Same(RectIn(button.Handle(), page.Handle()), switches[i].rect));
        EXPECT_EQ(button.fw::Window::ControlId(), switches[i].id);
        EXPECT_EQ(::GetWindowLongA(button.Handle(), GWL_STYLE), static_cast<LONG>(CMixerPropertyPage::kSwitchStyle));
    }
    EXPECT_TRUE(page.Multiplexers().empty());

    // The page's controls work the device.
    page.Switches()[0]->Send(BM_CLICK);
    EXPECT_EQ(Values("Master Mute"), (std::vector<LONG>{1}));

    // The sheet took the playback page's size (the larger one).
    EXPECT_EQ(SizeOf(sheet.fw::PropertySheet::TabControl()).cx, 200);
    EXPECT_EQ(SizeOf(sheet.Handle()).cx, 210);
    EXPECT_EQ(SizeOf(sheet.Handle()).cy, 280 + 60 + 20);
}

// Meters are read only while the user can see them: the recording page has
// none, so the device's meter timer runs exactly while the playback page is
// the current page of a shown, not minimized sheet.
TEST_F(GenericPages, MetersAreReadOnlyWhileTheirPageIsSeen) {
    Open();
    CMixerPropertyPage& page = *sheet.PlaybackPage();
    // This counts the sliders whose meter is currently polled. Only the three metered ones can be.
    const auto polled = [&page] {
        int count = 0;
        for (const auto& slider : page.Sliders()) count += slider->MeterPolled() ? 1 : 0;
        return count;
    };
    EXPECT_EQ(polled(), 3);
    EXPECT_NE(mixer.MeterTimer(), 0u);
    const struct {
        const char* what;
        void (*act)(Sheet&);
        bool seen;
    } steps[] = {
        {"another tab", [](Sheet& s) { s.SetActivePage(1); }, false},
        {"back", [](Sheet& s) { s.SetActivePage(0); }, true},
        {"minimized", [](Sheet& s) { ::ShowWindow(s.Handle(), SW_MINIMIZE); }, false},
        {"restored", [](Sheet& s) { ::ShowWindow(s.Handle(), SW_RESTORE); }, true},
        {"hidden", [](Sheet& s) { ::ShowWindow(s.Handle(), SW_HIDE); }, false},
        {"shown", [](Sheet& s) { ::ShowWindow(s.Handle(), SW_SHOW); }, true},
        {"hidden, then another tab", [](Sheet& s) { ::ShowWindow(s.Handle(), SW_HIDE); s.SetActivePage(1); }, false},
        {"shown on the other tab", [](Sheet& s) { ::ShowWindow(s.Handle(), SW_SHOW); }, false},
        {"and back", [](Sheet& s) { s.SetActivePage(0); }, true},
    };
    // Each step is followed by a zero-length pump so queued show and activation messages are
    // handled. The page's Seen state, the polled count and the device timer must then all agree.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.act(sheet);
        PumpFor(0);
        EXPECT_EQ(page.Seen(), step.seen);
        EXPECT_EQ(polled(), step.seen ? 3 : 0);
        EXPECT_EQ(mixer.MeterTimer() != 0, step.seen);
    }
}

TEST_F(GenericPages, TheRecordingPageHoldsTheMultiplexerInAColumnOfItsOwn) {
    Open();
    ASSERT_TRUE(sheet.SetActivePage(1));
    CMixerPropertyPage& page = *sheet.RecordingPage();
    ASSERT_TRUE(page.IsWindow());
    ASSERT_EQ(page.Multiplexers().size(), 1u);
    CMixerMuxControl& mux = *page.Multiplexers()[0];
    // The multiplexer is 70 by 170 and starts at the first column's left edge, 10, with id 1096.
    EXPECT_TRUE(Same(RectIn(mux.Handle(), page.Handle()), RECT{10, 40, 80, 210}));
    EXPECT_EQ(mux.fw::Window::ControlId(), 1096);
    // One band of 170 / 3 = 56 pixels per item, the first inset by 2.
    ASSERT_EQ(mux.ItemCount(), 3u);
    const char* items[] = {"Mic In", "Line In", "CD In"};
    for (int i = 0; i < 3; ++i) {
        HWND button = mux.ItemButton(i)->Handle();
        EXPECT_EQ(Text(button), items[i]);
        // Item i spans 2 + 56i to 54 + 56i, 66 pixels wide inside the 70. For example, item 2 runs
        // from 114 to 166.
        EXPECT_TRUE(Same(RectIn(button, mux.Handle()), RECT{2, 2 + 56 * i, 68, 54 + 56 * i}));
        // The radio buttons keep the tab stop on the checked one only.
        EXPECT_EQ(::GetWindowLongA(button, GWL_STYLE) | WS_TABSTOP, static_cast<LONG>(CMixerMuxControl::kItemStyle));
        // Item buttons take ids 1024 + index within the multiplexer, and they use the page's font.
        EXPECT_EQ(::GetDlgCtrlID(button), 1024 + i);
    }
    EXPECT_EQ(mux.ItemButton(0)->Check(), BST_CHECKED);
    EXPECT_EQ(mux.ItemButton(0)->Font(), page.Font());

    // The destination's column, the multiplexer's, then the three sources.
    EXPECT_EQ(page.ColumnCount(), 4);
    ASSERT_EQ(page.Labels().size(), 4u);
    // The second label starts at 98, two 45-pixel steps in. The page is 5 * 45 + 20 = 245 wide
    // while ColumnCount reports 4.
    EXPECT_EQ(RectIn(page.Labels()[1]->Handle(), page.Handle()).left, 2 * 45 + 8);
    EXPECT_EQ(page.GetPageWidth(), 5 * 45 + 20);

    // Clicking an item selects it alone; another program's choice shows.
    mux.ItemButton(2)->Send(BM_CLICK);
    EXPECT_EQ(Values("Recording Source"), (std::vector<LONG>{0, 0, 1}));
    ASSERT_TRUE(other.SetValues(Id("Recording Source"), std::vector<MIXERCONTROLDETAILS_BOOLEAN>{{0}, {1}, {0}}.data(),
                                3 * sizeof(MIXERCONTROLDETAILS_BOOLEAN)));
    PumpFor(30);
    EXPECT_EQ(mux.ItemButton(1)->Check(), BST_CHECKED);
    EXPECT_EQ(mux.ItemButton(2)->Check(), BST_UNCHECKED);
}

class MuxTest : public PrivateCard {};

// Three bindings give no buttons: an unreadable list, the Mix Select control and an unknown id.
// Only the first also makes Init fail and leaves no listener behind.
TEST_F(MuxTest, NoButtonsWithoutAReadableListOrForOtherControls) {
    const DWORD mux = Id("Recording Source"), multiple = Id("Mix Select");
    {
        sim::RefuseRequests(sim::Request::GetControlDetails, true);
        fw::Scoped<CMixerMuxControl> unreadable(&mixer, LineOf(mixer, mux), mux);
        ASSERT_TRUE(unreadable.Create("Mux", WS_CHILD | WS_VISIBLE, RECT{0, 0, 70, 170}, host.Handle(), 1096));
        EXPECT_FALSE(unreadable.Init());
        // The refusal is lifted before the checks, so only creation and Init ran while reads were
        // refused.
        sim::RefuseRequests(sim::Request::GetControlDetails, false);
        EXPECT_EQ(unreadable.ItemCount(), 0u);
        EXPECT_EQ(::GetWindow(unreadable.Handle(), GW_CHILD), nullptr);
        EXPECT_TRUE(mixer.ChangeListeners().Empty());
    }
    {
        fw::Scoped<CMixerMuxControl> other(&mixer, LineOf(mixer, multiple), multiple);
        ASSERT_TRUE(other.Create("Mux", WS_CHILD | WS_VISIBLE, RECT{0, 0, 70, 170}, host.Handle(), 1096));
        EXPECT_EQ(other.ItemCount(), 0u);
        EXPECT_TRUE(other.Init());
    }
    {
        fw::Scoped<CMixerMuxControl> unknown(&mixer, 0, 4711);
        ASSERT_TRUE(unknown.Create("Mux", WS_CHILD | WS_VISIBLE, RECT{0, 0, 70, 170}, host.Handle(), 1096));
        EXPECT_EQ(unknown.ItemCount(), 0u);
    }
}

// Refuses the creation of the n-th window of a class on this thread.
class RefuseNthWindow {
public:
    // The hook applies only to the current thread. Its state is static, so it counts across one
    // instance at a time.
    RefuseNthWindow(const char* className, int n) {
        className_ = className;
        left_ = n;
        hook_ = ::SetWindowsHookExA(WH_CBT, &Hook, nullptr, ::GetCurrentThreadId());
    }
    ~RefuseNthWindow() { ::UnhookWindowsHookEx(hook_); }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM w, LPARAM l) {
        if (code == HCBT_CREATEWND) {
            const auto* create = reinterpret_cast<CBT_CREATEWNDA*>(l)->lpcs;
            char name[32] = {};
            ::GetClassNameA(reinterpret_cast<HWND>(w), name, sizeof name);
            // The counter drops on every window of the class. With n = 2, the first match goes
            // from 2 to 1 and passes, the second sees 1 and returns 1, which cancels the creation,
            // and later matches never see 1 again.
            if (create != nullptr && lstrcmpiA(name, className_) == 0 && left_-- == 1) return 1;
        }
        // A null hook handle is accepted by CallNextHookEx.
        return ::CallNextHookEx(nullptr, code, w, l);
    }
    static inline const char* className_ = nullptr;
    static inline int left_ = 0;
    HHOOK hook_ = nullptr;
};

// An item button that cannot be created leaves its item without a button;
// the later buttons stay on their own items.
TEST_F(MuxTest, AButtonThatFailsKeepsTheOthersOnTheirItems) {
    const DWORD id = Id("Recording Source");
    fw::Scoped<CMixerMuxControl> mux(&mixer, LineOf(mixer, id), id);
    {
        // The second Button window created is item 1's, so only that item is left without a
        // button.
        RefuseNthWindow refuse("Button", 2);
        ASSERT_TRUE(mux.Create("Mux", WS_CHILD | WS_VISIBLE, RECT{10, 40, 80, 210}, host.Handle(), 1096));
    }
    ASSERT_EQ(mux.ItemCount(), 3u);
    EXPECT_EQ(mux.ItemButton(1), nullptr);
    ASSERT_NE(mux.ItemButton(2), nullptr);
    EXPECT_EQ(mux.ItemButton(2)->Text(), "CD In");
    mux.ItemButton(2)->Send(BM_CLICK);
    EXPECT_EQ(Values("Recording Source"), (std::vector<LONG>{0, 0, 1}));
    // With a null slot in the middle, an outside selection of item 0 still reaches buttons 0 and
    // 2.
    ASSERT_TRUE(other.SetValues(id, std::vector<MIXERCONTROLDETAILS_BOOLEAN>{{1}, {0}, {0}}.data(),
                                3 * sizeof(MIXERCONTROLDETAILS_BOOLEAN)));
    PumpFor(30);
    EXPECT_EQ(mux.ItemButton(0)->Check(), BST_CHECKED);
    EXPECT_EQ(mux.ItemButton(2)->Check(), BST_UNCHECKED);
}

class SharedCardMux : public SharedCard {};

TEST_F(SharedCardMux, FollowsTheCardToolAsAnotherProgram) {
    const DWORD id = Id("Recording Source");
    fw::Scoped<CMixerMuxControl> mux(&mixer, LineOf(mixer, id), id);
    ASSERT_TRUE(mux.Create("Mux", WS_CHILD | WS_VISIBLE, RECT{10, 40, 80, 210}, host.Handle(), 1096));
    // The shared card's multiplexer has six items. The tool's list of six values selects item 2
    // alone, and the 100 ms pump lets that outside change arrive.
    ASSERT_EQ(mux.ItemCount(), 6u);
    ASSERT_EQ(mux.ItemButton(0)->Check(), BST_CHECKED);
    const ToolRun run = RunCardTool("set \"Recording Control/Recording Source\" 0 0 1 0 0 0");
    ASSERT_EQ(run.exitCode, 0u) << run.output;
    PumpFor(100);
    EXPECT_EQ(mux.ItemButton(0)->Check(), BST_UNCHECKED);
    EXPECT_EQ(mux.ItemButton(2)->Check(), BST_CHECKED);
}

}  // namespace
}  // namespace mixtest
