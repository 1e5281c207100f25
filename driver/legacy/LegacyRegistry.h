#pragma once
// Small registry helpers of the legacy stores, on the registry key helper.
#include <windows.h>

#include <string>

#include "framework/RegistryKey.h"

namespace legacy {

// A key helper below HKEY_CURRENT_USER.
CRegistryKey UserKey(const std::string& path);
// Creates the key and every missing key above it.
bool EnsureKeyPath(HKEY root, const std::string& path);
// Reads a word written by any program: any type of at most 4 bytes.
DWORD ReadWord(const CRegistryKey& key, const char* name, DWORD fallback, const char* subkey = nullptr);
// 0 or 1 from a stored word (any nonzero word is on).
int ReadFlag(const CRegistryKey& key, const char* name, int fallback, const char* subkey = nullptr);

}  // namespace legacy
