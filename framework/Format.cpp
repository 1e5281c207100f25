/*
 * Formats printf-style text by measuring with vsnprintf, then formatting into a string of exactly
 * that length. The fixed-buffer forms format in full and copy a cut, terminated prefix through
 * CopyInto.
 */
#include "framework/Format.h"

#include <cstdio>
#include <cstring>

namespace fw {

std::string FormatV(const char* format, va_list args) {
    va_list measure;
    // vsnprintf uses up a va_list, so the measuring pass runs on a copy and the real pass on the
    // original.
    va_copy(measure, args);
    int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    // An empty result and a format error (a negative length) both give an empty string.
    if (length <= 0) return std::string();
    // One extra byte holds the terminator that vsnprintf writes; resize then drops it from the
    // string's length.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(&text[0], text.size(), format, args);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatV(format, args);
    va_end(args);
    return text;
}

std::size_t FormatIntoV(char* buffer, std::size_t size, const char* format, va_list args) {
    if (buffer == nullptr || size == 0) return 0;
    // Format in full first, then cut: the C runtime's own bounded forms differ
    // between runtimes in what they write when the text does not fit.
    return CopyInto(buffer, size, FormatV(format, args));
}

std::size_t FormatInto(char* buffer, std::size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::size_t written = FormatIntoV(buffer, size, format, args);
    va_end(args);
    return written;
}

std::size_t CopyInto(char* buffer, std::size_t size, const std::string& text) {
    if (buffer == nullptr || size == 0) return 0;
    // Room is always left for the zero: with size 4 and text "hello", "hel" is written and 3
    // returned.
    std::size_t length = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return length;
}

}  // namespace fw
