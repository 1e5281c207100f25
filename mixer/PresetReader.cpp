/*
 * Reads a preset file through the FILE handed to the constructor. ReadLine takes one bounded piece
 * at a time and strips its line ending, and SearchToEnd scans forward for a line starting with the
 * key. FindKey runs that scan from the current position, then once more from the start after
 * Rewind. FindNumber, FindWord and FindText each go through FindKey and then read the rest of the
 * matched line, with ParseInteger doing the number conversion. The file position is the only state
 * kept between calls, so looking keys up in the order they appear in the file avoids the second
 * pass.
 */
#include "mixer/PresetReader.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

bool CPresetReader::ReadLine(Line& line) {
    if (file_ == nullptr || std::fgets(line, kLineLimit, file_) == nullptr) {
        // A caller that reads the buffer after a false return sees an empty string, not the
        // previous line.
        line[0] = '\0';
        return false;
    }
    // A NUL byte in the file ends the piece early; what follows it is dropped.
    size_t length = std::strlen(line);
    // The newline goes first and the carriage return second, so a "\r\n" ending loses both. A
    // piece cut at the limit has no newline and keeps its last character.
    if (length > 0 && line[length - 1] == '\n') line[--length] = '\0';
    if (length > 0 && line[length - 1] == '\r') line[--length] = '\0';
    return true;
}

bool CPresetReader::AtEnd() {
    if (file_ == nullptr) return true;
    int c = std::fgetc(file_);
    if (c == EOF) return true;
    // The peeked character is pushed back, so the next ReadLine still starts with it.
    std::ungetc(c, file_);
    return false;
}

void CPresetReader::Rewind() {
    if (file_ != nullptr) {
        // Both the end-of-file and the error indicators left by an earlier pass are cleared before
        // seeking back.
        std::clearerr(file_);
        std::fseek(file_, 0, SEEK_SET);
    }
}

bool CPresetReader::SearchToEnd(const char* key, std::string& rest) {
    const size_t keyLength = std::strlen(key);
    Line line;
    while (ReadLine(line)) {
        // This is a prefix match only: the key "Vol" also matches a line "Volume=3", and rest is
        // then "ume=3".
        if (std::strncmp(line, key, keyLength) == 0) {
            rest.assign(line + keyLength);
            return true;
        }
    }
    return false;
}

bool CPresetReader::FindKey(const char* key, std::string& rest) {
    if (file_ == nullptr || key == nullptr) return false;
    if (SearchToEnd(key, rest)) return true;
    // The second pass rereads the lines the first pass already saw; if it also fails, the position
    // is left at the end of the file.
    Rewind();
    return SearchToEnd(key, rest);
}

bool CPresetReader::FindNumber(const char* key, long& value) {
    std::string rest;
    return FindKey(key, rest) && ParseInteger(rest.c_str(), value);
}

bool CPresetReader::FindWord(const char* key, std::string& word) {
    std::string rest;
    if (!FindKey(key, rest)) return false;
    const char* p = rest.c_str();
    while (*p != '\0' && std::isspace(static_cast<unsigned char>(*p))) ++p;
    const char* start = p;
    while (*p != '\0' && !std::isspace(static_cast<unsigned char>(*p))) ++p;
    if (p == start) return false;
    word.assign(start, p);
    return true;
}

bool CPresetReader::FindText(const char* key, std::string& text) {
    std::string rest;
    if (!FindKey(key, rest)) return false;
    // Only spaces and tabs are trimmed here, while FindWord splits on any isspace character.
    const size_t first = rest.find_first_not_of(" \t");
    if (first == std::string::npos) return false;
    const size_t last = rest.find_last_not_of(" \t");
    text = rest.substr(first, last - first + 1);
    return true;
}

bool CPresetReader::ParseInteger(const char* text, long& value, const char** end) {
    if (text == nullptr) return false;
    while (*text == ' ' || *text == '\t') ++text;
    char* stop = nullptr;
    errno = 0;
    // Base 0 lets strtoll choose the base from the prefix: "0x10" gives 16, "010" gives 8 and "10"
    // gives 10.
    const long long parsed = std::strtoll(text, &stop, 0);
    if (stop == text) return false;
    // 32-bit values only: a number that does not fit is unreadable, not wrapped.
    if (errno == ERANGE || parsed < INT32_MIN || parsed > static_cast<long long>(UINT32_MAX)) return false;
    // Values above INT32_MAX wrap through uint32_t: "0xFFFFFFFF" is 4294967295, which fits under
    // UINT32_MAX and is stored as -1. "4294967296" was already rejected above.
    value = static_cast<long>(static_cast<int32_t>(static_cast<uint32_t>(parsed)));
    if (end != nullptr) *end = stop;
    return true;
}
