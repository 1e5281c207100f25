#include "framework/RegistryKey.h"

#include <shlwapi.h>

#include "framework/Application.h"

namespace {

// An open key that is closed when the operation ends, on every path.
class OpenKey {
public:
    OpenKey() = default;
    ~OpenKey() {
        if (key_ != nullptr) ::RegCloseKey(key_);
    }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;

    bool Open(HKEY root, const std::string& path) {
        return ::RegOpenKeyExA(root, path.c_str(), 0, KEY_ALL_ACCESS, &key_) == ERROR_SUCCESS;
    }
    bool OpenOrCreate(HKEY root, const std::string& path) {
        if (Open(root, path)) return true;
        return ::RegCreateKeyExA(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                 KEY_ALL_ACCESS, nullptr, &key_, nullptr) == ERROR_SUCCESS;
    }
    HKEY Get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

bool IsAcceptedRoot(HKEY root) {
    return root == HKEY_CLASSES_ROOT || root == HKEY_CURRENT_USER || root == HKEY_LOCAL_MACHINE ||
           root == HKEY_USERS || root == HKEY_CURRENT_CONFIG;
}

std::string DefaultBasePath() {
    const fw::Application* app = fw::Application::Current();
    if (app == nullptr) return "Software\\\\";
    return "Software\\" + app->RegistryKey() + "\\" + app->ProfileName();
}

// Reads a value into at most `size` bytes. The registry never writes past the
// given size; a larger value fails with ERROR_MORE_DATA.
bool ReadValue(HKEY root, const std::string& path, const char* name, void* buffer, DWORD& size) {
    if (buffer == nullptr) return false;
    OpenKey key;
    if (!key.Open(root, path)) return false;
    return ::RegQueryValueExA(key.Get(), name, nullptr, nullptr, static_cast<BYTE*>(buffer), &size) ==
           ERROR_SUCCESS;
}

}  // namespace

CRegistryKey::CRegistryKey() : root_(HKEY_LOCAL_MACHINE), basePath_(DefaultBasePath()) {}

bool CRegistryKey::SetKey(HKEY root, const char* path) {
    if (!IsAcceptedRoot(root) || path == nullptr) return false;
    root_ = root;
    basePath_ = path;
    return true;
}

std::string CRegistryKey::KeyPath(const char* subkey) const {
    if (subkey == nullptr || *subkey == '\0') return basePath_;
    return basePath_ + "\\" + subkey;
}

bool CRegistryKey::CreateKey(const char* name, const char* subkey, DWORD options, REGSAM access) {
    if (name == nullptr) return false;
    OpenKey parent;
    if (!parent.Open(root_, KeyPath(subkey))) return false;
    HKEY created = nullptr;
    if (::RegCreateKeyExA(parent.Get(), name, 0, nullptr, options, access, nullptr, &created,
                          nullptr) != ERROR_SUCCESS)
        return false;
    ::RegCloseKey(created);
    return true;
}

bool CRegistryKey::DeleteKey(const char* name, const char* subkey) {
    // An empty name would make the delete act on the key path itself and wipe
    // everything below it: the caller must name the key to remove.
    if (name == nullptr || *name == '\0') return false;
    OpenKey parent;
    if (!parent.Open(root_, KeyPath(subkey))) return false;
    return ::SHDeleteKeyA(parent.Get(), name) == ERROR_SUCCESS;
}

bool CRegistryKey::DeleteValue(const char* name, const char* subkey) {
    OpenKey key;
    if (!key.Open(root_, KeyPath(subkey))) return false;
    return ::RegDeleteValueA(key.Get(), name) == ERROR_SUCCESS;
}

bool CRegistryKey::QueryDWORD(const char* name, DWORD* out, const char* subkey) const {
    if (out == nullptr) return false;
    // Read into a copy so that a failed read leaves the caller's value as it was.
    DWORD value = *out;
    DWORD size = sizeof value;
    if (!ReadValue(root_, KeyPath(subkey), name, &value, size)) return false;
    *out = value;
    return true;
}

bool CRegistryKey::SetDWORD(const char* name, DWORD value, const char* subkey) {
    OpenKey key;
    if (!key.OpenOrCreate(root_, KeyPath(subkey))) return false;
    return ::RegSetValueExA(key.Get(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                            sizeof value) == ERROR_SUCCESS;
}

bool CRegistryKey::QueryBinary(const char* name, void* buffer, DWORD size, const char* subkey) const {
    return ReadValue(root_, KeyPath(subkey), name, buffer, size);
}

bool CRegistryKey::SetBinary(const char* name, const void* data, DWORD size, const char* subkey) {
    if (data == nullptr && size != 0) return false;
    OpenKey key;
    if (!key.OpenOrCreate(root_, KeyPath(subkey))) return false;
    return ::RegSetValueExA(key.Get(), name, 0, REG_BINARY, static_cast<const BYTE*>(data), size) ==
           ERROR_SUCCESS;
}

bool CRegistryKey::QueryValue(const char* name, char* buffer, DWORD size, const char* subkey) const {
    DWORD read = size;
    if (!ReadValue(root_, KeyPath(subkey), name, buffer, read)) return false;
    // Callers use the result as text: it must end in a zero inside the buffer.
    // A string stored without its zero that fills the buffer exactly would
    // otherwise be read past the end.
    if (read > 0 && buffer[read - 1] == '\0') return true;
    if (read >= size) return false;
    buffer[read] = '\0';
    return true;
}

bool CRegistryKey::SetString(const char* name, const char* text, const char* subkey) {
    if (text == nullptr) return false;
    OpenKey key;
    if (!key.OpenOrCreate(root_, KeyPath(subkey))) return false;
    const DWORD size = static_cast<DWORD>(::lstrlenA(text) + 1);
    return ::RegSetValueExA(key.Get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), size) ==
           ERROR_SUCCESS;
}

int CRegistryKey::GetSubkeyCount(const char* subkey) const { return QueryInfo(1, subkey); }

int CRegistryKey::QueryInfo(int what, const char* subkey) const {
    OpenKey key;
    if (!key.Open(root_, KeyPath(subkey))) return -1;
    DWORD subkeys = 0;
    DWORD values = 0;
    if (::RegQueryInfoKeyA(key.Get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values,
                           nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        return -1;
    switch (what) {
        case 0: return static_cast<int>(values);
        case 1: return static_cast<int>(subkeys);
        default: return 0;
    }
}

bool CRegistryKey::EnumSubkey(int index, char* buffer, DWORD size, const char* subkey) const {
    if (buffer == nullptr || index < 0) return false;
    OpenKey key;
    if (!key.Open(root_, KeyPath(subkey))) return false;
    DWORD subkeys = 0;
    if (::RegQueryInfoKeyA(key.Get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        return false;
    if (static_cast<DWORD>(index) >= subkeys) return false;
    // The length counts characters including the zero; a longer name fails
    // with ERROR_MORE_DATA and nothing is written past it.
    DWORD length = size;
    return ::RegEnumKeyExA(key.Get(), static_cast<DWORD>(index), buffer, &length, nullptr, nullptr,
                           nullptr, nullptr) == ERROR_SUCCESS;
}
