// The colour setup dialog over a skinned sheet: what it shows when opened,
// the presets by their data whatever their place in the sorted list, the
// reflections, the random scheme by the second, the system's colours, the
// caption while a scheme is applied, the texts from the resources, and OK
// and Cancel of a modal run.
#include <gtest/gtest.h>

#include <windows.h>
#include <colordlg.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "SkinSheetProbes.h"
#include "SkinTestIds.h"
#include "SkinWindowProbes.h"
#include "framework/Application.h"
#include "skin/ColorSetupDialog.h"

namespace {

// Records its captions and draws the random scheme at a second the test sets.
class ProbeColorDialog : public CColorSetupDialog {
public:
    explicit ProbeColorDialog(HWND parent, const ColorSetupTexts& texts = ColorSetupTexts())
        : CColorSetupDialog(parent, texts) {}
    std::vector<std::string> captions;
    std::time_t now = 1000;

protected:
    std::time_t Now() const override { return now; }
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
        if (msg == WM_SETTEXT && l != 0) captions.emplace_back(reinterpret_cast<const char*>(l));
        return CColorSetupDialog::WindowProc(msg, w, l);
    }
};

const char* const kSortedNames[] = {"- Default -", "- Random -", "- Windows System -", "Black/White",
                                    "Green",       "Grey 1",     "Grey 2",             "Hot Metal"};

class ColorSetup : public ::testing::Test {
protected:
    void SetUp() override {
        fw::Application::EnableCommonControls();
        // The main sheet's scheme: Hot Metal's colours without reflections.
        sheet_.sheet.SetStyle(COOL_AUTOSHADES | COOL_EMBOSS);
        const CoolPreset& metal = CoolPresets()[7];
        sheet_.sheet.SetColor(clrFace, metal.face);
        sheet_.sheet.SetColor(clrText, metal.text);
        sheet_.sheet.SetColor(clrCtrl, metal.ctrl);
        sheet_.sheet.SetColor(clrMeterHigh, metal.meterHigh);
        sheet_.sheet.SetColor(clrMeterLow, metal.meterLow);
        ASSERT_TRUE(sheet_.Create());
    }

