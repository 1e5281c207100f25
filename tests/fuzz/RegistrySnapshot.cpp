/*
 * Saves chosen keys below HKEY_LOCAL_MACHINE (their values, and for trees every subkey too) so the
 * live registry can be compared with the save or put back. The constructor reads each path once; a
 * path that did not exist remembers its first missing ancestor, which Restore deletes and Matches
 * checks. Restore rewrites every saved key; Watch instead arms one-shot change notifications on
 * each saved key and on each tree root's parent, its anchor, after which RestoreChanged polls the
 * events and repairs only what fired, re-arming as it goes. Watched entries are in pre-order with
 * an end index, so a subtree is one index range and its events sit at 2*index (values) and
 * 2*index+1 (subkey names). Watched entries point into trees_, which does not change after
 * construction.
 */
#include "RegistrySnapshot.h"

#include <algorithm>

namespace fuzz {
namespace {

// Any failure to open, access denial included, counts as missing.
bool KeyExists(const std::string& path) {
    HKEY key = nullptr;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    ::RegCloseKey(key);
    return true;
}

// Below a volatile key only volatile keys can be made: such a key comes back
// volatile, as it was.
HKEY CreateKey(HKEY parent, const std::string& path) {
    // The caller owns the returned handle; null on failure.
    HKEY key = nullptr;
    LONG result = ::RegCreateKeyExA(parent, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                    nullptr, &key, nullptr);
    if (result == ERROR_CHILD_MUST_BE_VOLATILE)
        result = ::RegCreateKeyExA(parent, path.c_str(), 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr,
                                   &key, nullptr);
    return result == ERROR_SUCCESS ? key : nullptr;
}

std::string ParentPath(const std::string& path) {
    const size_t slash = path.rfind('\\');
    // "A\B\C" gives "A\B"; a top-level name such as "SOFTWARE" gives the empty path, which Watch
    // uses as HKEY_LOCAL_MACHINE itself.
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::vector<RegistrySnapshot::Value> ReadValues(HKEY key) {
    std::vector<RegistrySnapshot::Value> values;
    // 16384 characters is the registry's limit for a value name.
    std::vector<char> name(16384);
    std::string data(4096, '\0');
    for (DWORD index = 0;;) {
        DWORD nameLength = static_cast<DWORD>(name.size());
        DWORD type = 0;
        DWORD size = static_cast<DWORD>(data.size());
        const LONG result = ::RegEnumValueA(key, index, name.data(), &nameLength, nullptr, &type,
                                            reinterpret_cast<BYTE*>(&data[0]), &size);
        // Here size holds the length needed; the buffer grows to it and the same index is tried
        // again, since the index only advances on success.
        if (result == ERROR_MORE_DATA) {
            data.resize(size);
            continue;
        }
        // Any other result, ERROR_NO_MORE_ITEMS included, ends the list.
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
        // 256 bytes hold the 255-character limit of a key name plus its terminator; any failure
        // ends the list.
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
        // A child that cannot be opened is left out of the node.
        if (::RegOpenKeyExA(key, name.c_str(), 0, KEY_READ, &child) != ERROR_SUCCESS) continue;
        node.children.emplace_back(name, ReadNode(child, true));
        ::RegCloseKey(child);
    }
    return node;
}

// Registry names compare without case, so the same rule decides which saved and live entries
// match.
bool SameName(const std::string& a, const std::string& b) { return ::lstrcmpiA(a.c_str(), b.c_str()) == 0; }

// Values not in the save are deleted and differing ones rewritten, while equal ones are left
// alone; with deep, subkeys not in the save are deleted whole and saved ones made again where gone
// and restored recursively.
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
        HKEY opened = CreateKey(key, name);
        if (opened == nullptr) continue;
        RestoreNode(opened, child, true);
        ::RegCloseKey(opened);
    }
}

// Order does not matter: equal counts plus a match in b for each entry of a, names being unique
// within a key.
bool SameValues(const std::vector<RegistrySnapshot::Value>& a, const std::vector<RegistrySnapshot::Value>& b) {
    if (a.size() != b.size()) return false;
    return std::all_of(a.begin(), a.end(), [&](const RegistrySnapshot::Value& value) {
        return std::any_of(b.begin(), b.end(), [&](const RegistrySnapshot::Value& other) {
            return SameName(value.name, other.name) && value.type == other.type && value.data == other.data;
        });
    });
}

bool SameNode(const RegistrySnapshot::Node& a, const RegistrySnapshot::Node& b) {
    if (!SameValues(a.values, b.values) || a.children.size() != b.children.size()) return false;
    return std::all_of(a.children.begin(), a.children.end(), [&](const auto& child) {
        return std::any_of(b.children.begin(), b.children.end(), [&](const auto& other) {
            return SameName(child.first, other.first) && SameNode(child.second, other.second);
        });
    });
}

// Value changes are signaled by last-set notifications, added or deleted subkeys by name
// notifications.
constexpr DWORD kValueChanges = REG_NOTIFY_CHANGE_LAST_SET;
constexpr DWORD kSubkeyChanges = REG_NOTIFY_CHANGE_NAME;

}  // namespace

