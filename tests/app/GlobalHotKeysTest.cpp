// Registering the hot keys with the system, with keys that another program
// already holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GlobalHotKeys.h"
#include "framework/MessageBox.h"
#include "framework/ResourceChain.h"
#include "framework/Window.h"

namespace {

// Two hidden windows: the panel that registers the hot keys, and a second one that plays another
// program holding keys. Message boxes are recorded and answered with IDOK, not shown.
class GlobalHotKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(panel_.CreateHidden("Hot key test panel"));
        ASSERT_TRUE(otherProgram_.CreateHidden("Hot key test other program"));
        previous_ = fw::SetMessageBoxObserver([this](const fw::MessageBoxRequest& request) {
            boxes_.push_back(request);
            return IDOK;
        });
    }
    // Unregisters ids 0 to 39 on both windows, whatever a test left behind, so no combination
    // stays taken into the next test.
    void TearDown() override {
        for (int id = 0; id < 40; ++id) {
            ::UnregisterHotKey(panel_.Handle(), id);
            ::UnregisterHotKey(otherProgram_.Handle(), id);
        }
        fw::SetMessageBoxObserver(previous_);
    }

    // Whether another window could take the combination now.
    bool Free(UINT modifiers, UINT key) {
        // Id 39 is used only as a probe. RegisterHotKey fails while any window holds the
        // combination, and a successful probe is released at once.
        if (!::RegisterHotKey(otherProgram_.Handle(), 39, modifiers, key)) return false;
        ::UnregisterHotKey(otherProgram_.Handle(), 39);
        return true;
    }

    fw::Scoped<fw::Window> panel_;
    fw::Scoped<fw::Window> otherProgram_;
    std::vector<fw::MessageBoxRequest> boxes_;
    fw::MessageBoxObserver previous_;
};

TEST_F(GlobalHotKeysTest, AllRowsAreTakenAndGivenBack) {
    CGlobalHotKeys hotKeys;
    EXPECT_TRUE(hotKeys.Register(panel_.Handle(), true).empty());
    EXPECT_TRUE(hotKeys.Registered());
    // Each row of the table must now be held by the panel, so the probe cannot take it.
    for (int i = 0; i < kHotKeyCount; ++i) {
        const HotKeyRow& row = HotKeyTable()[i];
        EXPECT_FALSE(Free(row.modifiers, row.key)) << "hot key " << row.id;
    }
    EXPECT_TRUE(hotKeys.Register(panel_.Handle(), false).empty());
    EXPECT_FALSE(hotKeys.Registered());
    // After giving the keys back, sample combinations are free again, and no box was shown either
    // way.
    EXPECT_TRUE(Free(MOD_CONTROL, VK_SPACE));
    EXPECT_TRUE(Free(MOD_CONTROL, 'S'));
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(GlobalHotKeysTest, KeysHeldElsewhereAreNamedInOneWarningAndTheOthersStillWork) {
    // Ctrl+Alt+D and Ctrl+S are taken first, so the panel cannot get them.
    ASSERT_TRUE(::RegisterHotKey(otherProgram_.Handle(), 1, MOD_CONTROL | MOD_ALT, 'D'));
    ASSERT_TRUE(::RegisterHotKey(otherProgram_.Handle(), 2, MOD_CONTROL, 'S'));

    CGlobalHotKeys hotKeys;
    const std::vector<HotKeyRow> failed = hotKeys.Register(panel_.Handle(), true);
    // The failed rows come back in the order of the box's text, Ctrl+Alt+D and then Ctrl+S, as
    // rows 21 and 34.
    ASSERT_EQ(failed.size(), 2u);
    EXPECT_EQ(failed[0].id, 21);
    EXPECT_EQ(failed[1].id, 34);
    // The flag is set all the same: the in-window fallback is off.
    EXPECT_TRUE(hotKeys.Registered());
    // The keys that were free were still registered.
    EXPECT_FALSE(Free(MOD_CONTROL, VK_SPACE));
    EXPECT_FALSE(Free(MOD_CONTROL | MOD_SHIFT, 'X'));

    // One box names both failures, is owned by the panel, and has only an OK button.
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].owner, panel_.Handle());
    EXPECT_EQ(boxes_[0].type, static_cast<UINT>(MB_OK));
    // A caption of its own: a running-copy search by the window's title must not find the box.
    EXPECT_EQ(boxes_[0].caption, "Hot key test panel Control Panel");
    EXPECT_EQ(boxes_[0].text,
              "Warning: not all hotkeys could be set!\n\nKey combinations concerned: Ctrl+Alt+D, Ctrl+S");

    // Giving back: the two it never had cannot be unregistered.
    boxes_.clear();
    // Giving back reports the same two rows as failures, because the panel never held them.
    EXPECT_EQ(hotKeys.Register(panel_.Handle(), false).size(), 2u);
    EXPECT_FALSE(hotKeys.Registered());
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text,
              "Warning: not all hotkeys could be unregisterd!\n\nKey combinations concerned: Ctrl+Alt+D, Ctrl+S");
    EXPECT_TRUE(Free(MOD_CONTROL, VK_SPACE));
}

// A null window registers nothing, leaves the flag clear and shows no box.
TEST_F(GlobalHotKeysTest, WithoutAWindowNothingHappens) {
    CGlobalHotKeys hotKeys;
    EXPECT_TRUE(hotKeys.Register(nullptr, true).empty());
    EXPECT_FALSE(hotKeys.Registered());
    EXPECT_TRUE(Free(MOD_CONTROL, VK_SPACE));
    EXPECT_TRUE(boxes_.empty());
}

// Names are put together from the modifier and key texts in the resources; row 33, for example,
// has no Shift or Alt.
TEST(HotKeyNames, ModifiersAndKeysInTheUsersLanguage) {
    fw::ResourceChain resources(::GetModuleHandleA(nullptr));
    EXPECT_EQ(HotKeyName(*FindHotKeyRow(1), resources), "Ctrl+Shift+Space");
    EXPECT_EQ(HotKeyName(*FindHotKeyRow(2), resources), "Ctrl+Alt+Space");
    EXPECT_EQ(HotKeyName(*FindHotKeyRow(29), resources), "Ctrl+Alt+0");
    EXPECT_EQ(HotKeyName(*FindHotKeyRow(33), resources), "Ctrl+O");
}

}  // namespace
