// The main sheet's keyboard rules: page keys, the hot keys inside the window
// and the tab letters, with the program's own tab captions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SheetKeys.h"
#include "framework/ResourceChain.h"
#include "resources/resource.h"

namespace {

constexpr LANGID kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
constexpr LANGID kGerman = MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN);

// Each letter found anywhere in held sets its flag; order and repeats do not matter, and other
// characters are ignored. For example, "CAG" sets ctrl, alt and rightAlt.
HeldKeys Keys(const std::string& held) {
    HeldKeys keys;
    keys.alt = held.find('A') != std::string::npos;
    keys.ctrl = held.find('C') != std::string::npos;
    keys.shift = held.find('S') != std::string::npos;
    keys.leftWindows = held.find('L') != std::string::npos;
    keys.rightWindows = held.find('R') != std::string::npos;
    keys.applications = held.find('M') != std::string::npos;
    keys.rightAlt = held.find('G') != std::string::npos;
    keys.editFocused = held.find('E') != std::string::npos;
    return keys;
}

struct KeyCase {
    const char* what;
    UINT key;
    // pages is the page count given to KeyDownActionFor, and registered says whether the hot keys
    // are held globally.
    const char* held;  // A Alt, C Ctrl, S Shift, L/R Windows, M application key, G AltGr, E focus in an edit
    int pages;
    bool registered;
    KeyDownAction::Kind kind;
    int value;
};

// F5 to F12 select page indexes 0 to 7, but only below the page count and only without Shift. Hot
// keys act here only while they are not registered globally and no Windows key, application key,
// AltGr or edit focus is involved.
TEST(SheetKeys, KeyDownsSelectPagesOrRunHotKeysOrGoOn) {
    using K = KeyDownAction;
    const KeyCase cases[] = {
        {"F5: first page", VK_F5, "", 8, false, K::kSelectPage, 0},
        {"F6: second page", VK_F6, "", 8, false, K::kSelectPage, 1},
        {"F12: eighth of 8 pages", VK_F12, "", 8, false, K::kSelectPage, 7},
        {"F12 with 7 pages: beyond the count", VK_F12, "", 7, false, K::kPassOn, 0},
        {"F13 with 8 pages", VK_F13, "", 8, false, K::kPassOn, 0},
        {"F4", VK_F4, "", 8, false, K::kPassOn, 0},
        {"F5 while hot keys are global", VK_F5, "", 8, true, K::kSelectPage, 0},
        {"Shift+F5 is no page key", VK_F5, "S", 8, false, K::kPassOn, 0},
        {"Ctrl+Space", VK_SPACE, "C", 8, false, K::kHotKey, 0},
        {"Ctrl+Space while global", VK_SPACE, "C", 8, true, K::kPassOn, 0},
        {"Ctrl+Space with left Windows key", VK_SPACE, "CL", 8, false, K::kPassOn, 0},
        {"Ctrl+Space with right Windows key", VK_SPACE, "CR", 8, false, K::kPassOn, 0},
        {"Ctrl+Space with application key", VK_SPACE, "CM", 8, false, K::kPassOn, 0},
        {"Ctrl+Shift+Space", VK_SPACE, "CS", 8, false, K::kHotKey, 1},
        {"Ctrl+Alt+R is id 8", 'R', "CA", 8, false, K::kHotKey, 8},
        {"Ctrl+Shift+R is id 7", 'R', "CS", 8, false, K::kHotKey, 7},
        {"Ctrl+Alt+V is id 14", 'V', "CA", 8, false, K::kHotKey, 14},
        {"Ctrl+Shift+X", 'X', "CS", 8, false, K::kHotKey, 27},
        {"Ctrl+Alt+D", 'D', "CA", 8, false, K::kHotKey, 21},
        {"Ctrl+Alt+6", '6', "CA", 8, false, K::kHotKey, 32},
        // AltGr comes as Ctrl+Alt: AltGr+E is the euro sign, AltGr+Q an @.
        {"AltGr+E types a character", 'E', "CAG", 8, false, K::kPassOn, 0},
        {"AltGr+Q types a character", 'Q', "CAG", 8, false, K::kPassOn, 0},
        {"AltGr+D", 'D', "CAG", 8, false, K::kPassOn, 0},
        {"Ctrl+Alt+D typed into an edit field", 'D', "CAE", 8, false, K::kPassOn, 0},
        {"Ctrl+S in an edit field", 'S', "CE", 8, false, K::kPassOn, 0},
        {"F5 in an edit field still selects", VK_F5, "E", 8, false, K::kSelectPage, 0},
        {"Ctrl+S", 'S', "C", 8, false, K::kHotKey, 34},
        {"Alt+S alone is the tab letter's business", 'S', "A", 8, false, K::kPassOn, 0},
        {"Ctrl+Alt+Shift+S", 'S', "CAS", 8, false, K::kPassOn, 0},
        {"Ctrl+T", 'T', "C", 8, false, K::kPassOn, 0},
        // F3 and number pad 6 have the codes of 'r' and 'f': they are not R and F.
        {"Ctrl+F3", VK_F3, "C", 8, false, K::kPassOn, 0},
        {"Ctrl+number pad 6", VK_NUMPAD6, "C", 8, false, K::kPassOn, 0},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        const KeyDownAction action = KeyDownActionFor(c.key, Keys(c.held), c.pages, c.registered);
        EXPECT_EQ(action.kind, c.kind);
        // A pass-on carries no meaningful value, so value is compared only for the other kinds.
        if (c.kind != K::kPassOn) {
            EXPECT_EQ(action.value, c.value);
        }
    }
}

