// A user whose language is a regional variant of a table's language (German
// of Austria, Spanish of Mexico, ...) reads that table; a language the program
// has no table for reads English. Texts, menus and dialog templates alike.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "ProgramResources.h"
#include "framework/ResourceChain.h"
#include "resources/resource.h"

namespace {

struct Variant {
    LANGID asked;
    LANGID table;
    const char* name;
};

const Variant kVariants[] = {
    {MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN_AUSTRIAN), kGerman, "de-AT"},
    {MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN_SWISS), kGerman, "de-CH"},
    {MAKELANGID(LANG_SPANISH, SUBLANG_SPANISH_MEXICAN), MAKELANGID(LANG_SPANISH, SUBLANG_SPANISH_MODERN), "es-MX"},
    {MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH_CANADIAN), MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH), "fr-CA"},
    {MAKELANGID(LANG_DUTCH, SUBLANG_DUTCH_BELGIAN), MAKELANGID(LANG_DUTCH, SUBLANG_DUTCH), "nl-BE"},
    {MAKELANGID(LANG_ITALIAN, SUBLANG_ITALIAN_SWISS), MAKELANGID(LANG_ITALIAN, SUBLANG_ITALIAN), "it-CH"},
    {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_UK), kEnglish, "en-GB"},
    {MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT), kEnglish, "ru-RU"},
};

const void* ResourceOf(LANGID language, LPCSTR type, UINT id) {
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceExA(module, type, MAKEINTRESOURCEA(id), language);
    return found != nullptr ? LockResource(LoadResource(module, found)) : nullptr;
}

std::string MenuText(HMENU menu) {
    std::string all;
    HMENU popup = GetSubMenu(menu, 0);
    for (int i = 0; popup != nullptr && i < GetMenuItemCount(popup); ++i) {
        char text[128] = {};
        GetMenuStringA(popup, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        all += std::string(text) + "|";
    }
    return all;
}

class LanguageFallbackTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = GetThreadLocale(); }
    void TearDown() override { SetThreadLocale(saved_); }
    fw::ResourceChain chain{GetModuleHandleA(nullptr)};

private:
    LCID saved_ = 0;
};

TEST_F(LanguageFallbackTest, RegionalVariantsReadTheirMainLanguagesTables) {
    for (const Variant& v : kVariants) {
        SCOPED_TRACE(v.name);
        // Named language and the thread's language give the same.
        for (UINT id : {IDS_TAB_PLAYBACK, IDS_MIXER_CREATE_FAILED, IDS_ERROR_CAPTION}) {
            EXPECT_EQ(chain.Text(id, v.asked), ToAnsi(StringOf(v.table, id))) << id;
        }
        EXPECT_EQ(chain.Dialog(IDD_PAGE_PLAYBACK_NINE, v.asked).dialog,
                  ResourceOf(v.table, reinterpret_cast<LPCSTR>(RT_DIALOG), IDD_PAGE_PLAYBACK_NINE));

        ASSERT_TRUE(SetThreadLocale(MAKELCID(v.asked, SORT_DEFAULT)));
        EXPECT_EQ(chain.Text(IDS_TAB_PLAYBACK), ToAnsi(StringOf(v.table, IDS_TAB_PLAYBACK)));
        EXPECT_EQ(chain.Dialog(IDD_PAGE_RECORD_SIX).dialog,
                  ResourceOf(v.table, reinterpret_cast<LPCSTR>(RT_DIALOG), IDD_PAGE_RECORD_SIX));
        fw::Menu menu = chain.MenuResource(IDR_TRAY_MENU);
        ASSERT_TRUE(menu);
        HMENU expected = LoadMenuIndirectA(ResourceOf(v.table, reinterpret_cast<LPCSTR>(RT_MENU), IDR_TRAY_MENU));
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(MenuText(menu.Get()), MenuText(expected));
        EXPECT_NE(MenuText(menu.Get()), "||");
        DestroyMenu(expected);
    }
}

// Where the user's table lacks a text, English stands in; where English has
// none either, the text is missing (the page keeps its template's own).
TEST_F(LanguageFallbackTest, AMissingTextFallsBackToEnglishButNoFurther) {
    std::wstring text;
    ASSERT_FALSE(ReadString(kEnglish, IDS_SOURCES_FRAME, text));
    EXPECT_EQ(chain.Text(IDS_SOURCES_FRAME, kEnglish), "");
    EXPECT_EQ(chain.Text(IDS_SOURCES_FRAME, MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT)), "");
    EXPECT_EQ(chain.Text(IDS_SOURCES_FRAME, MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN_SWISS)),
              ToAnsi(StringOf(kGerman, IDS_SOURCES_FRAME)));
}

}  // namespace