RegistrySnapshot::RegistrySnapshot(std::vector<std::string> trees, std::vector<std::string> keys) {
    std::vector<std::pair<std::string, bool>> paths;
    // Trees go first and are read deep; plain keys are read for their values only.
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
            // Each prefix is probed in turn; e.g. for "A\B\C" with "A" present and "A\B" absent,
            // firstMissing becomes "A\B". Deleting that key later removes all made below it and
            // nothing that existed before.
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

RegistrySnapshot::~RegistrySnapshot() {
    // Handles are closed, ending their notifications, before the events they signal are closed.
    for (size_t index = 0; index < watched_.size(); ++index) Close(index);
    for (HANDLE event : events_) ::CloseHandle(event);
}

void RegistrySnapshot::Restore() const {
    for (const Tree& tree : trees_) {
        if (!tree.existed) {
            ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, tree.firstMissing.c_str());
            continue;
        }
        // A root deleted meanwhile is made again before its contents are put back.
        HKEY key = CreateKey(HKEY_LOCAL_MACHINE, tree.path);
        if (key == nullptr) continue;
        RestoreNode(key, tree.node, tree.deep);
        ::RegCloseKey(key);
    }
}

bool RegistrySnapshot::Matches() const {
    for (const Tree& tree : trees_) {
        if (!tree.existed) {
            // A key that was missing must still be missing.
            if (KeyExists(tree.firstMissing)) return false;
            continue;
        }
        HKEY key = nullptr;
        if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, tree.path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
        const Node now = ReadNode(key, tree.deep);
        ::RegCloseKey(key);
        if (!SameNode(now, tree.node)) return false;
    }
    return true;
}

void RegistrySnapshot::AddWatched(const std::string& path, const Node& node, bool deep) {
    // watched_[index] is indexed again after the recursion rather than held by reference, because
    // the children's push_back calls can move the vector's storage.
    const size_t index = watched_.size();
    Watched watched;
    watched.path = path;
    watched.node = &node;
    watched.deep = deep;
    watched_.push_back(std::move(watched));
    if (deep) {
        for (const auto& [name, child] : node.children) AddWatched(path + "\\" + name, child, true);
    }
    // Set only after all children are added, so [index, end) covers this key's whole subtree.
    watched_[index].end = watched_.size();
}

void RegistrySnapshot::Watch() {
    // A second call keeps the existing watches.
    if (!watched_.empty()) return;
    // The trees' keys first, parents before children; then the anchors.
    std::vector<size_t> roots;
    for (const Tree& tree : trees_) {
        roots.push_back(watched_.size());
        if (tree.existed) AddWatched(tree.path, tree.node, tree.deep);
    }
    for (size_t t = 0; t < trees_.size(); ++t) {
        // The anchor is the parent of the root, or of the first missing key for a tree that did
        // not exist: a name notification there sees the root deleted or the missing key made;
        // trees with the same parent share one anchor.
        const std::string parent = ParentPath(trees_[t].existed ? trees_[t].path : trees_[t].firstMissing);
        auto anchor = std::find_if(watched_.begin(), watched_.end(),
                                   [&](const Watched& w) { return w.node == nullptr && SameName(w.path, parent); });
        if (anchor == watched_.end()) {
            Watched watched;
            watched.path = parent;
            watched_.push_back(std::move(watched));
            watched_.back().end = watched_.size();
            anchor = watched_.end() - 1;
        }
        anchor->trees.push_back(t);
    }
    for (size_t index = 0; index < watched_.size(); ++index) {
        // Two auto-reset events per entry, values first, then subkey names, created unsignaled.
        events_.push_back(::CreateEventA(nullptr, FALSE, FALSE, nullptr));
        events_.push_back(::CreateEventA(nullptr, FALSE, FALSE, nullptr));
        Open(index);
    }
}

