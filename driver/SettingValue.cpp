/*
 * Builds HKEY_LOCAL_MACHINE keys and reads or writes 32-bit words and bounded texts in them. Words
 * are stored as 4-byte binary values built byte by byte, low byte first, so the host's byte order
 * does not matter. Both text readers go through one bounded reader, which reads into a larger
 * scratch buffer and copies only a terminated text that fits.
 */
#include "driver/SettingValue.h"

#include <cstring>
#include <vector>

CRegistryKey MachineKey(const std::string& path) {
    CRegistryKey key;
    key.SetKey(HKEY_LOCAL_MACHINE, path.c_str());
    return key;
}

bool ReadSettingWord(const CRegistryKey& key, const char* name, DWORD* out, const char* subkey) {
    // Zeroed so that a value shorter than 4 bytes leaves the upper bytes 0: stored bytes 01 02
    // give 0x0201.
    BYTE bytes[4] = {};
    if (!key.QueryBinary(name, bytes, sizeof bytes, subkey)) return false;
    *out = DWORD(bytes[0]) | DWORD(bytes[1]) << 8 | DWORD(bytes[2]) << 16 | DWORD(bytes[3]) << 24;
    return true;
}

DWORD ReadSettingWordOr(const CRegistryKey& key, const char* name, DWORD fallback,
                        const char* subkey) {
    DWORD value = fallback;
    // The result is ignored, because a failed read leaves value at fallback.
    ReadSettingWord(key, name, &value, subkey);
    return value;
}

DWORD ReadSettingWordOrWrite(CRegistryKey& key, const char* name, DWORD fallback) {
    DWORD value = 0;
    if (ReadSettingWord(key, name, &value)) return value;
    // The write's outcome is not checked; the fallback is returned either way.
    WriteSettingWord(key, name, fallback);
    return fallback;
}

bool WriteSettingWord(CRegistryKey& key, const char* name, DWORD value, const char* subkey) {
    const BYTE bytes[4] = {BYTE(value), BYTE(value >> 8), BYTE(value >> 16), BYTE(value >> 24)};
    return key.SetBinary(name, bytes, sizeof bytes, subkey);
}

namespace {

// Reads a text through `query` (which fills at most `size` bytes) into buffer,
// always terminated. One byte more than the registry may fill: a stored text
// without its terminating zero still ends inside the scratch buffer and is refused.
template <class Query>
bool ReadBoundedText(Query query, char* buffer, size_t capacity) {
    // A zero capacity has no room for the terminator, so it fails without touching buffer.
    if (capacity == 0) return false;
    buffer[0] = '\0';
    std::vector<char> scratch(capacity + 1, '\0');
    if (!query(scratch.data(), DWORD(capacity))) return false;
    const size_t length = std::strlen(scratch.data());
    // A length of capacity means no terminator came within the bytes read: with capacity 8, an
    // 8-byte text without a zero is refused.
    if (length >= capacity) return false;
    std::memcpy(buffer, scratch.data(), length + 1);
    return true;
}

}  // namespace

bool ReadSettingText(const CRegistryKey& key, const char* name, char* buffer, size_t capacity,
                     const char* subkey) {
    return ReadBoundedText(
        [&](char* scratch, DWORD size) { return key.QueryValue(name, scratch, size, subkey); },
        buffer, capacity);
}

bool ReadMachineTextReadOnly(const char* keyPath, const char* name, char* buffer,
                             size_t capacity) {
    return ReadBoundedText(
        [&](char* scratch, DWORD size) {
            HKEY key = nullptr;
            if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
                return false;
            // RegQueryValueExA fills at most size bytes and accepts any value type.
            const bool read = ::RegQueryValueExA(key, name, nullptr, nullptr,
                                                 reinterpret_cast<BYTE*>(scratch), &size) == ERROR_SUCCESS;
            ::RegCloseKey(key);
            return read;
        },
        buffer, capacity);
}
