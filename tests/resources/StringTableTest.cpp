#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cwchar>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "ProgramResources.h"
#include "framework/ResourceChain.h"
#include "framework/DialogTemplate.h"
#include "resources/AppletResource.h"

namespace {

const UINT kTabCaptions[] = {IDS_TAB_PLAYBACK, IDS_TAB_SOURCES, IDS_TAB_RECORD,   IDS_TAB_DIGITAL,
                             IDS_TAB_EQ,       IDS_TAB_MIDI,    IDS_TAB_SETTINGS, IDS_TAB_MISC};
const UINT kLineNames[] = {IDS_LINE_PHONES, IDS_LINE_FRONT, IDS_LINE_MASTER, IDS_LINE_REAR,
                           IDS_LINE_WAVE,   IDS_LINE_SYNTH, IDS_LINE_MIC,    IDS_LINE_LINE,
                           IDS_LINE_AUX,    IDS_LINE_MIX,   IDS_LINE_CD};

// The English table has no text for the Sources frame: the page keeps its
// template's text there.
bool AbsentByDesign(LANGID language, UINT id) { return language == kEnglish && id == IDS_SOURCES_FRAME; }

bool IsPlaceholder(const std::wstring& text) {
    static const std::set<std::wstring> placeholders = {L"TODO", L"TBD", L"FIXME", L"XXX", L"???", L"...", L"-"};
    std::wstring upper = text;
    for (wchar_t& c : upper) c = static_cast<wchar_t>(towupper(c));
    return placeholders.count(upper) > 0 || text.find(L"TODO") != std::wstring::npos ||
           text.find(L"FIXME") != std::wstring::npos;
}

// The printf fields of a text, in order ("%s", "%3i", ...): a caller formats
// every language with the same arguments.
std::vector<std::wstring> FormatFields(const std::wstring& text) {
    std::vector<std::wstring> fields;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'%') continue;
        std::size_t j = i + 1;
        if (j < text.size() && text[j] == L'%') {
            i = j;
            continue;
        }
        while (j < text.size() && std::wcschr(L"-+ #0123456789.hlL", text[j]) != nullptr) ++j;
        fields.push_back(text.substr(i, j + 1 - i));
        i = j;
    }
    return fields;
}

// Words of three or more letters.
int WordCount(const std::wstring& text) {
    int words = 0;
    int letters = 0;
    for (wchar_t c : text + L" ") {
        if (iswalpha(c)) {
            ++letters;
            continue;
        }
        if (letters >= 3) ++words;
        letters = 0;
    }
    return words;
}

class StringTableTest : public ::testing::TestWithParam<Language> {
protected:
    LANGID Id() const { return GetParam().id; }
};

TEST_P(StringTableTest, EveryNumberHasItsText) {
    for (const StringId& s : ProgramStringIds()) {
        std::wstring text;
        bool found = ReadString(Id(), s.id, text);
        if (AbsentByDesign(Id(), s.id)) {
            EXPECT_FALSE(found) << s.name;
            continue;
        }
        EXPECT_TRUE(found && !text.empty()) << s.name << " is missing";
        EXPECT_FALSE(IsPlaceholder(text)) << s.name << " is a placeholder";
        // The program speaks the ANSI code page: anything else becomes "?".
        EXPECT_TRUE(FitsAnsi(text)) << s.name << " has characters outside code page 1252";
    }
}

