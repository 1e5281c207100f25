#pragma once
// Reading the program's resources of one language exactly, without the
// system's fallback to other languages.
#include <windows.h>

#include <ostream>
#include <string>
#include <vector>

struct Language {
    LANGID id;
    const char* name;
};

void PrintTo(const Language& language, std::ostream* os);

// German, English, French, Italian, Dutch, Spanish.
const std::vector<Language>& ProgramLanguages();
constexpr LANGID kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
constexpr LANGID kGerman = MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN);

struct StringId {
    const char* name;
    UINT id;
};

// Every IDS_ number of resources/resource.h.
const std::vector<StringId>& ProgramStringIds();

// String `id` from that language's block of the program's string table;
// false when the block or the entry is missing.
bool ReadString(LANGID language, UINT id, std::wstring& text);
std::wstring StringOf(LANGID language, UINT id);

// The text in the program's ANSI code page (Western European, 1252).
std::string ToAnsi(const std::wstring& text);
// True when every character of the text exists in that code page.
bool FitsAnsi(const std::wstring& text);
