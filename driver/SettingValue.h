#pragma once
// The driver layer's one way to its registry values: keys below
// HKEY_LOCAL_MACHINE, 32-bit words and bounded texts. The driver keeps its
// settings as words in 4-byte REG_BINARY values (little-endian) and reads them
// with any type. The readers never write past the caller's field, whatever
// size or type the stored value has, and leave nothing undefined on failure.
#include <windows.h>

#include <cstddef>
#include <string>

#include "framework/RegistryKey.h"

// A helper set to HKEY_LOCAL_MACHINE and the given path.
CRegistryKey MachineKey(const std::string& path);

// Reads at most 4 bytes; a shorter value fills the low bytes, the rest is 0.
// False (out untouched) when the value is missing or larger than 4 bytes.
bool ReadSettingWord(const CRegistryKey& key, const char* name, DWORD* out,
                     const char* subkey = nullptr);
// The stored word, or `fallback` when there is none.
DWORD ReadSettingWordOr(const CRegistryKey& key, const char* name, DWORD fallback,
                        const char* subkey = nullptr);
// The stored word; when there is none, `fallback` is written back and returned.
DWORD ReadSettingWordOrWrite(CRegistryKey& key, const char* name, DWORD fallback);
// Writes the word as a 4-byte REG_BINARY value, little-endian.
bool WriteSettingWord(CRegistryKey& key, const char* name, DWORD value,
                      const char* subkey = nullptr);

// Reads a text of at most capacity - 1 characters into buffer, always
// terminated. False (buffer emptied) when the value is missing or does not fit.
bool ReadSettingText(const CRegistryKey& key, const char* name, char* buffer, size_t capacity,
                     const char* subkey = nullptr);
// The same for the driver identity's look-ups in keys a user may read but not
// write (the driver service's device list, the driver key name): opened with
// read access only, so they also work for a user without write rights.
bool ReadMachineTextReadOnly(const char* keyPath, const char* name, char* buffer,
                             size_t capacity);
