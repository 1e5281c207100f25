// The program's texts for the colour setup dialog: each string id stands at
// the place of its text (English here; the German test finds the German ones).
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "pages/ColorSetupTexts.h"
#include "framework/Application.h"

namespace {

std::string TextOf(HWND window) {
    char text[128] = {};
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

TEST(ProgramColorSetupTexts, EveryTextOfTheDialogComesFromItsOwnString) {
    fw::Application::EnableCommonControls();
    const ColorSetupTexts texts = ProgramColorSetupTexts();
    for (UINT id : texts.captions) EXPECT_NE(id, 0u);
    for (UINT id : texts.presets) EXPECT_NE(id, 0u);

    fw::Scoped<CColorSetupDialog> english(nullptr, ColorSetupTexts());
    fw::Scoped<CColorSetupDialog> program(nullptr, texts);
    ASSERT_TRUE(english.CreateModeless(nullptr));
    ASSERT_TRUE(program.CreateModeless(nullptr));
    EXPECT_EQ(program.Text(), english.Text());
    for (int id = CColorSetupDialog::kSettingsGroup; id <= CColorSetupDialog::kDemoSlider; ++id) {
        if (id == CColorSetupDialog::kPresetList) continue;
        EXPECT_EQ(TextOf(program.Item(id)), TextOf(english.Item(id))) << id;
    }
    for (int id : {IDOK, IDCANCEL}) EXPECT_EQ(TextOf(program.Item(id)), TextOf(english.Item(id))) << id;
    const int count = program.PresetList().Count();
    ASSERT_EQ(count, kCoolPresetCount);
    for (int i = 0; i < count; ++i) EXPECT_EQ(program.PresetList().ItemText(i), english.PresetList().ItemText(i)) << i;
}

}  // namespace
