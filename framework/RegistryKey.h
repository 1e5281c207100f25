#pragma once
// A root key and a base path; every operation opens the key it needs, does one
// thing and closes it again, so no registry handle outlives a call.
#include <windows.h>

#include <string>

class CRegistryKey {
public:
    // Root HKEY_LOCAL_MACHINE, base path "Software\<registry key>\<profile name>"
    // from the application object.
    CRegistryKey();

    // Accepts HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS
    // and HKEY_CURRENT_CONFIG; any other root is refused and nothing changes.
    bool SetKey(HKEY root, const char* path);

    bool CreateKey(const char* name, const char* subkey = nullptr,
                   DWORD options = REG_OPTION_NON_VOLATILE, REGSAM access = KEY_ALL_ACCESS);
    bool DeleteKey(const char* name, const char* subkey = nullptr);
    bool DeleteValue(const char* name, const char* subkey = nullptr);

    bool QueryDWORD(const char* name, DWORD* out, const char* subkey = nullptr) const;
    bool SetDWORD(const char* name, DWORD value, const char* subkey = nullptr);
    // Reads the value whatever its type; fails (without writing past the
    // buffer) when the stored value is larger than size.
    bool QueryBinary(const char* name, void* buffer, DWORD size, const char* subkey = nullptr) const;
    bool SetBinary(const char* name, const void* data, DWORD size, const char* subkey = nullptr);
    // Like QueryBinary, for text: succeeds only when the text and its
    // terminating zero fit into size bytes.
    bool QueryValue(const char* name, char* buffer, DWORD size, const char* subkey = nullptr) const;
    bool SetString(const char* name, const char* text, const char* subkey = nullptr);

    // -1 when the key cannot be opened or queried.
    int GetSubkeyCount(const char* subkey = nullptr) const;
    // what 0: number of values; 1: number of subkeys; other: 0. -1 on failure.
    int QueryInfo(int what, const char* subkey = nullptr) const;
    // Name of subkey `index` (at most size characters); false at or past the count.
    bool EnumSubkey(int index, char* buffer, DWORD size, const char* subkey = nullptr) const;

    HKEY Root() const { return root_; }
    const std::string& BasePath() const { return basePath_; }

private:
    // The base path, or the base path, a backslash and the subkey.
    std::string KeyPath(const char* subkey) const;

    HKEY root_;
    std::string basePath_;
};
