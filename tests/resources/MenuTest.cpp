/*
 * For every entry of ProgramLanguages(), menu resources of exactly that language are loaded and
 * compared with the English ones. They must have the same tree shape and command ids, non-empty
 * texts that FitsAnsi accepts, a tray menu running from Show to Exit, and a Source submenu ordered
 * by image index. Walk flattens a menu depth-first into Items, so two trees can be compared entry
 * by entry. The fixture records each loaded HMENU and destroys it in TearDown.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <tuple>
#include <vector>

#include "ProgramResources.h"
#include "resources/resource.h"

namespace {

// A menu resource of exactly one language.
HMENU LoadMenuOf(LANGID language, UINT id) {
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceExA(module, reinterpret_cast<LPCSTR>(RT_MENU), MAKEINTRESOURCEA(id), language);
    if (found == nullptr) return nullptr;
    // A missing resource yields nullptr before LoadResource is reached, which the tests report
    // with their own ASSERT.
    return LoadMenuIndirectW(LockResource(LoadResource(module, found)));
}

struct Item {
    int depth;
    UINT id;  // 0xFFFFFFFF for a popup
    std::wstring text;
};

void Walk(HMENU menu, int depth, std::vector<Item>& items) {
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[128] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
        items.push_back({depth, GetMenuItemID(menu, i), text});
        // A popup's entry is pushed before its children, so the flat order keeps the tree: a popup
        // with two commands gives depth 0, then 1, then 1.
        if (HMENU popup = GetSubMenu(menu, i)) Walk(popup, depth + 1, items);
    }
}

std::vector<Item> Items(HMENU menu) {
    std::vector<Item> items;
    Walk(menu, 0, items);
    return items;
}

class MenuTest : public ::testing::TestWithParam<Language> {
protected:
    void TearDown() override {
        // Only top-level menus are recorded, and destroying one also destroys its popups.
        for (HMENU menu : menus_) DestroyMenu(menu);
    }
    HMENU Load(UINT id, LANGID language) {
        HMENU menu = LoadMenuOf(language, id);
        if (menu != nullptr) menus_.push_back(menu);
        return menu;
    }

private:
    std::vector<HMENU> menus_;
};

TEST_P(MenuTest, MenusOfferTheEnglishCommandsWithTexts) {
    for (UINT id : {IDR_TRAY_MENU, IDR_SOURCE_MENU}) {
        HMENU menu = Load(id, GetParam().id);
        ASSERT_NE(menu, nullptr) << id;
        std::vector<Item> items = Items(menu);
        // The English menu goes through Load as well so it is freed in TearDown; if it were
        // missing, GetMenuItemCount fails with -1, Items comes back empty and the size check
        // fails.
        std::vector<Item> english = Items(Load(id, kEnglish));
        ASSERT_EQ(items.size(), english.size()) << id;
        for (std::size_t i = 0; i < items.size(); ++i) {
            // Depth and id are compared together, while texts are left out because they differ by
            // language.
            EXPECT_EQ(std::tie(items[i].depth, items[i].id), std::tie(english[i].depth, english[i].id)) << id;
            EXPECT_FALSE(items[i].text.empty()) << id << " item " << i;
            EXPECT_TRUE(FitsAnsi(items[i].text)) << id << " item " << i;
        }
    }
}

TEST_P(MenuTest, TrayMenuShowsAndEndsWithExit) {
    HMENU menu = Load(IDR_TRAY_MENU, GetParam().id);
    ASSERT_NE(menu, nullptr);
    HMENU popup = GetSubMenu(menu, 0);
    ASSERT_NE(popup, nullptr);
    int count = GetMenuItemCount(popup);
    ASSERT_GE(count, 2);
    EXPECT_EQ(GetMenuItemID(popup, 0), static_cast<UINT>(ID_TRAY_SHOW));
    EXPECT_EQ(GetMenuItemID(popup, count - 1), static_cast<UINT>(ID_TRAY_EXIT));
}

// The positioner checks entries by position and turns a command into an image
// index: entry i of "Source" must be command ID_SOURCE_2D + i for all 19 images.
TEST_P(MenuTest, SourceMenuEntryPositionIsTheImageIndex) {
    HMENU menu = Load(IDR_SOURCE_MENU, GetParam().id);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(GetSubMenu(menu, 0), nullptr);
    // The Source entries sit one level deeper, as the first popup inside the menu's first popup.
    HMENU source = GetSubMenu(GetSubMenu(menu, 0), 0);
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(GetMenuItemCount(source), 19);
    // For example, the entry at position 3 must carry ID_SOURCE_2D + 3.
    for (int i = 0; i < 19; ++i) EXPECT_EQ(GetMenuItemID(source, i), static_cast<UINT>(ID_SOURCE_2D + i)) << i;
}

INSTANTIATE_TEST_SUITE_P(Languages, MenuTest, ::testing::ValuesIn(ProgramLanguages()),
                         [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.name); });

}  // namespace