    // Chooses the list entry showing `name`, as the user does.
    static void Choose(ProbeColorDialog& dialog, const char* name) {
        const int item = dialog.PresetList().FindStringExact(name);
        ASSERT_GE(item, 0) << name;
        dialog.PresetList().SetCurSel(item);
        dialog.Send(WM_COMMAND, MAKEWPARAM(CColorSetupDialog::kPresetList, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(dialog.PresetList().Handle()));
    }
    static CColorSetupDialog::Record RecordOf(const CoolPreset& preset, DWORD style) {
        return {preset.face, preset.text, preset.ctrl, preset.meterHigh, preset.meterLow, static_cast<int>(style)};
    }

    SkinnedSheetRig sheet_{1};
};

TEST_F(ColorSetup, OpensWithTheSheetsColoursAndLaysOutItsControls) {
    fw::Scoped<ProbeColorDialog> dialog(sheet_.sheet.Handle());
    ASSERT_TRUE(dialog.CreateModeless(sheet_.sheet.Handle()));
    const CoolPreset& metal = CoolPresets()[7];
    EXPECT_EQ(dialog.WorkingRecord(), RecordOf(metal, COOL_AUTOSHADES | COOL_EMBOSS));
    const COLORREF shown[] = {metal.face, metal.text, metal.ctrl, metal.meterHigh, metal.meterLow};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(dialog.ColorButton(i).GetColorValue(), shown[i]) << "button " << i;
    EXPECT_EQ(dialog.ReflectionsToggle().Check(), BST_CHECKED);
    EXPECT_EQ(dialog.Text(), "Color Settings");

    // The demo controls carry the sheet's scheme too.
    EXPECT_EQ(dialog.DemoSlider().Color(clrCtrl), metal.ctrl);
    EXPECT_EQ(dialog.DemoSlider().Style(), COOL_AUTOSHADES | COOL_EMBOSS);
    EXPECT_EQ(dialog.DemoSlider().Pos(), 60);
    EXPECT_EQ(dialog.DemoSlider().SelEnd(), 100);

    auto placed = [&](int id) {
        RECT area{};
        ::GetWindowRect(dialog.Item(id), &area);
        ::MapWindowPoints(nullptr, dialog.Handle(), reinterpret_cast<POINT*>(&area), 2);
        return area;
    };
    struct Place {
        int id;
        RECT rect;
    };
    const Place places[] = {{CColorSetupDialog::kSettingsGroup, {10, 10, 210, 250}},
                            {CColorSetupDialog::kBackgroundColor, {20, 60, 200, 80}},
                            {CColorSetupDialog::kReflectionsOff, {20, 210, 200, 230}},
                            {CColorSetupDialog::kDemoGroup, {220, 10, 420, 170}},
                            {CColorSetupDialog::kDemoSlider, {230, 120, 410, 150}},
                            {IDCANCEL, {230, 200, 410, 220}},
                            {IDOK, {230, 230, 410, 250}}};
    for (const Place& place : places) {
        const RECT area = placed(place.id);
        EXPECT_TRUE(::EqualRect(&area, &place.rect))
            << std::hex << place.id << std::dec << ": " << area.left << "," << area.top << "," << area.right << ","
            << area.bottom;
    }
    const RECT client = dialog.ClientRect();
    EXPECT_EQ(client.right, 430);
    EXPECT_EQ(client.bottom, 260);
}

// The list sorts the names; each entry applies its own preset by its data.
TEST_F(ColorSetup, EveryPresetEntryAppliesItsOwnRecord) {
    fw::Scoped<ProbeColorDialog> dialog(sheet_.sheet.Handle());
    ASSERT_TRUE(dialog.CreateModeless(sheet_.sheet.Handle()));
    ASSERT_EQ(dialog.PresetList().Count(), 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(dialog.PresetList().ItemText(i), kSortedNames[i]);
    EXPECT_EQ(dialog.PresetList().ItemText(dialog.PresetList().CurSel()), "- Default -");

    for (int index : {0, 3, 4, 5, 6, 7}) {
        const CoolPreset& preset = CoolPresets()[index];
        SCOPED_TRACE(preset.name);
        Choose(dialog, preset.name);
        // The record hands back the dialog's whole style, the reflections the preset's.
        EXPECT_EQ(dialog.WorkingRecord(),
                  RecordOf(preset, static_cast<DWORD>((preset.style & COOL_REFLECTIONS) | COOL_EMBOSS | COOL_AUTOSHADES)));
        EXPECT_EQ(dialog.Color(clrFace), preset.face);
        EXPECT_EQ(dialog.Color(clrMeterHigh), preset.meterHigh);
        EXPECT_EQ(dialog.ColorButton(2).GetColorValue(), preset.ctrl);
        // The dialog's other style bits stay; shades are derived.
        EXPECT_EQ(dialog.Style(), (preset.style & COOL_REFLECTIONS) | COOL_EMBOSS | COOL_AUTOSHADES);
    }
}

// Black/White has no reflections, Hot Metal has them; the toggle follows,
// and so do the demo controls. The toggle itself switches them too.
TEST_F(ColorSetup, ReflectionsFollowThePresetAndTheToggle) {
    fw::Scoped<ProbeColorDialog> dialog(sheet_.sheet.Handle());
    ASSERT_TRUE(dialog.CreateModeless(sheet_.sheet.Handle()));
    struct Step {
        const char* preset;
        bool reflections;
    };
    for (const Step& step : {Step{"Hot Metal", true}, Step{"Black/White", false}, Step{"Hot Metal", true}}) {
        SCOPED_TRACE(step.preset);
        Choose(dialog, step.preset);
        EXPECT_EQ(dialog.ReflectionsToggle().Check(), step.reflections ? BST_UNCHECKED : BST_CHECKED);
        EXPECT_EQ(dialog.DemoSlider().HasStyle(COOL_REFLECTIONS), step.reflections);
    }
    dialog.ReflectionsToggle().SetCheck(BST_CHECKED);
    dialog.Send(WM_COMMAND, MAKEWPARAM(CColorSetupDialog::kReflectionsOff, BN_CLICKED),
                reinterpret_cast<LPARAM>(dialog.ReflectionsToggle().Handle()));
    EXPECT_FALSE(dialog.HasStyle(COOL_REFLECTIONS));
    EXPECT_FALSE(dialog.DemoSlider().HasStyle(COOL_REFLECTIONS));
    EXPECT_EQ(dialog.WorkingRecord()[5], static_cast<DWORD>(COOL_AUTOSHADES | COOL_EMBOSS));
}

// A translucent sheet (a background picture) without derived shades: every
// way of choosing hands back its style whole but for the reflection bit, so
// the picture stays translucent and the text embossed once the owner stores
// the record; the preset's shades are derived all the same.
TEST_F(ColorSetup, TheRecordKeepsTheSheetsStyleButTheReflections) {
    sheet_.sheet.SetStyle(COOL_TRANSLUCENT | COOL_EMBOSS);
    sheet_.sheet.PropagateScheme(sheet_.sheet.Handle());
    fw::Scoped<ProbeColorDialog> dialog(sheet_.sheet.Handle());
    ASSERT_TRUE(dialog.CreateModeless(sheet_.sheet.Handle()));
    ASSERT_EQ(dialog.WorkingRecord().style, COOL_TRANSLUCENT | COOL_EMBOSS);
    const int kept = COOL_TRANSLUCENT | COOL_EMBOSS | COOL_AUTOSHADES;
    Choose(dialog, "Green");
    EXPECT_EQ(dialog.WorkingRecord(), RecordOf(CoolPresets()[3], kept | COOL_REFLECTIONS));
    EXPECT_EQ(dialog.Color(clrFaceShadow), CCoolScheme::ScaleColor(CoolPresets()[3].face, 0.5));
    EXPECT_EQ(dialog.DemoSlider().Color(clrCtrlDark), CCoolScheme::ScaleColor(CoolPresets()[3].ctrl, 0.5));
    Choose(dialog, "Black/White");
    EXPECT_EQ(dialog.WorkingRecord(), RecordOf(CoolPresets()[5], kept));
    Choose(dialog, "- Windows System -");
    EXPECT_EQ(dialog.WorkingRecord().style, kept);
    dialog.ReflectionsToggle().SetCheck(BST_UNCHECKED);
    dialog.Send(WM_COMMAND, MAKEWPARAM(CColorSetupDialog::kReflectionsOff, BN_CLICKED),
                reinterpret_cast<LPARAM>(dialog.ReflectionsToggle().Handle()));
    EXPECT_EQ(dialog.WorkingRecord().style, kept | COOL_REFLECTIONS);
    EXPECT_EQ(dialog.Style(), kept | COOL_REFLECTIONS);
}

TEST_F(ColorSetup, RandomIsNewInEveryNewSecond) {
    fw::Scoped<ProbeColorDialog> dialog(sheet_.sheet.Handle());
    ASSERT_TRUE(dialog.CreateModeless(sheet_.sheet.Handle()));
    dialog.now = 5000;
    Choose(dialog, "- Random -");
    const auto first = dialog.WorkingRecord();
    EXPECT_EQ(first, RecordOf(MakeRandomPreset(5000), COOL_REFLECTIONS | COOL_EMBOSS | COOL_AUTOSHADES));
    Choose(dialog, "Green");
    Choose(dialog, "- Random -");
    EXPECT_EQ(dialog.WorkingRecord(), first);
    dialog.now = 5001;
    Choose(dialog, "- Random -");
    EXPECT_NE(dialog.WorkingRecord(), first);
    EXPECT_EQ(dialog.WorkingRecord(), RecordOf(MakeRandomPreset(5001), COOL_REFLECTIONS | COOL_EMBOSS | COOL_AUTOSHADES));
}

TEST_F(ColorSetup, WindowsSystemKeepsTheMeterColours) {
    fw::Scoped<ProbeColorDialog> dialog(sheet_.sheet.Handle());
    ASSERT_TRUE(dialog.CreateModeless(sheet_.sheet.Handle()));
    Choose(dialog, "Green");
    const CoolPreset& green = CoolPresets()[3];
    Choose(dialog, "- Windows System -");
    const auto& record = dialog.WorkingRecord();
    EXPECT_EQ(record[0], ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(record[1], ::GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(record[3], green.meterHigh);
    EXPECT_EQ(record[4], green.meterLow);
    EXPECT_EQ(dialog.ColorButton(0).GetColorValue(), ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(dialog.DemoSlider().Color(clrFace), ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(dialog.DemoSlider().Color(clrMeterLow), green.meterLow);
}

// The system's colour dialog, answered by a timer while it runs.
struct ColourAnswer {
    bool ok;
    COLORREF colour;
    bool ran = false;
};
ColourAnswer g_answer{true, 0};

BOOL CALLBACK FindColourDialog(HWND window, LPARAM found) {
    if (::GetDlgItem(window, COLOR_RED) == nullptr) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

void CALLBACK AnswerColourDialog(HWND, UINT, UINT_PTR, DWORD) {
    HWND dialog = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), &FindColourDialog, reinterpret_cast<LPARAM>(&dialog));
    if (dialog == nullptr) return;
    ::SetDlgItemInt(dialog, COLOR_RED, GetRValue(g_answer.colour), FALSE);
    ::SetDlgItemInt(dialog, COLOR_GREEN, GetGValue(g_answer.colour), FALSE);
    ::SetDlgItemInt(dialog, COLOR_BLUE, GetBValue(g_answer.colour), FALSE);
    g_answer.ran = true;
    ::SendMessageA(dialog, WM_COMMAND, g_answer.ok ? IDOK : IDCANCEL, 0);
}

// A colour chosen on a colour button reaches its slot of the working record,
// the dialog and the demo controls; a cancelled choice changes nothing.
TEST_F(ColorSetup, ColourButtonSetsItsSlot) {
    fw::Scoped<ProbeColorDialog> dialog(sheet_.sheet.Handle());
    ASSERT_TRUE(dialog.CreateModeless(sheet_.sheet.Handle()));
    const COLORREF before = CoolPresets()[7].meterHigh, picked = RGB(12, 34, 56);
    struct Case {
        bool ok;
        COLORREF expected;
    };
    for (const Case& c : {Case{false, before}, Case{true, picked}}) {
        SCOPED_TRACE(c.ok ? "OK" : "Cancel");
        g_answer = ColourAnswer{c.ok, picked};
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 30, &AnswerColourDialog);
        dialog.ColorButton(3).Click();  // "Peakmeter high"
        ::KillTimer(nullptr, timer);
        ASSERT_TRUE(g_answer.ran);
        EXPECT_EQ(dialog.WorkingRecord()[3], c.expected);
        EXPECT_EQ(dialog.Color(clrMeterHigh), c.expected);
        EXPECT_EQ(dialog.DemoSlider().Color(clrMeterHigh), c.expected);
        EXPECT_EQ(dialog.Color(clrMeterLow), CoolPresets()[7].meterLow);
    }
}

TEST_F(ColorSetup, CaptionShowsTheWorkWhileASchemeIsApplied) {
    fw::Scoped<ProbeColorDialog> dialog(sheet_.sheet.Handle());
    ASSERT_TRUE(dialog.CreateModeless(sheet_.sheet.Handle()));
    dialog.captions.clear();
    Choose(dialog, "Grey 2");
    EXPECT_EQ(dialog.captions,
              (std::vector<std::string>{"Working ", "Working ...", "Working ......", "Working .........",
                                        "Working ............", "Working ...............",
                                        "Working ..................", "Color Settings"}));
    EXPECT_EQ(dialog.Text(), "Color Settings");
}

// Texts from the resources where the ids are there, English where not.
TEST_F(ColorSetup, TextsComeFromTheResources) {
    ColorSetupTexts texts;
    texts.captions[0] = IDS_TEST_COLOR_CAPTION;
    texts.captions[9] = IDS_TEST_MISSING;
    texts.working = IDS_TEST_WORKING;
    fw::Scoped<ProbeColorDialog> dialog(sheet_.sheet.Handle(), texts);
    ASSERT_TRUE(dialog.CreateModeless(sheet_.sheet.Handle()));
    EXPECT_EQ(dialog.Text(), "Farbeinstellungen");
    char text[64] = {};
    ::GetWindowTextA(dialog.Item(CColorSetupDialog::kSettingsGroup), text, sizeof text);
    EXPECT_STREQ(text, "Farbeinstellungen");
    ::GetWindowTextA(dialog.Item(CColorSetupDialog::kDemoButton), text, sizeof text);
    EXPECT_STREQ(text, "Demo Button");
    dialog.captions.clear();
    Choose(dialog, "Green");
    ASSERT_FALSE(dialog.captions.empty());
    EXPECT_EQ(dialog.captions.front(), "Arbeite ");
}

// A modal run: the user picks a preset and ends with OK or Cancel. The
// sheet's scheme is the owner's to change: the dialog leaves it alone.
struct ModalScript {
    const char* preset;
    int button;
    bool ran = false;
};
ModalScript* g_script = nullptr;

// This thread's dialog only: another test program on the same desktop may
// show a colour setup dialog of its own at the same time.
BOOL CALLBACK FindSetupDialog(HWND window, LPARAM found) {
    char caption[32] = {};
    ::GetWindowTextA(window, caption, sizeof caption);
    if (std::string(caption) != "Color Settings") return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

void CALLBACK PlayScript(HWND, UINT, UINT_PTR timer, DWORD) {
    // On a busy machine the dialog may not be up yet: the timer tries again.
    HWND dialog = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), &FindSetupDialog, reinterpret_cast<LPARAM>(&dialog));
    if (dialog == nullptr || g_script == nullptr) return;
    ::KillTimer(nullptr, timer);
    HWND list = ::GetDlgItem(dialog, CColorSetupDialog::kPresetList);
    const LRESULT item = ::SendMessageA(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                        reinterpret_cast<LPARAM>(g_script->preset));
    ::SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(CColorSetupDialog::kPresetList, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(list));
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(g_script->button, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, g_script->button)));
    g_script->ran = true;
}

TEST_F(ColorSetup, ModalRunEndsWithOkOrCancel) {
    const int sheetStyle = sheet_.sheet.Style();
    const COLORREF sheetFace = sheet_.sheet.Color(clrFace);
    struct Case {
        int button;
        INT_PTR result;
    };
    for (const Case& c : {Case{IDOK, IDOK}, Case{IDCANCEL, IDCANCEL}}) {
        SCOPED_TRACE(c.button);
        ModalScript script{"Black/White", c.button};
        g_script = &script;
        ProbeColorDialog dialog(sheet_.sheet.Handle());
        ::SetTimer(nullptr, 0, 50, &PlayScript);
        EXPECT_EQ(dialog.DoModal(), c.result);
        g_script = nullptr;
        EXPECT_TRUE(script.ran);
        EXPECT_EQ(dialog.WorkingRecord(), RecordOf(CoolPresets()[5], COOL_EMBOSS | COOL_AUTOSHADES));
        EXPECT_EQ(sheet_.sheet.Style(), sheetStyle);
        EXPECT_EQ(sheet_.sheet.Color(clrFace), sheetFace);
    }
}

}  // namespace
