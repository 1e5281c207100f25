// Every dialog template of the program, in every language it comes in, with
// the texts its page puts into it (string table entries and the mixer lines'
// names): each text must fit its control, measured with the control's own
// font and the room the skinned control leaves for its text.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "ProgramResources.h"
#include "framework/ResourceChain.h"
#include "resources/AppletResource.h"

namespace {

// The texts a page sets into one control: any of these strings (plus a
// suffix) may show there.
struct Fill {
    // Dialog control id whose text the page replaces.
    UINT control;
    // Every string table id that may show in this control; each becomes one measured text.
    std::vector<UINT> strings;
    // Appended to every string read for this control, e.g. " / DVD".
    const wchar_t* suffix = L"";
    // Texts that come from the driver rather than the string table.
    std::vector<const wchar_t*> texts = {};
};

// The program's names of the playback mix's lines, any of which a column
// caption may show ("Mix" names the recording side).
const std::vector<UINT> kSixChannelNames = {IDS_LINE_MASTER, IDS_LINE_FRONT, IDS_LINE_REAR,  IDS_LINE_WAVE,
                                            IDS_LINE_SYNTH,  IDS_LINE_AUX,   IDS_LINE_CD,    IDS_LINE_LINE,
                                            IDS_LINE_MIC,    IDS_LINE_PHONES};
// The nine names a playback column may show on the nine-column page.
const std::vector<UINT> kBravaNames = {IDS_LINE_MASTER, IDS_LINE_FRONT, IDS_LINE_REAR,  IDS_LINE_WAVE, IDS_LINE_CD,
                                       IDS_LINE_LINE,   IDS_LINE_AUX,   IDS_LINE_SYNTH, IDS_LINE_MIC};

// One Fill for each of count consecutive controls: Range(1217, 9, kBravaNames) gives controls 1217
// to 1225, each with all nine names.
std::vector<Fill> Range(UINT first, UINT count, const std::vector<UINT>& strings) {
    std::vector<Fill> fills;
    for (UINT i = 0; i < count; ++i) fills.push_back({first + i, strings});
    return fills;
}

// a is taken by value, so the arguments are never changed.
std::vector<Fill> Join(std::vector<Fill> a, const std::vector<Fill>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Both record templates use the same controls and texts.
std::vector<Fill> RecordFills() {
    return {{1216, {IDS_RECORD_FRAME}}, {1212, {IDS_AEC_FRAME}},  {1213, {IDS_AEC_ALWAYS}},
            {1214, {IDS_AEC_AUTO}},     {1215, {IDS_AEC_NEVER}},   {1198, {IDS_LINE_MIX}},
            {1199, {IDS_LINE_AUX}},     {1200, {IDS_LINE_MIC}},    {1201, {IDS_LINE_CD}},
            {1202, {IDS_LINE_LINE}},    {1203, {IDS_LINE_SPDIF}},  {1210, {IDS_BOOST}}};
}

// What each page sets into its template; controls not listed keep the
// template's text. Controls a template lacks are skipped.
const std::map<UINT, std::vector<Fill>>& PageFills() {
    // Built once; a page whose template lacks a listed control just skips it, since only the
    // template's own items are walked.
    static const std::map<UINT, std::vector<Fill>> fills = {
        {IDD_PAGE_PLAYBACK_NINE, Join(Join({{1260, {IDS_PLAYBACK_FRAME}}, {1251, {IDS_BOOST}}},
                                           Range(1217, 9, kBravaNames)),
                                      Range(1240, 9, {IDS_MUTE}))},
        {IDD_PAGE_PLAYBACK_SIX, Join(Join({{1260, {IDS_PLAYBACK_FRAME}}}, Range(1217, 6, kSixChannelNames)),
                                     Range(1240, 6, {IDS_MUTE}))},
        {IDD_PAGE_SOURCES, Join(Join({{1260, {IDS_SOURCES_FRAME}}, {1290, {IDS_BOOST}}},
                                     Range(1276, 7, kSixChannelNames)),
                                Range(1283, 7, {IDS_MUTE}))},
        {IDD_PAGE_RECORD_FIVE, RecordFills()},
        {IDD_PAGE_RECORD_SIX, RecordFills()},
        {IDD_PAGE_DIGITAL,
         {{1031, {IDS_SAMPLE_RATE}},    {1032, {IDS_COPYRIGHT}},          {1033, {IDS_PREEMPHASIS}},
          {1030, {IDS_DIGITAL_IN}},     {1038, {IDS_DIGITAL_IN_MUTE}},    {1041, {IDS_INPUT_ALWAYS_ON}},
          {1040, {IDS_INPUT_AUTOMATIC}}, {1039, {IDS_INPUT_OFF}},          {1044, {IDS_DIGITAL_OUT}},
          {1043, {IDS_OUTPUT_PREEMPHASIS}}, {1045, {IDS_COPYRIGHT_BIT}},  {1047, {IDS_DIRECT_SOURCE}},
          {1048, {IDS_DIGITAL_MIX}, L" / DVD"}, {1049, {IDS_OUTPUT_OFF}}, {1034, {IDS_NO_INPUT}},
          {1035, {IDS_STATUS_ACTIVE, IDS_STATUS_NONE}}, {1042, {IDS_STATUS_ACTIVE, IDS_STATUS_NONE}}}},
        {IDD_PAGE_EQ,
         {{1102, {IDS_SAVE}}, {1103, {IDS_RESTORE}}, {1101, {IDS_DELETE}}, {1100, {IDS_ADD}},
          {1097, {IDS_EQUALIZER}}, {1076, {IDS_EQ_ENABLE}}, {1099, {IDS_PRESETS}}}},
        {IDD_PAGE_MIDI,
         {{1117, {IDS_CUSTOM_SET}}, {1118, {IDS_DEFAULT_SET}}, {1116, {IDS_MEMORY_RESIDENT}},
          {1105, {IDS_MIDI_CONFIGURATION}}, {1112, {IDS_VOICE_ALLOCATION}}, {1113, {IDS_SAMPLE_SET}},
          {1111, {IDS_VOICE_PROCESSING}}, {1110, {IDS_ALLOCATION_DLS}}, {1109, {IDS_ALLOCATION_DYNAMIC}},
          {1115, {IDS_BROWSE}}, {1119, {IDS_HW_VOICES}}, {1120, {IDS_SW_VOICES}}}},
        {IDD_PAGE_MISC,
         {{1261, {IDS_SHOW_TASKBAR_ICON}}, {1126, {IDS_ABOUT}}, {1121, {IDS_MISC_LOAD}}, {1122, {IDS_MISC_SAVE}},
          {1123, {IDS_MISC_PRESETS}}, {1262, {IDS_GLOBAL_HOTKEYS}}, {1267, {IDS_COLOR_SETUP}}}},
        {IDD_PAGE_SETTINGS,
         {{1021, {IDS_SENSAURA}}, {1022, {IDS_MACROFX}}, {1023, {IDS_STEREO_REVERB}},
          {1024, {IDS_MP3_ACCELERATION}}, {1025, {IDS_STEREO_ENHANCEMENT}}, {1026, {IDS_A3D_SPLASH}},
          {1020, {IDS_3D_AUDIO}}, {1006, {IDS_SPEAKER_CONFIGURATION}}, {1292, {IDS_SPEAKER_TEST}},
          {1293, {IDS_SOURCE_POSITIONING}}}},
    };
    return fills;
}

// The same for the applet's resource library: its own pages under 102, 117
// and 118, the program's Digital, EQ, MIDI and Misc pages in their applet
// variants. Column captions and record sources show the legacy driver's names.
const std::map<UINT, std::vector<Fill>>& AppletPageFills() {
    // The lambda runs once, on the first call.
    static const std::map<UINT, std::vector<Fill>> fills = [] {
        std::map<UINT, std::vector<Fill>> all;
        // at() throws if one of these pages were missing from PageFills.
        for (UINT shared : {IDD_PAGE_DIGITAL, IDD_PAGE_EQ, IDD_PAGE_MIDI, IDD_PAGE_MISC})
            all[shared] = PageFills().at(shared);
        all[IDD_PAGE_DIGITAL].push_back({1046, {IDS_SOFTWARE_DVD}});
        const std::vector<const wchar_t*> lines = {L"Master", L"Rear", L"Wave", L"Synth",
                                                   L"Aux",    L"CD",   L"Line", L"Mic"};
        std::vector<Fill> playback = {{1137, {IDS_PLAYBACK_FRAME}}, {1136, {IDS_BOOST}}};
        // Columns 1112 to 1119 may show any of the eight driver names, and 1128 to 1135 are their
        // mute switches.
        for (UINT i = 0; i < 8; ++i) {
            playback.push_back({1112 + i, {}, L"", lines});
            playback.push_back({1128 + i, {IDS_APPLET_MUTE}});
        }
        all[IDD_APPLET_PLAYBACK] = playback;
        std::vector<Fill> record = {{1111, {IDS_RECORD_FRAME}}, {1107, {IDS_AEC_FRAME}}, {1108, {IDS_AEC_ALWAYS}},
                                    {1109, {IDS_AEC_AUTO}},     {1110, {IDS_AEC_NEVER}},  {1105, {IDS_BOOST}}};
        const std::vector<const wchar_t*> sources = {L"Aux", L"CD", L"Line", L"Mic", L"Mix"};
        // Controls 1095 to 1099, each with any of the five source names.
        for (UINT i = 0; i < 5; ++i) record.push_back({1095 + i, {}, L"", sources});
        all[IDD_APPLET_RECORD] = record;
        all[IDD_APPLET_SETTINGS] = {{1004, {IDS_3D_AUDIO}},          {1005, {IDS_3D_ACCELERATION}},
                                    {1006, {IDS_SENSAURA}},          {1009, {IDS_STEREO_ENHANCEMENT}},
                                    {1017, {IDS_A3D_SPLASH}},        {1015, {IDS_MACROFX}},
                                    {1003, {IDS_SPEAKER_CONFIGURATION}}, {1000, {IDS_SPEAKERS_QUAD}},
                                    {1001, {IDS_SPEAKERS_STEREO}},   {1002, {IDS_LINE_PHONES}}};
        return all;
    }();
    return fills;
}

// The controls' texts as the template stores them, by control id.
std::map<UINT, std::wstring> TemplateTexts(const BYTE* data, DWORD size) {
    std::map<UINT, std::wstring> texts;
    std::size_t at = 0;
    bool ok = true;
    // Hands out the next bytes; running past size sets ok to false and returns nullptr, after
    // which reads return 0 and the item loop stops.
    auto take = [&](std::size_t bytes) -> const BYTE* {
        if (at + bytes > size) {
            ok = false;
            return nullptr;
        }
        const BYTE* here = data + at;
        at += bytes;
        return here;
    };
    auto word = [&]() -> WORD {
        const BYTE* p = take(2);
        WORD value = 0;
        if (p != nullptr) std::memcpy(&value, p, 2);
        return value;
    };
    // Low word first, as the template stores DWORDs little-endian.
    auto dword = [&]() -> DWORD { return word() | (DWORD(word()) << 16); };
    auto text = [&]() {
        std::wstring result;
        // Stops at the terminating zero, or at the end of the data, which also makes the words 0.
        for (WORD c = word(); ok && c != 0; c = word()) result.push_back(static_cast<wchar_t>(c));
        return result;
    };
    // 0xFFFF is followed by an ordinal word, which is skipped and gives an empty string; 0 means
    // no entry; otherwise the first character has already been read, so the rest is appended to
    // it.
    auto nameOrOrdinal = [&]() {
        WORD first = word();
        if (first == 0xFFFF) {
            word();
            return std::wstring();
        }
        if (first == 0) return std::wstring();
        return std::wstring(1, static_cast<wchar_t>(first)) + text();
    };
    // An extended template starts with version 1 and signature 0xFFFF; && may stop after the first
    // word, so the position is reset right after.
    const bool extended = word() == 1 && word() == 0xFFFF;
    at = 0;
    DWORD style = 0;
    if (extended) {
        // Extended header: version and signature (4 bytes), help id, extended style, then style.
        take(4), dword(), dword(), style = dword();
    } else {
        // Classic header: style first, then extended style.
        style = dword(), dword();
    }
    const WORD count = word();
    // Skips x, y, cx and cy, four 16-bit values.
    take(8);
    // Menu, window class and title, in that order.
    nameOrOrdinal(), nameOrOrdinal(), text();
    if (style & DS_SETFONT) {
        word();
        // The extended font block adds weight, italic and charset, 4 bytes, between point size and
        // face name.
        if (extended) take(4);
        text();
    }
    for (WORD i = 0; i < count && ok; ++i) {
        // Each item starts on a 4-byte boundary of the data: at 18 becomes 20.
        at = (at + 3) & ~std::size_t(3);
        UINT id = 0;
        if (extended) {
            // Extended item: help id, extended style and style (12 bytes) plus the four
            // coordinates, then a 32-bit id.
            take(12 + 8);
            id = dword();
        } else {
            // Classic item: style and extended style (8 bytes) plus the coordinates, then a 16-bit
            // id.
            take(8 + 8);
            id = word();
        }
        nameOrOrdinal();
        // A caption given as an ordinal, such as a picture's resource number, comes back empty.
        std::wstring caption = nameOrOrdinal();
        // The creation data size word, then that many bytes are skipped.
        take(word());
        // With repeated ids the last item's caption wins.
        texts[id] = caption;
    }
    return texts;
}

// TRUE only for WM_INITDIALOG, letting the dialog manager set the default focus.
INT_PTR CALLBACK PlainDialog(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

BOOL CALLBACK CollectName(HMODULE, LPCSTR, LPSTR name, LONG_PTR found) {
    // Only numbered templates are collected; templates named by a string are never checked.
    if (IS_INTRESOURCE(name)) reinterpret_cast<std::vector<UINT>*>(found)->push_back(LOWORD(name));
    return TRUE;
}
BOOL CALLBACK CollectLanguage(HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR found) {
    reinterpret_cast<std::vector<LANGID>*>(found)->push_back(language);
    return TRUE;
}

// UTF-8 for the failure messages; length -1 makes the count include the terminator, which resize
// drops again.
std::string Narrow(const std::wstring& text) {
    int bytes = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    // At least one byte, so resize below never underflows when conversion fails.
    std::string result(static_cast<std::size_t>(bytes > 0 ? bytes : 1), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &result[0], bytes, nullptr, nullptr);
    result.resize(result.size() - 1);
    return result;
}

const char* LanguageName(LANGID language) {
    for (const Language& known : ProgramLanguages()) {
        if (known.id == language) return known.name;
    }
    // Used for resource languages outside the six.
    return "another language";
}

// The room a skinned control leaves for its text, in pixels; false for a
// control that shows no text of its own.
struct Room {
    int width;
    int height;
    // Whether the control breaks text into lines within width.
    bool wraps;
};

// Starts from the client size and takes off what the control keeps for itself: 8 pixels for a
// frame caption, 4 each way for static text, 16 for a group box, 8 wide and 2 high for other
// buttons.
bool RoomFor(HWND control, HDC dc, Room& room) {
    char className[32] = {};
    ::GetClassNameA(control, className, sizeof className);
    const LONG style = ::GetWindowLongA(control, GWL_STYLE);
    RECT client{};
    ::GetClientRect(control, &client);
    const int width = client.right, height = client.bottom;
    if (lstrcmpiA(className, "Static") == 0) {
        const LONG type = style & SS_TYPEMASK;
        // A frame caption is one line along the top edge.
        if (type == SS_BLACKFRAME || type == SS_GRAYFRAME || type == SS_WHITEFRAME || type == SS_ETCHEDFRAME) {
            // The caption sits on the frame's top edge, clear of its corners.
            room = {width - 8, height, false};
            return true;
        }
        if (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT) {
            // SS_CENTERIMAGE keeps the text on one vertically centred line, so only without it
            // does the text wrap.
            room = {width - 4, height - 4, (style & SS_CENTERIMAGE) == 0};
            return true;
        }
        if (type == SS_LEFTNOWORDWRAP || type == SS_SIMPLE) {
            room = {width - 4, height - 4, false};
            return true;
        }
        return false;
    }
    if (lstrcmpiA(className, "Button") == 0) {
        const LONG type = style & BS_TYPEMASK;
        const bool wraps = (style & BS_MULTILINE) != 0;
        if (type == BS_GROUPBOX) {
            room = {width - 16, height, false};
            return true;
        }
        const bool box = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON ||
                         type == BS_AUTORADIOBUTTON || type == BS_3STATE || type == BS_AUTO3STATE;
        if (box && !(style & BS_PUSHLIKE)) {
            // The box is as wide as a letter is high, one pixel in from the edge.
            SIZE letter{};
            ::GetTextExtentPoint32A(dc, "X", 1, &letter);
            // Multi-line check boxes lose 5 more pixels; radio buttons do not.
            const int multiline = wraps && type != BS_RADIOBUTTON && type != BS_AUTORADIOBUTTON ? 5 : 0;
            // E.g. a check box 100 wide with letters 13 high: 100 - 15 - 8 = 77 pixels for text.
            room = {width - (letter.cy + 2) - 8 - multiline, height - 2, wraps};
            return true;
        }
        // Push buttons, including push-like check and radio buttons.
        room = {width - 8, height - 2, wraps};
        return true;
    }
    return false;
}

struct Misfit {
    std::string where;
};

// The text's size as the control lays it out: one line, or wrapped at the
// room's width.
bool Fits(HDC dc, const std::wstring& text, const Room& room, SIZE& needed) {
    RECT single{0, 0, 0, 0};
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &single, DT_CALCRECT | DT_SINGLELINE);
    needed = SIZE{single.right, single.bottom};
    // A text that fits on one line is accepted without trying to wrap it.
    if (single.right <= room.width) return true;
    if (!room.wraps) return false;
    RECT wrapped{0, 0, room.width, 0};
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &wrapped, DT_CALCRECT | DT_WORDBREAK);
    needed = SIZE{wrapped.right, wrapped.bottom};
    return wrapped.right <= room.width && wrapped.bottom <= room.height;
}

// Checks one template in one exact language; each text measured increments checked, and every
// misfit becomes one message.
std::vector<std::string> CheckTemplate(HMODULE module, const std::map<UINT, std::vector<Fill>>& pageFills, UINT id,
                                       LANGID language, HWND host, int& checked) {
    std::vector<std::string> misfits;
    // FindResourceEx looks for exactly this language, so a missing version is reported, not
    // replaced.
    HRSRC found = ::FindResourceExA(module, reinterpret_cast<LPCSTR>(RT_DIALOG), MAKEINTRESOURCEA(id), language);
    const BYTE* data = found != nullptr ? static_cast<const BYTE*>(::LockResource(::LoadResource(module, found))) : nullptr;
    std::ostringstream where;
    where << LanguageName(language) << " (" << language << "), template " << id;
    // A single message; no texts are counted.
    if (data == nullptr) return {where.str() + ": cannot be loaded"};
    std::map<UINT, std::wstring> texts = TemplateTexts(data, ::SizeofResource(module, found));

    // Creating the dialog gives each control its real pixel size and font, as converted from the
    // template's dialog units.
    HWND dialog = ::CreateDialogIndirectParamA(module, reinterpret_cast<const DLGTEMPLATE*>(data), host,
                                               &PlainDialog, 0);
    if (dialog == nullptr) return {where.str() + ": cannot be created"};
    const auto fills = pageFills.find(id);
    HDC dc = ::CreateCompatibleDC(nullptr);
    // Only controls whose text the template stores are checked.
    for (auto& [control, templateText] : texts) {
        HWND item = ::GetDlgItem(dialog, static_cast<int>(control));
        if (item == nullptr) continue;
        // A picture button shows its picture, never its text.
        char className[16] = {};
        ::GetClassNameA(item, className, sizeof className);
        const LONG style = ::GetWindowLongA(item, GWL_STYLE);
        // Buttons that show a bitmap or icon skip text measuring entirely.
        if (lstrcmpiA(className, "Button") == 0 && (style & (BS_BITMAP | BS_ICON)) != 0) continue;
        std::vector<std::wstring> shown;
        if (fills != pageFills.end()) {
            for (const Fill& fill : fills->second) {
                if (fill.control != control) continue;
                for (UINT string : fill.strings) {
                    std::wstring text;
                    // Strings come from the same module and language; a missing entry adds
                    // nothing.
                    if (fw::ReadStringResource(module, string, language, text)) shown.push_back(text + fill.suffix);
                }
                for (const wchar_t* text : fill.texts) shown.push_back(text);
            }
        }
        // A control no Fill covers, or whose strings are all missing, is measured with its
        // template text.
        if (shown.empty()) shown.push_back(templateText);
        // The text is measured in the control's own font.
        HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageA(item, WM_GETFONT, 0, 0)));
        Room room{};
        if (RoomFor(item, dc, room)) {
            for (const std::wstring& text : shown) {
                // Empty captions are neither measured nor counted.
                if (text.empty()) continue;
                ++checked;
                SIZE needed{};
                if (Fits(dc, text, room, needed)) continue;
                std::ostringstream misfit;
                misfit << where.str() << ", control " << control << ": \"" << Narrow(text) << "\" needs "
                       << needed.cx << " x " << needed.cy << " px, has " << room.width << " x " << room.height;
                misfits.push_back(misfit.str());
            }
        }
        ::SelectObject(dc, old);
    }
    ::DeleteDC(dc);
    ::DestroyWindow(dialog);
    return misfits;
}

