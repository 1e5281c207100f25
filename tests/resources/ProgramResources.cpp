/*
 * Gives the tests the program's six languages, its string ids, exact-language string reads from
 * the executable, and checks and conversions for code page 1252.
 */
#include "ProgramResources.h"

#include <algorithm>

#include "framework/ResourceChain.h"
#include "resources/resource.h"

void PrintTo(const Language& language, std::ostream* os) { *os << language.name; }

const std::vector<Language>& ProgramLanguages() {
    // Built once on first call; German comes first and the test names come from name.
    static const std::vector<Language> languages = {
        {kGerman, "German"},
        {kEnglish, "English"},
        {MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH), "French"},
        {MAKELANGID(LANG_ITALIAN, SUBLANG_ITALIAN), "Italian"},
        {MAKELANGID(LANG_DUTCH, SUBLANG_DUTCH), "Dutch"},
        {MAKELANGID(LANG_SPANISH, SUBLANG_SPANISH_MODERN), "Spanish"},
    };
    return languages;
}

const std::vector<StringId>& ProgramStringIds() {
    static const std::vector<StringId> ids = {
#include "StringIds.inc"
    };
    return ids;
}

bool ReadString(LANGID language, UINT id, std::wstring& text) {
    // Reads from the executable's own module, with no fallback to another language.
    return fw::ReadStringResource(::GetModuleHandleA(nullptr), id, language, text);
}

std::wstring StringOf(LANGID language, UINT id) {
    std::wstring text;
    // A failed read leaves text empty, so the caller cannot tell a missing entry from an empty
    // one.
    ReadString(language, id, text);
    return text;
}

std::string ToAnsi(const std::wstring& text) {
    if (text.empty()) return std::string();
    int length = static_cast<int>(text.size());
    // First pass only measures: with no output buffer the call returns the number of bytes needed.
    int bytes = ::WideCharToMultiByte(1252, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string ansi(static_cast<std::size_t>(bytes), '\0');
    ::WideCharToMultiByte(1252, 0, text.data(), length, &ansi[0], bytes, nullptr, nullptr);
    return ansi;
}

bool FitsAnsi(const std::wstring& text) {
    if (text.empty()) return true;
    BOOL usedDefault = FALSE;
    int length = static_cast<int>(text.size());
    // WC_NO_BEST_FIT_CHARS makes an unmappable character use the default character and set
    // usedDefault instead of turning into a look-alike; bytes is 0 on failure.
    int bytes = ::WideCharToMultiByte(1252, WC_NO_BEST_FIT_CHARS, text.data(), length, nullptr, 0, nullptr,
                                      &usedDefault);
    return bytes > 0 && !usedDefault;
}