// The texts only the applet's resource library has, in every language, with
// the English one's format fields.
TEST_P(StringTableTest, TheAppletsOwnTextsAreInItsLibrary) {
    static const StringId kAppletIds[] = {
#include "AppletStringIds.inc"
    };
    HMODULE library =
        ::LoadLibraryExA(fwtest::BuildTreePath(BRAVA_RESOURCE_DLL).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(library, nullptr);
    for (const StringId& s : kAppletIds) {
        std::wstring text, english;
        EXPECT_TRUE(fw::ReadStringResource(library, s.id, Id(), text) && !text.empty()) << s.name << " is missing";
        EXPECT_TRUE(FitsAnsi(text)) << s.name << " has characters outside code page 1252";
        if (fw::ReadStringResource(library, s.id, kEnglish, english))
            EXPECT_EQ(FormatFields(text), FormatFields(english)) << s.name;
    }
    ::FreeLibrary(library);
}

TEST_P(StringTableTest, TranslationsKeepTheFormatFieldsAndLeaveNoSentenceInEnglish) {
    if (Id() == kEnglish) GTEST_SKIP() << "the reference";
    for (const StringId& s : ProgramStringIds()) {
        std::wstring english;
        if (!ReadString(kEnglish, s.id, english)) continue;
        std::wstring text = StringOf(Id(), s.id);
        EXPECT_EQ(FormatFields(text), FormatFields(english)) << s.name;
        EXPECT_FALSE(text == english && WordCount(english) >= 2) << s.name << " is still English";
    }
}

TEST_P(StringTableTest, LineNamesFitTheShortName) {
    for (UINT id : kLineNames) {
        std::string name = ToAnsi(StringOf(Id(), id));
        EXPECT_FALSE(name.empty()) << id;
        EXPECT_LE(name.size(), 11u) << id << " \"" << name << "\"";
    }
    // The boost caption becomes a control's short name too.
    EXPECT_LE(ToAnsi(StringOf(Id(), IDS_BOOST)).size(), 15u);
}

TEST_P(StringTableTest, EveryTabHasItsOwnKeyboardLetter) {
    std::map<char, int> uses;
    for (UINT id : kTabCaptions) {
        std::wstring caption = StringOf(Id(), id);
        std::size_t amp = caption.find(L'&');
        ASSERT_NE(amp, std::wstring::npos) << id;
        ASSERT_LT(amp + 1, caption.size()) << id;
        EXPECT_EQ(caption.find(L'&', amp + 1), std::wstring::npos) << id << " has two letters";
        wchar_t letter = caption[amp + 1];
        // Alt + letter reaches a tab only for A-Z and digits.
        ASSERT_TRUE(iswascii(letter) && iswalnum(letter)) << id;
        ++uses[static_cast<char>(towupper(letter))];
    }
    // English keeps its table's "&Sources" beside "3D &Settings": Alt+S reaches the first.
    if (Id() == kEnglish) return;
    for (const auto& [letter, count] : uses) EXPECT_EQ(count, 1) << "Alt+" << letter;
}

// Rows of tabs in a tab control of the sheet's font, as wide as the widest
// page (280 dialog units). The English captions already take two rows there;
// a translation must not take more, or the sheet would grow.
int TabRows(LANGID language) {
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);
    fw::DialogTemplate layout("Tabs", WS_POPUP | WS_CAPTION, 0, 0, 290, 40, "MS Sans Serif", 8);
    layout.AddControl(WC_TABCONTROLA, "", 100, WS_CHILD | WS_VISIBLE | TCS_MULTILINE, 0, 0, 280, 14);
    HWND dialog = CreateDialogIndirectParamA(
        GetModuleHandleA(nullptr), layout.Get(), nullptr,
        [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
    if (dialog == nullptr) return -1;
    HWND tabs = GetDlgItem(dialog, 100);
    for (UINT id : kTabCaptions) {
        std::string caption = ToAnsi(StringOf(language, id));
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = &caption[0];
        SendMessageA(tabs, TCM_INSERTITEMA, SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0),
                     reinterpret_cast<LPARAM>(&item));
    }
    int rows = SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0) == 8
                   ? static_cast<int>(SendMessageA(tabs, TCM_GETROWCOUNT, 0, 0))
                   : -1;
    DestroyWindow(dialog);
    return rows;
}

TEST_P(StringTableTest, TabsTakeNoMoreRowsThanInEnglish) {
    int english = TabRows(kEnglish);
    ASSERT_GT(english, 0);
    EXPECT_LE(TabRows(Id()), english);
}

