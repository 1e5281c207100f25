// The mixer pages' dialog templates as the dialog manager reads them, in
// every language: size and font, and each control's id, class, kind of style
// and rectangle in dialog units.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <cwctype>
#include <map>
#include <string>
#include <vector>

#include "ProgramResources.h"
#include "resources/resource.h"

namespace {

// Each kind selects the class and style checks in ExpectKind; the First variants mark the control
// that must carry WS_GROUP and so starts a radio group.
enum class Kind { Frame, Label, Slider, Switch, Source, FirstSource, Choice, FirstChoice };

// One expected control, with its rectangle in the template's dialog units.
struct Item {
    WORD id;
    Kind kind;
    short x, y, cx, cy;
};

// The expected page size and its complete control list; name labels the test instance and is what
// PrintTo prints.
struct PageTemplate {
    const char* name;
    UINT id;
    short cx, cy;
    std::vector<Item> items;
};

// gtest finds this through argument-dependent lookup and prints the parameter by name instead of
// dumping its bytes.
void PrintTo(const PageTemplate& page, std::ostream* os) { *os << page.name; }

// A control as read back from the resource.
struct Control {
    // The whole style word, including the class-specific type bits that ExpectKind masks out.
    DWORD style = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    std::wstring className;  // "button" or "static", whether stored as a name or an atom
    std::wstring text;
};

struct Dialog {
    DWORD style = 0;
    short cx = 0, cy = 0;
    WORD pointSize = 0;
    std::wstring font;
    std::wstring caption;
    // Kept in template order with duplicates, so the test can detect an id that appears twice.
    std::vector<std::pair<WORD, Control>> controls;
};

// A bounds-checked cursor over the resource bytes. Once a read would pass the end, ok_ turns false
// and every later Take returns a zero value, so parsing runs on harmlessly and is judged once
// through Ok().
class Reader {
public:
    Reader(const BYTE* data, std::size_t size) : data_(data), size_(size) {}
    bool Ok() const { return ok_; }
    template <typename T>
    T Take() {
        T value{};
        // On overflow the cursor is not advanced, so no later read goes past size_ either.
        if (at_ + sizeof(T) > size_) {
            ok_ = false;
            return value;
        }
        // memcpy rather than a cast because fields in the template need not be aligned for T.
        std::memcpy(&value, data_ + at_, sizeof(T));
        at_ += sizeof(T);
        return value;
    }
    std::wstring Text() {
        std::wstring text;
        // The terminating NUL is consumed but not stored; running out of data also ends the text.
        for (WCHAR c = Take<WCHAR>(); ok_ && c != 0; c = Take<WCHAR>()) text.push_back(c);
        return text;
    }
    // A name or an ordinal (0xFFFF then the number); the ordinal, or 0 for a name.
    WORD NameOrOrdinal(std::wstring* name = nullptr) {
        WORD first = Take<WORD>();
        if (first == 0) return 0;
        if (first == 0xFFFF) return Take<WORD>();
        // The first WORD was already consumed and is the name's first character, so it is put back
        // in front of the rest.
        std::wstring text(1, static_cast<WCHAR>(first));
        text += Text();
        if (name) *name = text;
        return 0;
    }
    // Rounds the offset up to a multiple of four: 22 becomes 24, and 24 stays 24.
    void AlignDword() { at_ = (at_ + 3) & ~std::size_t(3); }

private:
    const BYTE* data_;
    std::size_t size_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

// Walks the plain DLGTEMPLATE layout field by field: the header, menu, class, caption and optional
// font, then each DLGITEMTEMPLATE.
bool LoadDialog(UINT id, LANGID language, Dialog& out) {
    HMODULE module = ::GetModuleHandleA(nullptr);
    HRSRC found = ::FindResourceExA(module, MAKEINTRESOURCEA(5) /* RT_DIALOG */, MAKEINTRESOURCEA(id), language);
    if (!found) return false;
    HGLOBAL loaded = ::LoadResource(module, found);
    const BYTE* bytes = static_cast<const BYTE*>(::LockResource(loaded));
    if (!bytes) return false;
    Reader in(bytes, ::SizeofResource(module, found));
    out.style = in.Take<DWORD>();
    // An extended template begins with version 1 and signature 0xFFFF, which read together as one
    // little-endian DWORD give these two halves.
    if (LOWORD(out.style) == 1 && HIWORD(out.style) == 0xFFFF) return false;  // only plain templates are read
    // Skips the extended style; the two shorts after the count are the dialog's x and y, which are
    // not compared.
    in.Take<DWORD>();
    WORD count = in.Take<WORD>();
    in.Take<short>();
    in.Take<short>();
    out.cx = in.Take<short>();
    out.cy = in.Take<short>();
    in.NameOrOrdinal();  // menu
    in.NameOrOrdinal();  // class
    out.caption = in.Text();
    // Without DS_SETFONT there are no font fields, so pointSize stays 0, font stays empty and the
    // font checks fail.
    if (out.style & DS_SETFONT) {
        out.pointSize = in.Take<WORD>();
        out.font = in.Text();
    }
    // Stops early once the reader has run out, leaving a short control list that the size check
    // then reports.
    for (WORD i = 0; i < count && in.Ok(); ++i) {
        // Each item template starts on a DWORD boundary after the variable-length text before it.
        in.AlignDword();
        Control control;
        control.style = in.Take<DWORD>();
        // Extended style of the control, not checked.
        in.Take<DWORD>();
        control.x = in.Take<short>();
        control.y = in.Take<short>();
        control.cx = in.Take<short>();
        control.cy = in.Take<short>();
        WORD controlId = in.Take<WORD>();
        std::wstring name;
        const WORD atom = in.NameOrOrdinal(&name);
        // The predefined atoms for button and static are turned into names; lowercasing makes
        // "Button" from either source equal kButton, and any other atom leaves the name empty.
        if (atom == 0x0080) name = L"Button";
        if (atom == 0x0082) name = L"Static";
        for (WCHAR& c : name) c = static_cast<WCHAR>(towlower(c));
        control.className = name;
        // A title given as an ordinal leaves the text empty.
        in.NameOrOrdinal(&control.text);
        // The count of creation-data bytes, which are skipped one at a time so the reader's bounds
        // check still applies.
        WORD extra = in.Take<WORD>();
        for (WORD b = 0; b < extra; ++b) in.Take<BYTE>();
        out.controls.emplace_back(controlId, control);
    }
    // False if any read ran past the end of the resource.
    return in.Ok();
}

const std::wstring kButton = L"button";
const std::wstring kStatic = L"static";

// The columns of the nine-column Playback template: eight at 28-unit steps,
// the ninth at 238 with a shorter slider above the boost switch.
std::vector<Item> PlaybackNine() {
    // Ids are label 1217 + i, slider 1228 + i and switch 1240 + i. Column 3 sits at x = 14 + 28 *
    // 3 = 98; the ninth column's label is at y 17 and its slider is 75 high, so it spans 36 to 111
    // and ends above the boost switch at y 115.
    std::vector<Item> items = {{1260, Kind::Frame, 7, 7, 263, 143}, {1251, Kind::Switch, 238, 115, 24, 12}};
    for (int i = 0; i < 9; ++i) {
        const short x = static_cast<short>(i < 8 ? 14 + 28 * i : 238);
        items.push_back({static_cast<WORD>(1217 + i), Kind::Label, x, static_cast<short>(i < 8 ? 18 : 17), 24, 12});
        items.push_back({static_cast<WORD>(1228 + i), Kind::Slider, x, 36, 24, static_cast<short>(i < 8 ? 91 : 75)});
        items.push_back({static_cast<WORD>(1240 + i), Kind::Switch, x, 129, 24, 12});
    }
    return items;
}

std::vector<Item> PlaybackSix() {
    // Each label starts 10 units left of its 40-unit-wide label's slider: 13 against 23, 55
    // against 65, and so on.
    const short labels[] = {13, 55, 98, 140, 183, 225};
    const short sliders[] = {23, 65, 108, 150, 193, 235};
    std::vector<Item> items = {{1260, Kind::Frame, 7, 7, 263, 143}};
    for (int i = 0; i < 6; ++i) {
        items.push_back({static_cast<WORD>(1217 + i), Kind::Label, labels[i], 19, 40, 12});
        items.push_back({static_cast<WORD>(1228 + i), Kind::Slider, sliders[i], 37, 24, 91});
        // Column 2's switch sits at 107, one unit left of its slider at 108.
        items.push_back({static_cast<WORD>(1240 + i), Kind::Switch, static_cast<short>(i == 2 ? 107 : sliders[i]), 130,
                         24, 12});
    }
    return items;
}

std::vector<Item> RecordFive() {
    // Listed by id rather than by position: source 1200 and slider 1206 stand inside frame 1211 (x
    // 175 to 264), to the right of the other four columns; there is no 1203 or 1209 here.
    return {{1216, Kind::Frame, 7, 7, 263, 143},         {1211, Kind::Frame, 175, 12, 89, 133},
            {1212, Kind::Frame, 212, 37, 49, 56},        {1198, Kind::FirstSource, 9, 17, 39, 13},
            {1199, Kind::Source, 50, 17, 39, 13},        {1200, Kind::Source, 179, 18, 82, 13},
            {1201, Kind::Source, 91, 17, 39, 13},        {1202, Kind::Source, 132, 17, 39, 13},
            {1204, Kind::Slider, 19, 37, 23, 106},       {1205, Kind::Slider, 60, 37, 23, 106},
            {1206, Kind::Slider, 183, 37, 23, 106},      {1207, Kind::Slider, 99, 37, 23, 106},
            {1208, Kind::Slider, 139, 37, 23, 106},      {1210, Kind::Switch, 211, 130, 49, 13},
            {1213, Kind::FirstChoice, 216, 50, 41, 10},  {1214, Kind::Choice, 216, 63, 41, 10},
            {1215, Kind::Choice, 216, 76, 41, 10}};
}

std::vector<Item> RecordSix() {
    // Like RecordFive with a sixth column (1203 and 1209), narrower columns at 36-unit steps and a
    // narrower right-hand frame.
    return {{1216, Kind::Frame, 7, 7, 263, 143},         {1211, Kind::Frame, 189, 12, 80, 133},
            {1212, Kind::Frame, 219, 37, 47, 56},        {1198, Kind::FirstSource, 9, 17, 35, 13},
            {1199, Kind::Source, 45, 17, 35, 13},        {1200, Kind::Source, 194, 18, 72, 13},
            {1201, Kind::Source, 81, 17, 35, 13},        {1202, Kind::Source, 117, 17, 35, 13},
            {1203, Kind::Source, 153, 17, 35, 13},       {1204, Kind::Slider, 14, 37, 23, 106},
            {1205, Kind::Slider, 50, 37, 23, 106},       {1206, Kind::Slider, 193, 37, 23, 106},
            {1207, Kind::Slider, 86, 37, 23, 106},       {1208, Kind::Slider, 123, 37, 23, 106},
            {1209, Kind::Slider, 158, 37, 23, 106},      {1210, Kind::Switch, 224, 130, 38, 13},
            {1213, Kind::FirstChoice, 224, 50, 38, 10},  {1214, Kind::Choice, 224, 63, 38, 10},
            {1215, Kind::Choice, 224, 76, 38, 10}};
}

std::vector<Item> Sources() {
    // Labels are at 13 + 36 * i, so the last is at 229; ids are label 1276 + i, slider 1269 + i
    // and switch 1283 + i. Column 5's slider is 75 high, spanning 36 to 111 above the boost switch
    // 1290 at x 201, y 115.
    const short sliders[] = {20, 56, 92, 128, 164, 201, 236};
    std::vector<Item> items = {{1260, Kind::Frame, 7, 7, 263, 143}, {1290, Kind::Switch, 201, 115, 24, 12}};
    for (int i = 0; i < 7; ++i) {
        items.push_back({static_cast<WORD>(1276 + i), Kind::Label, static_cast<short>(13 + 36 * i), 18, 34, 12});
        items.push_back({static_cast<WORD>(1269 + i), Kind::Slider, sliders[i], 36, 24, static_cast<short>(i == 5 ? 75 : 91)});
        items.push_back({static_cast<WORD>(1283 + i), Kind::Switch, sliders[i], 129, 24, 12});
    }
    return items;
}

const std::vector<PageTemplate>& Templates() {
    // Built once on first call, and the same list feeds every instance.
    static const std::vector<PageTemplate> templates = {
        {"PlaybackNine119", IDD_PAGE_PLAYBACK_NINE, 275, 154, PlaybackNine()},
        {"PlaybackSix120", IDD_PAGE_PLAYBACK_SIX, 275, 154, PlaybackSix()},
        {"RecordFive117", IDD_PAGE_RECORD_FIVE, 276, 151, RecordFive()},
        {"RecordSix123", IDD_PAGE_RECORD_SIX, 276, 151, RecordSix()},
        {"Sources121", IDD_PAGE_SOURCES, 275, 154, Sources()},
    };
    return templates;
}

// The kind's class and the style bits that make it what it is.
void ExpectKind(const Item& item, const Control& control) {
    SCOPED_TRACE("control " + std::to_string(item.id));
    // Every control must be a visible child and must not be disabled.
    EXPECT_EQ(control.style & (WS_CHILD | WS_VISIBLE), DWORD(WS_CHILD | WS_VISIBLE));
    EXPECT_EQ(control.style & WS_DISABLED, 0u);
    // Both type fields live in the low style bits; each case reads only the one that belongs to
    // its class.
    const DWORD button = control.style & BS_TYPEMASK;
    const DWORD statik = control.style & SS_TYPEMASK;
    switch (item.kind) {
        case Kind::Frame:
            EXPECT_EQ(control.className, kStatic);
            EXPECT_EQ(statik, DWORD(SS_BLACKFRAME));
            break;
        case Kind::Label:
            EXPECT_EQ(control.className, kStatic);
            EXPECT_EQ(statik, DWORD(SS_CENTER));
            break;
        case Kind::Slider:
            // A plain static that the mixer slider takes over; its children
            // (the audio sliders) must not be painted over.
            EXPECT_EQ(control.className, kStatic);
            EXPECT_EQ(statik, DWORD(SS_LEFT));
            EXPECT_TRUE(control.style & WS_CLIPCHILDREN);
            break;
        case Kind::Switch:
            EXPECT_EQ(control.className, kButton);
            EXPECT_EQ(button, DWORD(BS_AUTOCHECKBOX));
            EXPECT_TRUE(control.style & BS_PUSHLIKE);
            EXPECT_TRUE(control.style & WS_TABSTOP);
            break;
        case Kind::Source:
        case Kind::FirstSource:
            EXPECT_EQ(control.className, kButton);
            EXPECT_EQ(button, DWORD(BS_AUTORADIOBUTTON));
            EXPECT_TRUE(control.style & BS_PUSHLIKE);
            // Only the first radio button of a set has WS_GROUP, which starts the group; the
            // choices start a new group at FirstChoice, so the sources and the choices act as two
            // independent sets.
            EXPECT_EQ((control.style & WS_GROUP) != 0, item.kind == Kind::FirstSource);
            break;
        case Kind::Choice:
        case Kind::FirstChoice:
            EXPECT_EQ(control.className, kButton);
            EXPECT_EQ(button, DWORD(BS_AUTORADIOBUTTON));
            // Choices look like plain radio buttons, while sources look like push buttons.
            EXPECT_FALSE(control.style & BS_PUSHLIKE);
            EXPECT_EQ((control.style & WS_GROUP) != 0, item.kind == Kind::FirstChoice);
            break;
    }
}

// Each instance is one template paired with one language.
class PageTemplateTest : public ::testing::TestWithParam<std::tuple<PageTemplate, Language>> {};

TEST_P(PageTemplateTest, ControlsStandWhereTheLayoutPutsThem) {
    const PageTemplate& page = std::get<0>(GetParam());
    const Language& language = std::get<1>(GetParam());
    Dialog dialog;
    // ASSERT, because every later check reads the parsed dialog.
    ASSERT_TRUE(LoadDialog(page.id, language.id, dialog));

    EXPECT_EQ(dialog.cx, page.cx);
    EXPECT_EQ(dialog.cy, page.cy);
    EXPECT_EQ(dialog.font, L"MS Sans Serif");
    EXPECT_EQ(dialog.pointSize, 8);
    EXPECT_TRUE(dialog.style & WS_CHILD);
    EXPECT_FALSE(dialog.caption.empty());
    EXPECT_TRUE(FitsAnsi(dialog.caption));

    std::map<WORD, Control> byId;
    for (const auto& entry : dialog.controls) {
        // emplace returns false for an id already present, so a repeat is reported and the first
        // occurrence is kept.
        EXPECT_TRUE(byId.emplace(entry.first, entry.second).second) << "control " << entry.first << " twice";
    }
    // Together with the lookup of every expected id, equal sizes leave no room for an extra
    // control.
    EXPECT_EQ(byId.size(), page.items.size());
    for (const Item& item : page.items) {
        auto found = byId.find(item.id);
        ASSERT_NE(found, byId.end()) << "control " << item.id;
        const Control& control = found->second;
        // The four numbers are compared as one vector, so a mismatch prints the whole rectangle on
        // both sides.
        EXPECT_EQ((std::vector<short>{control.x, control.y, control.cx, control.cy}),
                  (std::vector<short>{item.x, item.y, item.cx, item.cy}))
            << "control " << item.id;
        ExpectKind(item, control);
        EXPECT_TRUE(FitsAnsi(control.text)) << "control " << item.id;
    }
}

// The texts a user reads before the page replaces any of them: in the
// template's language, and the same words as that language's string table.
TEST_P(PageTemplateTest, TextsAreTheLanguagesOwn) {
    const PageTemplate& page = std::get<0>(GetParam());
    const Language& language = std::get<1>(GetParam());
    Dialog dialog;
    ASSERT_TRUE(LoadDialog(page.id, language.id, dialog));
    std::map<WORD, std::wstring> text;
    // operator[] gives an empty string for an id the template lacks, so a missing control shows up
    // as a text mismatch.
    for (const auto& entry : dialog.controls) text[entry.first] = entry.second.text;

    const bool record = page.id == IDD_PAGE_RECORD_FIVE || page.id == IDD_PAGE_RECORD_SIX;
    if (record) {
        // Both the caption and frame 1216 must be the record frame text; joining them reports both
        // in one message.
        EXPECT_EQ(dialog.caption + L"|" + text[1216], StringOf(language.id, IDS_RECORD_FRAME) + L"|" +
                                                          StringOf(language.id, IDS_RECORD_FRAME));
        EXPECT_EQ(text[1212], StringOf(language.id, IDS_AEC_FRAME));
        EXPECT_EQ(text[1213], StringOf(language.id, IDS_AEC_ALWAYS));
        EXPECT_EQ(text[1214], StringOf(language.id, IDS_AEC_AUTO));
        EXPECT_EQ(text[1215], StringOf(language.id, IDS_AEC_NEVER));
        EXPECT_EQ(text[1210], StringOf(language.id, IDS_BOOST));
        // Frame 1211 carries no text at all.
        EXPECT_EQ(text[1211], L"");
        // The captions follow ids 1198 to 1202; the sixth source 1203 of RecordSix is not checked.
        const UINT captions[] = {IDS_LINE_MIX, IDS_LINE_AUX, IDS_LINE_MIC, IDS_LINE_CD, IDS_LINE_LINE};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(text[static_cast<WORD>(1198 + i)], StringOf(language.id, captions[i])) << "switch " << i;
        // The rest applies only to the playback and sources pages.
        return;
    }
    EXPECT_FALSE(text[1260].empty());
    const WORD firstMute = page.id == IDD_PAGE_SOURCES ? 1283 : 1240;
    // Sources checks mutes 1283 to 1289, PlaybackSix 1240 to 1245, and PlaybackNine 1240 to 1248.
    const int columns = page.id == IDD_PAGE_PLAYBACK_SIX ? 6 : page.id == IDD_PAGE_SOURCES ? 7 : 9;
    for (int i = 0; i < columns; ++i)
        EXPECT_EQ(text[static_cast<WORD>(firstMute + i)], StringOf(language.id, IDS_MUTE)) << "mute " << i;
    if (page.id != IDD_PAGE_PLAYBACK_SIX) {
        // PlaybackSix is skipped because its table has no boost switch.
        EXPECT_EQ(text[page.id == IDD_PAGE_SOURCES ? 1290 : 1251], StringOf(language.id, IDS_BOOST));
    }
    if (language.id != kEnglish) {
        // Only the English frame texts may be English.
        Dialog english;
        ASSERT_TRUE(LoadDialog(page.id, kEnglish, english));
        for (const auto& entry : english.controls) {
            // Only frame 1260 is compared; if the English template lacked it, nothing would be
            // checked here.
            if (entry.first == 1260) {
                EXPECT_NE(text[1260], entry.second.text);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, PageTemplateTest,
                         ::testing::Combine(::testing::ValuesIn(Templates()), ::testing::ValuesIn(ProgramLanguages())),
                         [](const auto& info) {
                             // For example "Sources121_" followed by the language's name, which is
                             // unique for each pair.
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
