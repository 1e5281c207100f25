#pragma once
// A key below HKEY_LOCAL_MACHINE as it was when the snapshot was taken, with
// all its values and subkeys; put back (or removed again together with the
// parents that were missing, when it did not exist) when the snapshot goes.
// Keys are put back non-volatile: take snapshots of the program's own keys only.
#include <windows.h>

#include <string>
#include <vector>

class RegistrySnapshot {
public:
    explicit RegistrySnapshot(std::string path);
    ~RegistrySnapshot();
    RegistrySnapshot(const RegistrySnapshot&) = delete;
    RegistrySnapshot& operator=(const RegistrySnapshot&) = delete;

    struct Value {
        std::string name;
        DWORD type = 0;
        std::vector<BYTE> data;
    };
    struct Key {
        std::string name;
        std::vector<Value> values;
        std::vector<Key> subkeys;
    };

private:
    std::string path_;
    bool existed_ = false;
    std::string removeOnRestore_;  // the first missing key of the path
    Key saved_;
};
