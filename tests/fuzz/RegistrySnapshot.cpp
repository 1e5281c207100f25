#include "RegistrySnapshot.h"

#include <algorithm>

namespace fuzz {
namespace {

bool KeyExists(const std::string& path) {
    HKEY key = nullptr;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    ::RegCloseKey(key);
    return true;
}

std::vector<RegistrySnapshot::Value> ReadValues(HKEY key) {
    std::vector<RegistrySnapshot::Value> values;
    std::vector<char> name(16384);
    std::string data(4096, '\0');
    for (DWORD index = 0;;) {
        DWORD nameLength = static_cast<DWORD>(name.size());
        DWORD type = 0;
        DWORD size = static_cast<DWORD>(data.size());
        const LONG result = ::RegEnumValueA(key, index, name.data(), &nameLength, nullptr, &type,
                                            reinterpret_cast<BYTE*>(&data[0]), &size);
        if (result == ERROR_MORE_DATA) {
            data.resize(size);
            continue;
        }
        if (result != ERROR_SUCCESS) break;
        values.push_back({std::string(name.data(), nameLength), type, data.substr(0, size)});
        ++index;
    }
    return values;
}

std::vector<std::string> ReadSubkeys(HKEY key) {
    std::vector<std::string> names;
    for (DWORD index = 0;; ++index) {
        char name[256];
        DWORD length = sizeof name;
        if (::RegEnumKeyExA(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.emplace_back(name, length);
    }
    return names;
}

RegistrySnapshot::Node ReadNode(HKEY key, bool deep) {
    RegistrySnapshot::Node node;
    node.values = ReadValues(key);
    if (!deep) return node;
    for (const std::string& name : ReadSubkeys(key)) {
        HKEY child = nullptr;
        if (::RegOpenKeyExA(key, name.c_str(), 0, KEY_READ, &child) != ERROR_SUCCESS) continue;
        node.children.emplace_back(name, ReadNode(child, true));
        ::RegCloseKey(child);
    }
    return node;
}

bool SameName(const std::string& a, const std::string& b) { return ::lstrcmpiA(a.c_str(), b.c_str()) == 0; }

void RestoreNode(HKEY key, const RegistrySnapshot::Node& node, bool deep) {
    const std::vector<RegistrySnapshot::Value> now = ReadValues(key);
    for (const RegistrySnapshot::Value& value : now) {
        const auto saved = std::find_if(node.values.begin(), node.values.end(),
                                        [&](const RegistrySnapshot::Value& v) { return SameName(v.name, value.name); });
        if (saved == node.values.end()) ::RegDeleteValueA(key, value.name.c_str());
    }
    for (const RegistrySnapshot::Value& saved : node.values) {
        const auto current = std::find_if(now.begin(), now.end(),
                                          [&](const RegistrySnapshot::Value& v) { return SameName(v.name, saved.name); });
        if (current != now.end() && current->type == saved.type && current->data == saved.data) continue;
        ::RegSetValueExA(key, saved.name.c_str(), 0, saved.type, reinterpret_cast<const BYTE*>(saved.data.data()),
                         static_cast<DWORD>(saved.data.size()));
    }
    if (!deep) return;
    for (const std::string& name : ReadSubkeys(key)) {
        const bool kept = std::any_of(node.children.begin(), node.children.end(),
                                      [&](const auto& child) { return SameName(child.first, name); });
        if (!kept) ::RegDeleteTreeA(key, name.c_str());
    }
    for (const auto& [name, child] : node.children) {
        HKEY opened = nullptr;
        if (::RegCreateKeyExA(key, name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &opened, nullptr) !=
            ERROR_SUCCESS)
            continue;
        RestoreNode(opened, child, true);
        ::RegCloseKey(opened);
    }
}

}  // namespace

RegistrySnapshot::RegistrySnapshot(std::vector<std::string> trees, std::vector<std::string> keys) {
    std::vector<std::pair<std::string, bool>> paths;
    for (std::string& path : trees) paths.emplace_back(std::move(path), true);
    for (std::string& path : keys) paths.emplace_back(std::move(path), false);
    for (auto& [path, deep] : paths) {
        Tree tree;
        tree.path = std::move(path);
        tree.deep = deep;
        HKEY key = nullptr;
        tree.existed = ::RegOpenKeyExA(HKEY_LOCAL_MACHINE, tree.path.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS;
        if (tree.existed) {
            tree.node = ReadNode(key, tree.deep);
            ::RegCloseKey(key);
        } else {
            tree.firstMissing = tree.path;
            for (size_t end = tree.path.find('\\'); end != std::string::npos; end = tree.path.find('\\', end + 1)) {
                if (!KeyExists(tree.path.substr(0, end))) {
                    tree.firstMissing = tree.path.substr(0, end);
                    break;
                }
            }
        }
        trees_.push_back(std::move(tree));
    }
}

void RegistrySnapshot::Restore() const {
    for (const Tree& tree : trees_) {
        if (!tree.existed) {
            ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, tree.firstMissing.c_str());
            continue;
        }
        HKEY key = nullptr;
        if (::RegCreateKeyExA(HKEY_LOCAL_MACHINE, tree.path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr) != ERROR_SUCCESS)
            continue;
        RestoreNode(key, tree.node, tree.deep);
        ::RegCloseKey(key);
    }
}

}  // namespace fuzz
