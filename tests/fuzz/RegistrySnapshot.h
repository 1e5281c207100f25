#pragma once
// Key trees below HKEY_LOCAL_MACHINE as they were, put back as often as
// needed (before every input of a fuzz run). Putting back touches only what
// differs: values changed or added since are rewritten or deleted, keys added
// since are deleted, keys deleted since are created again. Keys that stayed
// are never recreated, so a volatile key stays volatile.
//
// Restore() reads and compares the whole trees. After Watch(), RestoreChanged()
// is the cheap form for every input: the registry's change notifications name
// the keys whose values or subkeys changed since, and only those are read and
// put back. It sees every change made through the registry, by the fuzzer or
// by the code under test, without knowing in advance what either writes.
#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace fuzz {

class RegistrySnapshot {
public:
    // `trees` whole; `keys` their values only (subkeys left alone): a cheaper
    // restore where only a key's own values change.
    explicit RegistrySnapshot(std::vector<std::string> trees, std::vector<std::string> keys = {});
    ~RegistrySnapshot();
    RegistrySnapshot(const RegistrySnapshot&) = delete;
    RegistrySnapshot& operator=(const RegistrySnapshot&) = delete;

    // Every tree compared and put back.
    void Restore() const;
    // Every tree read whole and compared, nothing written: true when they are
    // as they were. The check that the cheap restore missed nothing.
    bool Matches() const;

    // Watches every key of the trees (and the parent of each tree, for a tree
    // deleted or created as a whole) from now on.
    void Watch();
    // Puts back what changed since Watch() or the last RestoreChanged(); the
    // same result as Restore() for every change made through the registry.
    void RestoreChanged();

    struct Value {
        std::string name;
        DWORD type = 0;
        std::string data;
    };
    struct Node {
        std::vector<Value> values;
        std::vector<std::pair<std::string, Node>> children;
    };
    // Every key of the trees as it was taken (those that existed), by its
    // full path, each before its subkeys.
    void VisitKeys(const std::function<void(const std::string& path, const Node& node)>& visit) const;

private:
    struct Tree {
        std::string path;
        bool existed = false;
        bool deep = true;
        std::string firstMissing;  // deleted on restore when the path did not exist
        Node node;
    };
    // One watched key: a handle notified of value changes and one of subkey
    // changes, each with its own event. An anchor watches the parent of trees
    // for subkeys only; `trees` names them.
    struct Watched {
        std::string path;
        const Node* node = nullptr;  // nullptr for an anchor
        bool deep = false;
        size_t end = 0;              // one past the last watched key below this one
        std::vector<size_t> trees;   // anchors: the trees below
        HKEY values = nullptr;
        HKEY names = nullptr;
    };

    void AddWatched(const std::string& path, const Node& node, bool deep);
    void Open(size_t index);
    void Close(size_t index);
    void ArmValues(size_t index);
    void ArmNames(size_t index);
    // Puts the key at `index` back with everything below it, watched anew.
    void RestoreSubtree(size_t index);
    void RestoreAnchor(size_t index, std::vector<char>& fired);
    // Subkeys of the key at `index` came or went: those that came are
    // deleted, those that went (or were made again) put back whole.
    void RestoreSubkeys(size_t index, std::vector<char>& fired);

    std::vector<Tree> trees_;
    std::vector<Watched> watched_;
    std::vector<HANDLE> events_;  // 2 per watched key: values, then names
};

}  // namespace fuzz
