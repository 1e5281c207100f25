/*
 * Creates each framework control wrapper as a child of a plain window and checks that its methods
 * read and write the control's state. The fixture enables the common controls before making the
 * 400 by 300 parent, because the status bar, tab and trackbar classes need them. Each test's
 * control is a local Scoped object, so it is destroyed before the fixture's parent.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "framework/Application.h"
#include "framework/Button.h"
#include "framework/ComboBox.h"
#include "framework/StaticControl.h"
#include "framework/StatusBar.h"
#include "framework/TabControl.h"
#include "framework/Trackbar.h"
#include "framework/Window.h"

namespace {

class Controls : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fw::Application::EnableCommonControls());
        ASSERT_TRUE(parent.Create("controls", WS_OVERLAPPEDWINDOW, 0, nullptr, 0, 0, 400, 300));
    }
    fw::Scoped<fw::Window> parent;
};

TEST_F(Controls, StatusBarPartsAndTexts) {
    fw::Scoped<fw::StatusBar> bar;
    ASSERT_TRUE(bar.CreateControl(fw::StatusBar::kClassName, "", WS_CHILD | WS_VISIBLE, RECT{0, 0, 0, 0},
                                  parent.Handle(), fw::StatusBar::kDefaultId));
    // Checks that the bar was created with the default id, which the test expects to be 0xE801.
    EXPECT_EQ(GetDlgItem(parent.Handle(), 0xE801), bar.Handle());
    // A right edge of -1 lets the last part run to the end of the bar, and Parts reads the same
    // three edges back.
    ASSERT_TRUE(bar.SetParts({100, 200, -1}));
    EXPECT_EQ(bar.Parts(), (std::vector<int>{100, 200, -1}));
    ASSERT_TRUE(bar.SetPartText(1, "Master volume", SBT_NOBORDERS));
    EXPECT_EQ(bar.PartText(1), "Master volume");
    EXPECT_EQ(bar.PartType(1), static_cast<UINT>(SBT_NOBORDERS));
    // Part 0 was never given a text or a type, so both read back as empty and zero.
    EXPECT_EQ(bar.PartType(0), 0u);
    EXPECT_EQ(bar.PartText(0), "");
}

TEST_F(Controls, ComboBoxItems) {
    fw::Scoped<fw::ComboBox> combo;
    ASSERT_TRUE(combo.CreateControl(fw::ComboBox::kClassName, "", WS_CHILD | CBS_DROPDOWNLIST,
                                    RECT{0, 0, 100, 200}, parent.Handle(), 1));
    EXPECT_EQ(combo.AddString("Line"), 0);
    EXPECT_EQ(combo.AddString("Mic"), 1);
    // Inserting at 0 shifts Line to index 1 and Mic to index 2, so item 2 below is Mic.
    EXPECT_EQ(combo.InsertString(0, "CD"), 0);
    combo.SetItemData(2, 42);
    EXPECT_EQ(combo.Count(), 3);
    EXPECT_EQ(combo.ItemText(2), "Mic");
    EXPECT_EQ(combo.ItemData(2), 42);
    // An index past the three items gives empty text rather than failing.
    EXPECT_EQ(combo.ItemText(7), "");
    EXPECT_EQ(combo.FindStringExact("Line"), 1);
    // Nothing is selected until a selection is set.
    EXPECT_EQ(combo.CurSel(), CB_ERR);
    combo.SetCurSel(1);
    EXPECT_EQ(combo.CurSel(), 1);
    // For a drop-down list, the text is that of the selected item.
    EXPECT_EQ(combo.Text(), "Line");
    combo.ResetContent();
    EXPECT_EQ(combo.Count(), 0);
}

TEST_F(Controls, TabItemsAndHitTest) {
    fw::Scoped<fw::TabControl> tab;
    ASSERT_TRUE(tab.CreateControl(fw::TabControl::kClassName, "", WS_CHILD | WS_VISIBLE, RECT{0, 0, 300, 200},
                                  parent.Handle(), 2));
    EXPECT_EQ(tab.InsertItem(0, "&Playback"), 0);
    EXPECT_EQ(tab.InsertItem(1, "&Record"), 1);
    EXPECT_TRUE(tab.SetItemText(1, "M&isc"));
    EXPECT_EQ(tab.ItemCount(), 2);
    EXPECT_EQ(tab.ItemText(0), "&Playback");
    EXPECT_EQ(tab.ItemText(1), "M&isc");
    EXPECT_EQ(tab.ItemText(1, 3), "M&");  // room for 2 characters and the zero
    RECT second{};
    ASSERT_TRUE(tab.ItemRect(1, second));
    EXPECT_EQ(tab.HitTest(POINT{(second.left + second.right) / 2, (second.top + second.bottom) / 2}), 1);
    // The lower right corner lies in the page area below the tabs, so no item is hit.
    EXPECT_EQ(tab.HitTest(POINT{299, 199}), -1);
    tab.SetCurSel(1);
    EXPECT_EQ(tab.CurSel(), 1);
}

TEST_F(Controls, TrackbarRangeSelectionAndPosition) {
    fw::Scoped<fw::Trackbar> slider;
    ASSERT_TRUE(slider.CreateControl(fw::Trackbar::kClassName, "", WS_CHILD | TBS_VERT | TBS_ENABLESELRANGE,
                                     RECT{0, 0, 30, 150}, parent.Handle(), 3));
    slider.SetRange(0, 99);
    slider.SetPos(120);  // clamped by the control
    slider.SetSelection(10, 20);
    EXPECT_EQ(slider.RangeMin(), 0);
    EXPECT_EQ(slider.RangeMax(), 99);
    // The 120 set earlier was clamped to the top of the range.
    EXPECT_EQ(slider.Pos(), 99);
    EXPECT_EQ(slider.SelStart(), 10);
    EXPECT_EQ(slider.SelEnd(), 20);
    RECT channel = slider.ChannelRect();
    EXPECT_GT(channel.right - channel.left, 0);
}

TEST_F(Controls, ButtonCheckStyleAndStatic) {
    fw::Scoped<fw::Button> check;
    ASSERT_TRUE(check.CreateControl(fw::Button::kClassName, "Mute", WS_CHILD | BS_AUTOCHECKBOX,
                                    RECT{0, 0, 60, 20}, parent.Handle(), 4));
    EXPECT_EQ(check.ButtonStyle(), static_cast<UINT>(BS_AUTOCHECKBOX));
    check.SetCheck(BST_CHECKED);
    EXPECT_EQ(check.Check(), BST_CHECKED);
    check.Click();
    // An auto check box toggles on a click, so checked becomes unchecked.
    EXPECT_EQ(check.Check(), BST_UNCHECKED);
    check.SetButtonStyle(BS_PUSHLIKE | BS_AUTOCHECKBOX);
    // Push-like is an extra flag, so the type bits under BS_TYPEMASK are still those of a check
    // box.
    EXPECT_EQ(check.ButtonStyle() & BS_TYPEMASK, static_cast<UINT>(BS_AUTOCHECKBOX));

    fw::Scoped<fw::StaticControl> label;
    ASSERT_TRUE(label.CreateControl(fw::StaticControl::kClassName, "Master", WS_CHILD | SS_CENTER,
                                    RECT{0, 30, 60, 50}, parent.Handle(), 0xFFFF));
    EXPECT_EQ(label.Text(), "Master");
    label.SetText("Wave");
    EXPECT_EQ(label.Text(), "Wave");
}

}  // namespace