// The narrowest captioned controls of the pages' templates, width in dialog
// units, and the pixels the control keeps free on its two sides. A translation
// may be as wide as the control's text area or as the English text, whichever
// is more. The mute switches count 24 units as in the mixer columns: the
// Digital page's 21 is too narrow even for "Mute".
TEST_P(StringTableTest, NarrowCaptionsFitLikeTheEnglishOnes) {
    struct Narrow {
        UINT id;
        int width;
        int margins;
    };
    const Narrow narrow[] = {
        {IDS_DIGITAL_IN_MUTE, 24, 8}, {IDS_MUTE, 24, 8},       {IDS_BOOST, 24, 8},     {IDS_DELETE, 35, 8},
        {IDS_RESTORE, 39, 8},         {IDS_SAVE, 39, 8},       {IDS_ADD, 50, 8},       {IDS_BROWSE, 52, 8},
        {IDS_MISC_LOAD, 53, 8},       {IDS_MISC_SAVE, 53, 8},  {IDS_NO_INPUT, 61, 4},  {IDS_AEC_ALWAYS, 38, 19}, {IDS_AEC_NEVER, 38, 19},
    };
    HDC dc = CreateCompatibleDC(nullptr);
    LOGFONTA face = {};
    face.lfHeight = -MulDiv(8, GetDeviceCaps(dc, LOGPIXELSY), 72);
    lstrcpyA(face.lfFaceName, "MS Sans Serif");
    HFONT font = CreateFontIndirectA(&face);
    HGDIOBJ old = SelectObject(dc, font);
    auto width = [dc](const std::string& text) {
        SIZE size = {};
        GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
        return size.cx;
    };
    // Dialog units as the dialog manager counts them.
    LONG baseX = (width("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 + 1) / 2;
    for (const Narrow& n : narrow) {
        LONG room = MulDiv(n.width, baseX, 4) - n.margins;
        LONG english = width(ToAnsi(StringOf(kEnglish, n.id)));
        std::string text = ToAnsi(StringOf(Id(), n.id));
        EXPECT_LE(width(text), std::max(room, english)) << n.id << " \"" << text << "\"";
    }
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
}

// A file dialog filter: description and pattern pairs ending in two bars. The
// patterns choose the files and must not be translated.
TEST_P(StringTableTest, FileFiltersKeepTheirPatterns) {
    auto parts = [](const std::wstring& filter) {
        std::vector<std::wstring> result;
        std::size_t start = 0;
        for (std::size_t bar = filter.find(L'|'); bar != std::wstring::npos; bar = filter.find(L'|', start)) {
            result.push_back(filter.substr(start, bar - start));
            start = bar + 1;
        }
        return result;
    };
    for (UINT id : {IDS_SAMPLE_SET_FILTER, IDS_PRESET_FILTER, IDS_EQ_FILE_FILTER}) {
        std::wstring filter = StringOf(Id(), id);
        ASSERT_GE(filter.size(), 2u) << id;
        EXPECT_EQ(filter.substr(filter.size() - 2), L"||") << id;
        // "description|pattern||" gives description, pattern and the empty end.
        std::vector<std::wstring> mine = parts(filter);
        std::vector<std::wstring> english = parts(StringOf(kEnglish, id));
        ASSERT_EQ(mine.size(), english.size()) << id;
        ASSERT_EQ(mine.size() % 2, 1u) << id;
        for (std::size_t i = 0; i + 1 < mine.size(); i += 2) {
            EXPECT_FALSE(mine[i].empty()) << id;
            EXPECT_EQ(mine[i + 1], english[i + 1]) << id;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, StringTableTest, ::testing::ValuesIn(ProgramLanguages()),
                         [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.name); });

// The thread's locale picks the table that LoadString reads, as the system's
// user interface language does for the program.
class ThreadLanguageTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = GetThreadLocale(); }
    void TearDown() override { SetThreadLocale(saved_); }

    static std::string Load(UINT id) {
        char text[256] = {};
        int length = LoadStringA(GetModuleHandleA(nullptr), id, text, sizeof text);
        return std::string(text, length > 0 ? static_cast<std::size_t>(length) : 0);
    }

private:
    LCID saved_ = 0;
};

TEST_F(ThreadLanguageTest, GermanLocaleLoadsTheGermanTexts) {
    ASSERT_TRUE(SetThreadLocale(MAKELCID(kGerman, SORT_DEFAULT)));
    EXPECT_EQ(Load(IDS_TAB_PLAYBACK), ToAnsi(StringOf(kGerman, IDS_TAB_PLAYBACK)));
    EXPECT_EQ(Load(IDS_TAB_SETTINGS), ToAnsi(StringOf(kGerman, IDS_TAB_SETTINGS)));
    EXPECT_EQ(Load(IDS_SOURCES_FRAME), ToAnsi(StringOf(kGerman, IDS_SOURCES_FRAME)));
    EXPECT_NE(Load(IDS_TAB_PLAYBACK), "&Playback");
}

TEST_F(ThreadLanguageTest, EnglishHasNoSourcesFrameTextSoTheTemplateKeepsIts) {
    ASSERT_TRUE(SetThreadLocale(MAKELCID(kEnglish, SORT_DEFAULT)));
    EXPECT_EQ(Load(IDS_TAB_PLAYBACK), "&Playback");
    char text[64] = "template";
    EXPECT_EQ(LoadStringA(GetModuleHandleA(nullptr), IDS_SOURCES_FRAME, text, sizeof text), 0);
}

}  // namespace
