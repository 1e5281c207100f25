#pragma once
// printf-style formatting: into a std::string, or into a fixed buffer that it
// never overruns (the text is cut to fit and always terminated).
#include <cstdarg>
#include <cstddef>
#include <string>

namespace fw {

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatV(const char* format, va_list args);

// Writes at most `size` bytes including the terminating zero; returns the
// length of the text written (shorter than the full text when it was cut).
// Nothing is written when `size` is 0.
std::size_t FormatInto(char* buffer, std::size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
std::size_t FormatIntoV(char* buffer, std::size_t size, const char* format, va_list args);

// Copies `text` into a fixed buffer the same way: cut to fit, always terminated.
std::size_t CopyInto(char* buffer, std::size_t size, const std::string& text);

}  // namespace fw
