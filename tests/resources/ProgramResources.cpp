#include "ProgramResources.h"

#include <algorithm>

#include "resources/resource.h"

void PrintTo(const Language& language, std::ostream* os) { *os << language.name; }

const std::vector<Language>& ProgramLanguages() {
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
    HMODULE module = ::GetModuleHandleA(nullptr);
    HRSRC found = ::FindResourceExA(module, reinterpret_cast<LPCSTR>(RT_STRING),
                                    MAKEINTRESOURCEA(id / 16 + 1), language);
    if (found == nullptr) return false;
    const auto* entry = static_cast<const WCHAR*>(::LockResource(::LoadResource(module, found)));
    if (entry == nullptr) return false;
    const WCHAR* end = entry + ::SizeofResource(module, found) / sizeof(WCHAR);
    for (UINT skip = id % 16; skip > 0 && entry < end; --skip) entry += 1 + *entry;
    if (entry >= end || *entry == 0) return false;
    std::size_t length = std::min<std::size_t>(*entry, static_cast<std::size_t>(end - entry - 1));
    text.assign(entry + 1, length);
    return true;
}

std::wstring StringOf(LANGID language, UINT id) {
    std::wstring text;
    ReadString(language, id, text);
    return text;
}

std::string ToAnsi(const std::wstring& text) {
    if (text.empty()) return std::string();
    int length = static_cast<int>(text.size());
    int bytes = ::WideCharToMultiByte(1252, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string ansi(static_cast<std::size_t>(bytes), '\0');
    ::WideCharToMultiByte(1252, 0, text.data(), length, &ansi[0], bytes, nullptr, nullptr);
    return ansi;
}

bool FitsAnsi(const std::wstring& text) {
    if (text.empty()) return true;
    BOOL usedDefault = FALSE;
    int length = static_cast<int>(text.size());
    int bytes = ::WideCharToMultiByte(1252, WC_NO_BEST_FIT_CHARS, text.data(), length, nullptr, 0, nullptr,
                                      &usedDefault);
    return bytes > 0 && !usedDefault;
}
