/*
 * Thin helpers for the legacy stores over CRegistryKey and the shared setting readers: a key below
 * HKEY_CURRENT_USER, creating a key path, and reading a word or an on/off flag with a fallback.
 */
#include "driver/legacy/LegacyRegistry.h"

#include "driver/SettingValue.h"

namespace legacy {

CRegistryKey UserKey(const std::string& path) {
    CRegistryKey key;
    key.SetKey(HKEY_CURRENT_USER, path.c_str());
    return key;
}

bool EnsureKeyPath(HKEY root, const std::string& path) {
    // An empty path fails at once instead of acting on the root.
    if (path.empty()) return false;
    // Creating a path below the root makes every key on the way.
    CRegistryKey top;
    return top.SetKey(root, "") && top.CreateKey(path.c_str());
}

DWORD ReadWord(const CRegistryKey& key, const char* name, DWORD fallback, const char* subkey) {
    return ReadSettingWordOr(key, name, fallback, subkey);
}

int ReadFlag(const CRegistryKey& key, const char* name, int fallback, const char* subkey) {
    // The fallback is reduced to 0 or 1 too, so a fallback of 7 still yields 1.
    return ReadSettingWordOr(key, name, fallback != 0 ? 1 : 0, subkey) != 0 ? 1 : 0;
}

}  // namespace legacy
