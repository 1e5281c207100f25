#pragma once
// Test helpers on the real registry below HKEY_LOCAL_MACHINE: a key tree saved
// at construction and put back at destruction (tests change the program's and
// the driver's own keys), and plain reads and writes that show what a store
// left behind.
#include <windows.h>

#include <string>
#include <vector>

namespace testreg {

// The whole tree below the path as it was, values and subkeys; put back when
// the object goes. When the path did not exist, its first missing key is
// removed instead, so parents a test created go too. Keys are put back
// non-volatile: save the program's own keys only.
class SavedTree {
public:
    explicit SavedTree(std::string path);
    ~SavedTree();
    SavedTree(const SavedTree&) = delete;
    SavedTree& operator=(const SavedTree&) = delete;

    struct Value {
        std::string name;
        DWORD type = 0;
        std::vector<BYTE> data;
    };
    struct Node {
        std::vector<Value> values;
        std::vector<std::pair<std::string, Node>> children;
    };

private:
    std::string path_;
    bool existed_ = false;
    std::string firstMissing_;  // removed on restore when the path did not exist
    Node saved_;
};

// A value as stored: its type and bytes; type 0 / empty when missing.
struct Stored {
    bool present = false;
    DWORD type = 0;
    std::vector<BYTE> data;
    std::string Text() const;  // REG_SZ without its zero
    DWORD Number() const;      // first 4 bytes, little-endian
};
Stored Read(const std::string& path, const char* name);
void WriteBinary(const std::string& path, const char* name, const std::vector<BYTE>& data);
void WriteNumber(const std::string& path, const char* name, DWORD value, DWORD type = REG_BINARY);
void WriteString(const std::string& path, const char* name, const std::string& text);
void DeleteValue(const std::string& path, const char* name);
void DeleteTree(const std::string& path);
void CreateKey(const std::string& path);
bool KeyExists(const std::string& path);
// The subkeys in the registry's enumeration order.
std::vector<std::string> Subkeys(const std::string& path);

}  // namespace testreg