void RegistrySnapshot::Open(size_t index) {
    Watched& watched = watched_[index];
    // Saved keys get a handle armed for value changes; anchors and deep keys get a second one
    // armed for subkey names. A key that cannot be opened keeps a null handle and stays unarmed.
    if (watched.node != nullptr &&
        ::RegOpenKeyExA(HKEY_LOCAL_MACHINE, watched.path.c_str(), 0, KEY_ALL_ACCESS, &watched.values) == ERROR_SUCCESS)
        ArmValues(index);
    if ((watched.node == nullptr || watched.deep) &&
        ::RegOpenKeyExA(HKEY_LOCAL_MACHINE, watched.path.c_str(), 0, KEY_NOTIFY | KEY_ENUMERATE_SUB_KEYS,
                        &watched.names) == ERROR_SUCCESS)
        ArmNames(index);
}

void RegistrySnapshot::Close(size_t index) {
    // Closing a handle also ends its notification.
    Watched& watched = watched_[index];
    if (watched.values != nullptr) ::RegCloseKey(watched.values);
    if (watched.names != nullptr) ::RegCloseKey(watched.names);
    watched.values = nullptr;
    watched.names = nullptr;
}

void RegistrySnapshot::ArmValues(size_t index) {
    ::RegNotifyChangeKeyValue(watched_[index].values, FALSE, kValueChanges, events_[2 * index], TRUE);
}

void RegistrySnapshot::ArmNames(size_t index) {
    ::RegNotifyChangeKeyValue(watched_[index].names, FALSE, kSubkeyChanges, events_[2 * index + 1], TRUE);
}

void RegistrySnapshot::RestoreSubtree(size_t index) {
    const Watched& watched = watched_[index];
    // Handles are closed first so the repair's own writes raise no notifications, then reopened
    // and armed on the rebuilt keys.
    for (size_t below = index; below < watched.end; ++below) Close(below);
    HKEY key = CreateKey(HKEY_LOCAL_MACHINE, watched.path);
    if (key != nullptr) {
        RestoreNode(key, *watched.node, watched.deep);
        ::RegCloseKey(key);
    }
    for (size_t below = index; below < watched.end; ++below) Open(below);
    // An anchor inside the subtree may have been deleted and made again too.
    const std::string inside = watched.path + "\\";
    for (size_t other = 0; other < watched_.size(); ++other) {
        const Watched& anchor = watched_[other];
        // e.g. for "SOFTWARE\A" the anchors "SOFTWARE\A" and "SOFTWARE\A\B" are reopened but not
        // "SOFTWARE\AB", since the prefix ends in a backslash.
        if (anchor.node != nullptr ||
            (!SameName(anchor.path, watched.path) && anchor.path.compare(0, inside.size(), inside) != 0))
            continue;
        Close(other);
        Open(other);
    }
}

void RegistrySnapshot::RestoreAnchor(size_t index, std::vector<char>& fired) {
    // An anchor fires when a subkey of its parent was added or removed: a tree that did not exist
    // has its first missing key deleted again, and an existing root is checked for being deleted.
    for (size_t t : watched_[index].trees) {
        const Tree& tree = trees_[t];
        if (!tree.existed) {
            ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, tree.firstMissing.c_str());
            continue;
        }
        // The tree's root was deleted (perhaps made again): its handles see nothing any more.
        const auto root = std::find_if(watched_.begin(), watched_.end(), [&](const Watched& w) {
            return w.node == &tree.node;
        });
        if (root == watched_.end()) continue;
        // A query on a handle to a deleted key fails; a null handle means the root could not be
        // opened at all.
        if (root->values == nullptr ||
            ::RegQueryInfoKeyA(root->values, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
            const size_t first = static_cast<size_t>(root - watched_.begin());
            RestoreSubtree(first);
            // What the old handles saw is put back already.
            std::fill(fired.begin() + 2 * first, fired.begin() + 2 * root->end, 0);
        }
    }
    // Re-armed last, after the repairs' own changes are made.
    if (watched_[index].names != nullptr) ArmNames(index);
}

