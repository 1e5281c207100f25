// The sheet speaks the user's language: under a German locale
// (LC_ALL=de_DE.UTF-8, as a German system gives it; ctest runs this program
// so) the tabs carry the German captions and letters.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "MainSheetRig.h"
#include "RunningPanel.h"
#include "app/ColorSetupTexts.h"
#include "sim/SimCard.h"

namespace {

std::string TabText(HWND tab, int index) {
    char text[64] = {};
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    ::SendMessageA(tab, TCM_GETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    return text;
}

using GermanLocaleTest = MainSheetTest;

TEST_F(GermanLocaleTest, TabsAndTheirLettersAreGermanOnAGermanSystem) {
    // Wine takes the user's language from the process's Unix locale.
    ASSERT_EQ(PRIMARYLANGID(::GetUserDefaultUILanguage()), LANG_GERMAN)
        << "run this program under LC_ALL=de_DE.UTF-8 (ctest does; scripts/install-deps.sh makes the locale)";
    StartCard(sim::Edition::Quintor);
    // Test pages where the product's pages are not built yet.
    ASSERT_TRUE(CreateSheet({PageSlot::kDigital, PageSlot::kEq, PageSlot::kMidi, PageSlot::kMisc}));
    HWND tab = Sheet().fw::PropertySheet::TabControl();
    const std::vector<std::string> captions = {"&Wiedergabe", "&Quellen", "&Aufnahme", "&Digital",
                                               "&EQ",         "&MIDI",    "&3D-Einstellungen", "&Sonstiges"};
    for (std::size_t i = 0; i < captions.size(); ++i) EXPECT_EQ(TabText(tab, static_cast<int>(i)), captions[i]);
    EXPECT_EQ(Sheet().MnemonicLetters(), "WQADEM3S");
    // The letters are the German ones: Alt+S is "Sonstiges", Alt+3 the 3D page.
    PressSystemCharacter('s');
    EXPECT_EQ(Sheet().ActiveIndex(), 7);
    PressSystemCharacter('3');
    EXPECT_EQ(Sheet().ActiveIndex(), 6);
}

}  // namespace

namespace {

// The program itself, started from here, inherits the German locale.
TEST(GermanProgram, BravapanelShowsGermanTabs) {
    ASSERT_EQ(PRIMARYLANGID(::GetUserDefaultUILanguage()), LANG_GERMAN);
    ASSERT_TRUE(sim::ConnectSharedCard(sim::Edition::Quintor));
    panel_test::RunningPanel panel("", "quintor");
    HWND window = panel.WaitForWindow("Quintor 5.1+");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(panel_test::TabCaptions(window),
              (std::vector<std::string>{"&Wiedergabe", "&Quellen", "&Aufnahme", "&3D-Einstellungen"}));
}

}  // namespace

namespace {

TEST(GermanProgram, TheColourSetupDialogSpeaksGerman) {
    ASSERT_EQ(PRIMARYLANGID(::GetUserDefaultUILanguage()), LANG_GERMAN);
    fw::Application::EnableCommonControls();
    fw::Scoped<CColorSetupDialog> dialog(nullptr, ProgramColorSetupTexts());
    ASSERT_TRUE(dialog.CreateModeless(nullptr));
    EXPECT_EQ(dialog.Text(), "Farbeinstellungen");
    char text[64] = {};
    ::GetWindowTextA(dialog.Item(CColorSetupDialog::kSettingsGroup), text, sizeof text);
    EXPECT_STREQ(text, "Farbeinstellungen");
    ::GetWindowTextA(dialog.Item(CColorSetupDialog::kReflectionsOff), text, sizeof text);
    EXPECT_STREQ(text, "Reflexionen aus");
    ::GetWindowTextA(dialog.Item(IDCANCEL), text, sizeof text);
    EXPECT_STREQ(text, "Abbrechen");
    EXPECT_GE(dialog.PresetList().FindStringExact("- Standard -"), 0);
    EXPECT_GE(dialog.PresetList().FindStringExact("Gl\xFChendes Metall"), 0);
}

}  // namespace
