/*
 * Works on keys under HKEY_LOCAL_MACHINE. SavedTree copies a key's values and subkeys into memory
 * through ReadNode when built. When destroyed it deletes the key and writes that copy back through
 * WriteNode, or it removes the highest ancestor that was missing. Each free function opens a key
 * for one read, write or delete and closes it again. Writes go through CreateOrOpen, which also
 * makes missing parents.
 */
#include "RegistryTree.h"

#include <utility>

namespace testreg {
namespace {

SavedTree::Node ReadNode(HKEY key) {
    SavedTree::Node node;
    for (DWORD index = 0;; ++index) {
        char name[16384];
        DWORD nameLength = sizeof name;
        DWORD type = 0;
        // The first call passes no data buffer, so it only reports the name, type and size; the
        // second call fills a vector of that size.
        DWORD size = 0;
        if (::RegEnumValueA(key, index, name, &nameLength, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
            break;
        SavedTree::Value value{std::string(name, nameLength), type, std::vector<BYTE>(size)};
        // RegEnumValueA replaced nameLength with the name's length, so it is reset to the buffer
        // size before the second call.
        nameLength = sizeof name;
        // An empty value passes a null buffer, because data() of an empty vector need not point at
        // storage.
        BYTE* bytes = value.data.empty() ? nullptr : value.data.data();
        ::RegEnumValueA(key, index, name, &nameLength, nullptr, &type, bytes, &size);
        node.values.push_back(std::move(value));
    }
    for (DWORD index = 0;; ++index) {
        char name[256];
        DWORD nameLength = sizeof name;
        if (::RegEnumKeyExA(key, index, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        HKEY child = nullptr;
        // A subkey that cannot be opened for reading is skipped and left out of the saved copy.
        if (::RegOpenKeyExA(key, name, 0, KEY_READ, &child) != ERROR_SUCCESS) continue;
        node.children.emplace_back(name, ReadNode(child));
        ::RegCloseKey(child);
    }
    return node;
}

void WriteNode(HKEY key, const SavedTree::Node& node) {
    for (const auto& value : node.values)
        ::RegSetValueExA(key, value.name.c_str(), 0, value.type,
                         value.data.empty() ? nullptr : value.data.data(), static_cast<DWORD>(value.data.size()));
    for (const auto& [name, child] : node.children) {
        HKEY created = nullptr;
        // A subkey that cannot be created is skipped along with everything saved under it.
        if (::RegCreateKeyExA(key, name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &created, nullptr) !=
            ERROR_SUCCESS)
            continue;
        WriteNode(created, child);
        ::RegCloseKey(created);
    }
}

HKEY CreateOrOpen(const std::string& path) {
    HKEY key = nullptr;
    ::RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    return key;
}

}  // namespace

SavedTree::SavedTree(std::string path) : path_(std::move(path)) {
    HKEY key = nullptr;
    existed_ = ::RegOpenKeyExA(HKEY_LOCAL_MACHINE, path_.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS;
    if (existed_) {
        saved_ = ReadNode(key);
        ::RegCloseKey(key);
        return;
    }
    // Walks the path's prefixes at each backslash, shortest first. For A\B\C with only A present,
    // A\B is the first missing key and is what the destructor deletes. When every parent exists,
    // the path itself stays the first missing key.
    firstMissing_ = path_;
    for (size_t end = path_.find('\\'); end != std::string::npos; end = path_.find('\\', end + 1)) {
        if (!KeyExists(path_.substr(0, end))) {
            firstMissing_ = path_.substr(0, end);
            break;
        }
    }
}

SavedTree::~SavedTree() {
    if (!existed_) {
        // Deleting the first missing key takes the path and any parents a test created with it.
        DeleteTree(firstMissing_);
        return;
    }
    // The key is deleted and recreated before the copy is written, so values and subkeys a test
    // added do not survive.
    DeleteTree(path_);
    HKEY key = CreateOrOpen(path_);
    if (!key) return;
    WriteNode(key, saved_);
    ::RegCloseKey(key);
}

std::string Stored::Text() const {
    std::string text(data.begin(), data.end());
    while (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
}

DWORD Stored::Number() const {
    DWORD value = 0;
    // Assembles up to four bytes, least significant first. Bytes {0x01, 0x02} give 0x0201, and
    // fewer than four bytes leave the high bytes zero.
    for (size_t i = 0; i < 4 && i < data.size(); ++i) value |= static_cast<DWORD>(data[i]) << (8 * i);
    return value;
}

Stored Read(const std::string& path, const char* name) {
    Stored stored;
    HKEY key = nullptr;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return stored;
    DWORD size = 0;
    // The first query asks only for the size. present stays false unless the second query, which
    // reads the bytes, succeeds.
    if (::RegQueryValueExA(key, name, nullptr, &stored.type, nullptr, &size) == ERROR_SUCCESS) {
        stored.data.resize(size);
        stored.present = ::RegQueryValueExA(key, name, nullptr, &stored.type, stored.data.data(), &size) ==
                         ERROR_SUCCESS;
    }
    ::RegCloseKey(key);
    return stored;
}

void WriteBinary(const std::string& path, const char* name, const std::vector<BYTE>& data) {
    HKEY key = CreateOrOpen(path);
    ::RegSetValueExA(key, name, 0, REG_BINARY, data.data(), static_cast<DWORD>(data.size()));
    ::RegCloseKey(key);
}

void WriteNumber(const std::string& path, const char* name, DWORD value, DWORD type) {
    HKEY key = CreateOrOpen(path);
    ::RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(&value), sizeof value);
    ::RegCloseKey(key);
}

void WriteString(const std::string& path, const char* name, const std::string& text) {
    HKEY key = CreateOrOpen(path);
    ::RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                     static_cast<DWORD>(text.size() + 1));
    ::RegCloseKey(key);
}

void DeleteValue(const std::string& path, const char* name) {
    HKEY key = nullptr;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
    ::RegDeleteValueA(key, name);
    ::RegCloseKey(key);
}

void DeleteTree(const std::string& path) {
    ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, path.c_str());
    ::RegDeleteKeyA(HKEY_LOCAL_MACHINE, path.c_str());
}

void CreateKey(const std::string& path) { ::RegCloseKey(CreateOrOpen(path)); }

bool KeyExists(const std::string& path) {
    HKEY key = nullptr;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    ::RegCloseKey(key);
    return true;
}

std::vector<std::string> Subkeys(const std::string& path) {
    std::vector<std::string> names;
    HKEY key = nullptr;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return names;
    for (DWORD index = 0;; ++index) {
        char name[256];
        DWORD length = sizeof name;
        // Enumeration stops at the first index that fails, which ends the loop after the last
        // subkey.
        if (::RegEnumKeyExA(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.emplace_back(name);
    }
    ::RegCloseKey(key);
    return names;
}

}  // namespace testreg