// Every template of a module in the six languages, with the texts its page
// puts into it; the number of texts checked.
int CheckModule(HMODULE module, const std::map<UINT, std::vector<Fill>>& fills, const std::vector<UINT>& required) {
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&classes);
    // The speaker page's positioner draws a field and shows no text: a plain
    // window of its class lets the template be created here.
    WNDCLASSA positioner{};
    positioner.lpfnWndProc = &::DefWindowProcA;
    positioner.hInstance = ::GetModuleHandleA(nullptr);
    positioner.lpszClassName = "2dPositioner";
    WNDCLASSA existing{};
    // Registered only once per process, so a second test using the class finds it already there.
    if (!::GetClassInfoA(positioner.hInstance, positioner.lpszClassName, &existing)) ::RegisterClassA(&positioner);
    std::vector<UINT> templates;
    ::EnumResourceNamesA(module, reinterpret_cast<LPCSTR>(RT_DIALOG), &CollectName,
                         reinterpret_cast<LONG_PTR>(&templates));
    // Each required page must be among the module's templates.
    for (UINT page : required) EXPECT_NE(std::find(templates.begin(), templates.end(), page), templates.end()) << page;
    // A hidden owner for the dialogs created while checking.
    HWND host = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(host, nullptr);
    int checked = 0;
    std::vector<std::string> misfits;
    for (UINT id : templates) {
        std::vector<LANGID> languages;
        ::EnumResourceLanguagesA(module, reinterpret_cast<LPCSTR>(RT_DIALOG), MAKEINTRESOURCEA(id), &CollectLanguage,
                                 reinterpret_cast<LONG_PTR>(&languages));
        // A template missing one of the six languages fails here, but its other versions are still
        // checked.
        for (const Language& wanted : ProgramLanguages()) {
            EXPECT_NE(std::find(languages.begin(), languages.end(), wanted.id), languages.end())
                << "template " << id << " has no " << wanted.name << " version";
        }
        // Every language the template has is checked, including any outside the six.
        for (LANGID language : languages) {
            std::vector<std::string> found = CheckTemplate(module, fills, id, language, host, checked);
            misfits.insert(misfits.end(), found.begin(), found.end());
        }
    }
    ::DestroyWindow(host);
    // Failures are reported after all templates, so one run lists every misfit.
    for (const std::string& misfit : misfits) ADD_FAILURE() << misfit;
    return checked;
}