// The tab captions of an edition's page set, in tab order.
std::vector<std::string> Captions(bool sixChannel, LANGID language) {
    // The texts come from this test executable's own resources, fetched in the requested language.
    fw::ResourceChain resources(::GetModuleHandleA(nullptr));
    std::vector<std::string> captions;
    for (UINT id : {IDS_TAB_PLAYBACK, IDS_TAB_SOURCES, IDS_TAB_RECORD, IDS_TAB_DIGITAL, IDS_TAB_EQ, IDS_TAB_MIDI,
                    IDS_TAB_SETTINGS, IDS_TAB_MISC}) {
        // Without six channels the Sources tab is dropped, giving seven captions instead of eight.
        if (id == IDS_TAB_SOURCES && !sixChannel) continue;
        captions.push_back(resources.Text(id, language));
    }
    return captions;
}

TEST(SheetKeys, TabLettersOfBothEditions) {
    // The letter after '&' is upper-cased, and '-' stands for a caption with no letter. From the
    // last line, "&lower" gives 'L', while a missing '&' or a trailing one gives '-'.
    EXPECT_EQ(MnemonicLetters(Captions(true, kEnglish)), "PSRDEMSI");
    EXPECT_EQ(MnemonicLetters(Captions(false, kEnglish)), "PRDEMSI");
    EXPECT_EQ(MnemonicLetters(Captions(true, kGerman)), "WQADEM3S");
    EXPECT_EQ(MnemonicLetters({"No letter", "Ends with &", "&lower"}), "--L");
}

TEST(SheetKeys, AltLetterSelectsTheFirstPageWithThatLetter) {
    const std::string quintor = MnemonicLetters(Captions(true, kEnglish));
    const std::string brava = MnemonicLetters(Captions(false, kEnglish));
    // "&Sources" comes before "3D &Settings" in the 5.1 edition.
    EXPECT_EQ(MnemonicPage('s', quintor), 1);
    EXPECT_EQ(MnemonicPage('S', quintor), 1);
    EXPECT_EQ(MnemonicPage('s', brava), 5);
    EXPECT_EQ(MnemonicPage('i', brava), 6);
    // Digits count as letters: in "WQADEM3S" the '3' sits at index 6.
    EXPECT_EQ(MnemonicPage('3', MnemonicLetters(Captions(true, kGerman))), 6);
    EXPECT_EQ(MnemonicPage('x', quintor), -1);
    // Only letters and digits: "-" marks a tab without a letter.
    EXPECT_EQ(MnemonicPage('-', "P-R"), -1);
    // '&' never appears in the letter string, so the result is -1.
    EXPECT_EQ(MnemonicPage('&', quintor), -1);
}

}  // namespace