void RegistrySnapshot::RestoreChanged() {
    // Without Watch there is nothing to go by, so everything is put back.
    if (watched_.empty()) {
        Restore();
        return;
    }
    // Which events fired: a wait for any returns the first signaled one (and
    // resets it), so each call finds one more.
    std::vector<char> fired(events_.size(), 0);
    for (size_t from = 0; from < events_.size();) {
        // One wait takes at most MAXIMUM_WAIT_OBJECTS handles; a zero timeout only polls.
        const DWORD count = static_cast<DWORD>(std::min<size_t>(MAXIMUM_WAIT_OBJECTS, events_.size() - from));
        const DWORD result = ::WaitForMultipleObjects(count, &events_[from], FALSE, 0);
        if (result < WAIT_OBJECT_0 + count) {
            // e.g. with events 3 and 5 signaled in a block from 0, the first wait gives 3 and the
            // scan goes on from 4, where the next gives offset 1, i.e. 5. An auto-reset event is
            // reset when a wait returns it.
            fired[from + result - WAIT_OBJECT_0] = 1;
            from += result - WAIT_OBJECT_0 + 1;
        } else {
            // A timeout or failure ends the scan of this block.
            from += count;
        }
    }
    // Anchors first: a tree deleted as a whole is made again before its keys are looked at.
    for (size_t index = 0; index < watched_.size(); ++index) {
        if (watched_[index].node != nullptr || !fired[2 * index + 1]) continue;
        RestoreAnchor(index, fired);
    }
    for (size_t index = 0; index < watched_.size(); ++index) {
        const Watched& watched = watched_[index];
        // Anchors are skipped, and so are keys without a value handle, which cannot be repaired
        // through it.
        if (watched.node == nullptr || watched.values == nullptr) continue;
        if (fired[2 * index]) {
            // Values only, through the watched handle itself; subkeys are left to RestoreSubkeys.
            RestoreNode(watched.values, *watched.node, false);
            ArmValues(index);
        }
        if (fired[2 * index + 1]) RestoreSubkeys(index, fired);
    }
}

void RegistrySnapshot::RestoreSubkeys(size_t index, std::vector<char>& fired) {
    const Watched& watched = watched_[index];
    // Subkeys that came are deleted with everything below them.
    for (const std::string& name : ReadSubkeys(watched.values)) {
        const bool kept = std::any_of(watched.node->children.begin(), watched.node->children.end(),
                                      [&](const auto& child) { return SameName(child.first, name); });
        if (!kept) ::RegDeleteTreeA(watched.values, name.c_str());
    }
    // One that went, or went and came again, is put back whole: its own
    // handles then see a deleted key.
    for (size_t child = index + 1; child < watched.end; child = watched_[child].end) {
        const Watched& below = watched_[child];
        if (below.values != nullptr &&
            ::RegQueryInfoKeyA(below.values, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr) == ERROR_SUCCESS)
            continue;
        RestoreSubtree(child);
        // The rebuilt subtree's pending flags are cleared, as its contents are already put back.
        std::fill(fired.begin() + 2 * child, fired.begin() + 2 * below.end, 0);
    }
    // Re-armed after the deletions so they do not fire it again.
    ArmNames(index);
}

namespace {

void VisitNode(const std::string& path, const RegistrySnapshot::Node& node,
               const std::function<void(const std::string&, const RegistrySnapshot::Node&)>& visit) {
    // Pre-order: a key is visited before its children, whose paths join the parent's with a
    // backslash.
    visit(path, node);
    for (const auto& [name, child] : node.children) VisitNode(path + "\\" + name, child, visit);
}

}  // namespace

void RegistrySnapshot::VisitKeys(const std::function<void(const std::string& path, const Node& node)>& visit) const {
    // Only trees that existed are visited, with their saved contents, not the live registry.
    for (const Tree& tree : trees_)
        if (tree.existed) VisitNode(tree.path, tree.node, visit);
}

}  // namespace fuzz