TEST(TextFitTest, EveryTextFitsItsControlInEveryTemplateAndLanguage) {
    // The mixer pages at least; the others join as their pages are built.
    const int checked = CheckModule(::GetModuleHandleA(nullptr), PageFills(),
                                    {IDD_PAGE_PLAYBACK_NINE, IDD_PAGE_PLAYBACK_SIX, IDD_PAGE_SOURCES,
                                     IDD_PAGE_RECORD_FIVE, IDD_PAGE_RECORD_SIX});
    // Every template has texts to check.
    EXPECT_GE(checked, 5 * 6 * 10);
}

// The applet's resource library: its own pages and the program's pages it carries.
TEST(TextFitTest, EveryTextOfTheAppletsLibraryFitsItsControl) {
    // Loaded as data only, so its resources can be read without running its code.
    HMODULE library =
        ::LoadLibraryExA(fwtest::BuildTreePath(BRAVA_RESOURCE_DLL).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(library, nullptr);
    const int checked = CheckModule(library, AppletPageFills(),
                                    {IDD_APPLET_PLAYBACK, IDD_APPLET_RECORD, IDD_APPLET_SETTINGS, IDD_PAGE_DIGITAL,
                                     IDD_PAGE_EQ, IDD_PAGE_MIDI, IDD_PAGE_MISC});
    // 7 required templates in 6 languages with 10 texts each give 420.
    EXPECT_GE(checked, 7 * 6 * 10);
    ::FreeLibrary(library);
}

// The measure itself: a text one letter too long for a control fails.
TEST(TextFitTest, AnOverlongTextIsFound) {
    HWND host = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
    // A centred static 42 pixels wide.
    HWND label = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | SS_CENTER, 0, 0, 42, 20, host, nullptr, nullptr, nullptr);
    HFONT font = ::CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    ::SendMessageA(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, font);
    Room room{};
    ASSERT_TRUE(RoomFor(label, dc, room));
    // 42 minus the static's 4 pixels of margin.
    EXPECT_EQ(room.width, 38);
    SIZE needed{};
    EXPECT_TRUE(Fits(dc, L"Mix", room, needed));
    // The label wraps, but a single word that cannot break widens the measured rectangle past 38.
    EXPECT_FALSE(Fits(dc, L"Synthesizer", room, needed));
    EXPECT_GT(needed.cx, 38);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::DeleteObject(font);
    ::DestroyWindow(host);
}

}  // namespace
