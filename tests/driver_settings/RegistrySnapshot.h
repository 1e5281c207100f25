#pragma once
// A key below HKEY_LOCAL_MACHINE as it was when the snapshot was taken, with
// all its values and subkeys; put back (or removed again, when it did not
// exist) when the snapshot goes.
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
    Key saved_;
};
