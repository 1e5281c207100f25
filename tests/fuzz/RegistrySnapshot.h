#pragma once
// Key trees below HKEY_LOCAL_MACHINE as they were, put back as often as
// needed (before every input of a fuzz run). Putting back touches only what
// differs: values changed or added since are rewritten or deleted, keys added
// since are deleted, keys deleted since are created again. Keys that stayed
// are never recreated, so a volatile key stays volatile.
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace fuzz {

class RegistrySnapshot {
public:
    // `trees` whole; `keys` their values only (subkeys left alone): a cheaper
    // restore where only a key's own values change.
    explicit RegistrySnapshot(std::vector<std::string> trees, std::vector<std::string> keys = {});
    void Restore() const;

    struct Value {
        std::string name;
        DWORD type = 0;
        std::string data;
    };
    struct Node {
        std::vector<Value> values;
        std::vector<std::pair<std::string, Node>> children;
    };

private:
    struct Tree {
        std::string path;
        bool existed = false;
        bool deep = true;
        std::string firstMissing;  // deleted on restore when the path did not exist
        Node node;
    };
    std::vector<Tree> trees_;
};

}  // namespace fuzz
