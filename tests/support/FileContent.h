// A whole file as bytes, read or written in one call: what a test compares
// before and after the code under test touched the file.
#pragma once

#include <string>

namespace fwtest {

// The file's bytes; empty when it cannot be read.
std::string ReadAll(const std::string& path);
// Replaces the file's content with `content`.
void WriteAll(const std::string& path, const std::string& content);
// The path of a file shipped next to the running test program ("eq-examples\\x.txt").
std::string NextToProgram(const std::string& relative);

}  // namespace fwtest
