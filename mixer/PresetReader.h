#pragma once
// Reading preset files: lines in bounded pieces, the key search with one
// wrap-around, and the C-style numbers and single words that follow a key.
#include <cstdio>
#include <string>

class CPresetReader {
public:
    // A line is read in pieces of at most 510 characters; each piece counts as
    // a line of its own.
    static constexpr int kLineLimit = 511;
    using Line = char[kLineLimit];

    explicit CPresetReader(FILE* file) : file_(file) {}

    // Next line (newline removed); false at the end of the file.
    bool ReadLine(Line& line);
    bool AtEnd();
    void Rewind();

    // Searches from the current position to the end, then once from the start,
    // for a line beginning with key (case-sensitive). On a match, `rest` holds the
    // characters after the key and the position stays after that line; without
    // one, the position is at the end of the file.
    bool FindKey(const char* key, std::string& rest);
    // The key's value as a C-style integer (decimal, 0x hexadecimal, 0 octal) or
    // as one whitespace-delimited word; false when the key is absent or no value
    // can be read.
    bool FindNumber(const char* key, long& value);
    bool FindWord(const char* key, std::string& word);
    // The rest of the key's line without the blanks around it, for values that
    // may hold spaces (file paths); false when the key is absent or nothing
    // follows it.
    bool FindText(const char* key, std::string& text);

    // A C-style integer that fits 32 bits (signed, or unsigned when written in
    // hexadecimal, octal or beyond INT_MAX), at the start of text after
    // optional blanks. *end (if given) is set past it.
    static bool ParseInteger(const char* text, long& value, const char** end = nullptr);

private:
    bool SearchToEnd(const char* key, std::string& rest);
    FILE* file_;
};
