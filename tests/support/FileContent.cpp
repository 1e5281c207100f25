/*
 * Reads and writes whole files in binary mode, so bytes pass unchanged, and builds paths next to
 * the running executable.
 */
#include "FileContent.h"

#include <windows.h>

#include <fstream>
#include <sstream>

namespace fwtest {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

void WriteAll(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

std::string NextToProgram(const std::string& relative) {
    char path[MAX_PATH] = {};
    // length is the number of characters written, cut at MAX_PATH.
    const DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    // Everything after the last backslash is replaced: "C:\t\run.exe" with "a.txt" gives
    // "C:\t\a.txt". With no backslash, npos+1 is 0 and only `relative` remains.
    return folder.substr(0, folder.find_last_of('\\') + 1) + relative;
}

}  // namespace fwtest
