/*
 * Saves a key below HKEY_LOCAL_MACHINE, with all its values and subkeys, when the snapshot is
 * constructed, and restores it when the snapshot is destroyed. Capture walks the key recursively
 * into a Key tree, and Put writes such a tree back by creating keys and setting values. When the
 * key did not exist, the destructor instead deletes the tree from its first missing ancestor.
 */
#include "RegistrySnapshot.h"

namespace {

void Capture(HKEY key, RegistrySnapshot::Key& into) {
    // Each value is read twice: first with no data buffer to learn its type and size, then into a
    // buffer of that size. Enumeration ends at the first index that fails, which is normally the
    // one past the last value.
    for (DWORD index = 0;; ++index) {
        char name[16384];
        DWORD nameLength = sizeof name;
        DWORD type = 0, size = 0;
        if (RegEnumValueA(key, index, name, &nameLength, nullptr, &type, nullptr, &size) !=
            ERROR_SUCCESS)
            break;
        RegistrySnapshot::Value value{std::string(name, nameLength), type,
                                      std::vector<BYTE>(size)};
        // The first call replaced nameLength with the name's length, so it is reset to the buffer
        // size before the second call.
        nameLength = sizeof name;
        RegEnumValueA(key, index, name, &nameLength, nullptr, &type,
                      value.data.empty() ? nullptr : value.data.data(), &size);
        into.values.push_back(std::move(value));
    }
    for (DWORD index = 0;; ++index) {
        char name[256];
        DWORD nameLength = sizeof name;
        if (RegEnumKeyExA(key, index, name, &nameLength, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        HKEY child = nullptr;
        // A subkey that cannot be opened for reading is left out of the snapshot.
        if (RegOpenKeyExA(key, name, 0, KEY_READ, &child) != ERROR_SUCCESS) continue;
        RegistrySnapshot::Key saved;
        saved.name = name;
        Capture(child, saved);
        RegCloseKey(child);
        into.subkeys.push_back(std::move(saved));
    }
}

void Put(HKEY parent, const std::string& path, const RegistrySnapshot::Key& saved) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(parent, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return;
    for (const auto& value : saved.values)
        RegSetValueExA(key, value.name.c_str(), 0, value.type,
                       value.data.empty() ? nullptr : value.data.data(), DWORD(value.data.size()));
    // Each child's name is relative to the key just created, so the tree is rebuilt level by
    // level.
    for (const auto& child : saved.subkeys) Put(key, child.name, child);
    RegCloseKey(key);
}

bool Exists(const std::string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

}  // namespace

RegistrySnapshot::RegistrySnapshot(std::string path) : path_(std::move(path)) {
    HKEY key = nullptr;
    existed_ = RegOpenKeyExA(HKEY_LOCAL_MACHINE, path_.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS;
    if (existed_) {
        Capture(key, saved_);
        RegCloseKey(key);
        return;
    }
    // Whatever a test creates below the first missing parent goes again.
    removeOnRestore_ = path_;
    // Example: for "A\B\C" with only "A" present, "A\B" is the first missing prefix, so the
    // destructor deletes A\B and everything a test created under it.
    for (size_t end = path_.find('\\'); end != std::string::npos; end = path_.find('\\', end + 1)) {
        if (!Exists(path_.substr(0, end))) {
            removeOnRestore_ = path_.substr(0, end);
            break;
        }
    }
}

RegistrySnapshot::~RegistrySnapshot() {
    if (!existed_) {
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, removeOnRestore_.c_str());
        return;
    }
    // The whole tree is deleted before Put, so values and subkeys that a test added do not survive
    // the restore.
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, path_.c_str());
    Put(HKEY_LOCAL_MACHINE, path_, saved_);
}
