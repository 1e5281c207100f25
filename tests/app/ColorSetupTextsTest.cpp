// The program's texts for the colour setup dialog: each string id stands at
// the place of its text (English here; the German test finds the German ones).
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "pages/ColorSetupTexts.h"
#include "framework/Application.h"
#include "framework/ResourceChain.h"

namespace {

std::string TextOf(HWND window) {
    char text[128] = {};
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

// Each control shows the text of the string the program names for it, and
// that text is the dialog's own English one at that place: a missing, wrong
// or swapped number shows.
TEST(ProgramColorSetupTexts, EveryTextOfTheDialogComesFromItsOwnString) {
    fw::Application::EnableCommonControls();
    const ColorSetupTexts texts = ProgramColorSetupTexts();
    const fw::ResourceChain resources(::GetModuleHandleA(nullptr));
    const auto string = [&resources](UINT id) { return resources.Text(id, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)); };

    fw::Scoped<CColorSetupDialog> english(nullptr, ColorSetupTexts());
    fw::Scoped<CColorSetupDialog> program(nullptr, texts);
    ASSERT_TRUE(english.CreateModeless(nullptr));
    ASSERT_TRUE(program.CreateModeless(nullptr));
    EXPECT_EQ(program.Text(), english.Text());
    EXPECT_EQ(program.Text(), string(texts.captions[0]));
    std::size_t caption = 0;
    for (int id = CColorSetupDialog::kSettingsGroup; id <= CColorSetupDialog::kDemoSlider; ++id, ++caption) {
        if (id == CColorSetupDialog::kPresetList) continue;
        ASSERT_LT(caption, texts.captions.size());
        const std::string expected = TextOf(english.Item(id));
        ASSERT_FALSE(expected.empty()) << id;
        EXPECT_EQ(string(texts.captions[caption]), expected) << id;
        EXPECT_EQ(TextOf(program.Item(id)), expected) << id;
    }
    EXPECT_EQ(string(texts.ok), TextOf(english.Item(IDOK)));
    EXPECT_EQ(string(texts.cancel), TextOf(english.Item(IDCANCEL)));
    for (int id : {IDOK, IDCANCEL}) EXPECT_EQ(TextOf(program.Item(id)), TextOf(english.Item(id))) << id;
    const int count = program.PresetList().Count();
    ASSERT_EQ(count, kCoolPresetCount);
    for (int i = 0; i < count; ++i) {
        const std::string expected = english.PresetList().ItemText(i);
        EXPECT_EQ(program.PresetList().ItemText(i), expected) << i;
        EXPECT_FALSE(string(texts.presets[static_cast<std::size_t>(i)]).empty()) << i;
    }
}

}  // namespace
