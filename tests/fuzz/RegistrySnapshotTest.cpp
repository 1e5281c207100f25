// The fuzz programs' registry snapshot: the cheap restore driven by change
// notifications must leave the trees exactly as the full comparison would,
// whatever changed and however often.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "RegistrySnapshot.h"

namespace {

// Every key the tests make lives below this path; SetUp and TearDown delete it whole, and Dump
// reads it whole.
const std::string kBase = "SOFTWARE\\BravaTest\\FuzzSnapshot";
const std::string kTree = kBase + "\\Tree";
const std::string kValuesOnly = kBase + "\\ValuesOnly";
// Two levels below kBase, so that at construction both this key and its parent "Missing" are
// absent; putting it back means deleting whatever has been created there since.
const std::string kMissing = kBase + "\\Missing\\Deep";

// Opens the key or creates it, with any missing parents, with full access; the caller closes it. A
// failure is recorded by the expectation and yields nullptr, and the test goes on.
HKEY Create(const std::string& path, DWORD options = REG_OPTION_NON_VOLATILE) {
    HKEY key = nullptr;
    EXPECT_EQ(::RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, options, KEY_ALL_ACCESS, nullptr, &key,
                                nullptr),
              ERROR_SUCCESS)
        << path;
    return key;
}

// Because Create makes parents too, setting a value deep down also creates every key above it. The
// bytes are written as given, so REG_SZ data carries its own terminating NUL in the size.
void Set(const std::string& path, const char* name, DWORD type, const std::string& data) {
    HKEY key = Create(path);
    ::RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(data.data()), static_cast<DWORD>(data.size()));
    ::RegCloseKey(key);
}

void DeleteValue(const std::string& path, const char* name) {
    HKEY key = Create(path);
    ::RegDeleteValueA(key, name);
    ::RegCloseKey(key);
}

// RegDeleteTreeA empties the key of subkeys and values, then RegDeleteKeyA removes the key itself;
// results are ignored, so deleting a path that does not exist does nothing.
void DeleteTree(const std::string& path) { ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, path.c_str()); ::RegDeleteKeyA(HKEY_LOCAL_MACHINE, path.c_str()); }

// Everything below the path, read with plain calls: "key/" lines for keys,
// "key|name" lines with type and bytes for values.
void Dump(HKEY key, const std::string& path, std::map<std::string, std::string>& out) {
    // A line for the key itself, so a key with no values and no subkeys, such as Empty, still
    // counts in the comparison.
    out[path + "/"] = "";
    char name[256];
    BYTE data[1024];
    // The loop ends at the first call that does not succeed, so every value name and every value's
    // data here must fit these buffers to be seen.
    for (DWORD index = 0;; ++index) {
        DWORD nameLength = sizeof name;
        DWORD size = sizeof data;
        DWORD type = 0;
        if (::RegEnumValueA(key, index, name, &nameLength, nullptr, &type, data, &size) != ERROR_SUCCESS) break;
        out[path + "|" + std::string(name, nameLength)] =
            std::to_string(type) + ":" + std::string(reinterpret_cast<char*>(data), size);
    }
    // Names are gathered first and walked afterwards; a child that cannot be opened is left out of
    // the dump.
    std::vector<std::string> children;
    for (DWORD index = 0;; ++index) {
        DWORD length = sizeof name;
        if (::RegEnumKeyExA(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        children.emplace_back(name, length);
    }
    for (const std::string& child : children) {
        HKEY opened = nullptr;
        if (::RegOpenKeyExA(key, child.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) continue;
        Dump(opened, path + "\\" + child, out);
        ::RegCloseKey(opened);
    }
}

std::map<std::string, std::string> Dump() {
    std::map<std::string, std::string> out;
    HKEY key = nullptr;
    // A missing base yields an empty map, which differs from any before_ taken by SetUp.
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, kBase.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return out;
    Dump(key, kBase, out);
    ::RegCloseKey(key);
    return out;
}

class RegistrySnapshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears what an earlier run may have left, so the fixture starts from the same keys every
        // time.
        DeleteTree(kBase);
        Set(kTree, "number", REG_DWORD, std::string("\x01\x00\x00\x00", 4));
        Set(kTree, "text", REG_SZ, std::string("text\0", 5));
        Set(kTree + "\\Sets\\Rock", "GainTable", REG_BINARY, std::string("\x05\x00\xfb", 3));
        Set(kTree + "\\Sets\\Rock\\Inner", "Name", REG_SZ, std::string("inner\0", 6));
        Set(kTree + "\\Sets\\Flat", "GainTable", REG_BINARY, std::string(10, '\0'));
        ::RegCloseKey(Create(kTree + "\\Empty"));
        ::RegCloseKey(Create(kTree + "\\Volatile", REG_OPTION_VOLATILE));
        Set(kValuesOnly, "Enable", REG_BINARY, std::string("\x01\x00\x00\x00", 4));
        Set(kValuesOnly + "\\Child", "kept", REG_SZ, std::string("a\0", 2));
        // Read with plain calls before the snapshot exists, so the expected state does not depend
        // on anything the snapshot reads.
        before_ = Dump();
        // kTree whole, kMissing as absent, kValuesOnly for its own values only; Watch comes last,
        // so none of the writes above count as changes.
        snapshot_ = std::make_unique<fuzz::RegistrySnapshot>(std::vector<std::string>{kTree, kMissing},
                                                             std::vector<std::string>{kValuesOnly});
        snapshot_->Watch();
    }
    void TearDown() override {
        // The snapshot goes before the keys it watches are deleted.
        snapshot_.reset();
        DeleteTree(kBase);
        ::RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\BravaTest");  // only when empty
    }

    std::map<std::string, std::string> before_;
    std::unique_ptr<fuzz::RegistrySnapshot> snapshot_;
};

struct Change {
    const char* what;
    std::function<void()> apply;
};

// For each change: Matches must agree with a plain comparison (true only for "nothing"),
// RestoreChanged must bring the dump back to before_, and Matches must then hold.
TEST_F(RegistrySnapshotTest, PutsBackEveryKindOfChangeAgainAndAgain) {
    const std::vector<Change> changes = {
        {"nothing", [] {}},
        {"value changed", [] { Set(kTree, "number", REG_DWORD, std::string("\x02\x00\x00\x00", 4)); }},
        {"value's type changed", [] { Set(kTree, "text", REG_BINARY, std::string("text\0", 5)); }},
        {"value added", [] { Set(kTree + "\\Sets\\Rock", "Extra", REG_SZ, std::string("x\0", 2)); }},
        {"value deleted deep down", [] { DeleteValue(kTree + "\\Sets\\Rock\\Inner", "Name"); }},
        {"subkeys added", [] { Set(kTree + "\\Sets\\New\\Deeper", "v", REG_DWORD, std::string(4, '\x07')); }},
        {"subtree deleted", [] { DeleteTree(kTree + "\\Sets\\Rock"); }},
        {"subtree deleted and made again otherwise",
         [] {
             DeleteTree(kTree + "\\Sets\\Rock");
             Set(kTree + "\\Sets\\Rock", "GainTable", REG_BINARY, std::string("\x09", 1));
         }},
        {"volatile key deleted", [] { DeleteTree(kTree + "\\Volatile"); }},
        {"root deleted", [] { DeleteTree(kTree); }},
        {"root deleted and made again",
         [] {
             // The root disappears and comes back with different contents; only the watch on its
             // parent can see that.
             DeleteTree(kTree);
             Set(kTree + "\\Other", "v", REG_SZ, std::string("o\0", 2));
         }},
        {"missing tree made", [] { Set(kMissing + "\\Below", "v", REG_SZ, std::string("m\0", 2)); }},
        {"missing tree's parent made", [] { ::RegCloseKey(Create(kBase + "\\Missing")); }},
        {"values-only key's value changed and deleted",
         [] {
             // The same name rewritten as another type, and a new value added, on the key whose
             // subkeys are not watched.
             Set(kValuesOnly, "Enable", REG_DWORD, std::string("\x00\x00\x00\x00", 4));
             Set(kValuesOnly, "Added", REG_DWORD, std::string("\x00\x00\x00\x00", 4));
         }},
        {"everything at once",
         [] {
             Set(kTree, "number", REG_SZ, std::string("1\0", 2));
             DeleteTree(kTree + "\\Sets\\Flat");
             // A value with no data at all, on a key that had none.
             Set(kTree + "\\Empty", "now", REG_NONE, std::string());
             DeleteValue(kValuesOnly, "Enable");
             Set(kMissing, "v", REG_SZ, std::string("m\0", 2));
         }},
    };
    // Twice over, so that every watch is seen to be armed again after it fired.
    for (int round = 0; round < 2; ++round) {
        for (const Change& change : changes) {
            change.apply();
            // For "nothing" the dump equals before_, so Matches must say true; for every other
            // change it must say false before the restore.
            EXPECT_EQ(snapshot_->Matches(), Dump() == before_) << change.what << ", round " << round;
            snapshot_->RestoreChanged();
            EXPECT_EQ(Dump(), before_) << change.what << ", round " << round;
            EXPECT_TRUE(snapshot_->Matches()) << change.what << ", round " << round;
        }
    }
}

TEST_F(RegistrySnapshotTest, LeavesTheSubkeysOfAValuesOnlyKey) {
    // Subkey changes on the values-only key: one added and one deleted, then a value changed as
    // well.
    Set(kValuesOnly + "\\Added", "v", REG_SZ, std::string("a\0", 2));
    DeleteTree(kValuesOnly + "\\Child");
    Set(kValuesOnly, "Enable", REG_DWORD, std::string(4, '\0'));
    snapshot_->RestoreChanged();

    const std::map<std::string, std::string> after = Dump();
    // The added subkey stays and the deleted Child stays gone; only the Enable value is put back.
    EXPECT_EQ(after.count(kValuesOnly + "\\Added/"), 1u);
    EXPECT_EQ(after.count(kValuesOnly + "\\Child/"), 0u);
    EXPECT_EQ(after.at(kValuesOnly + "|Enable"), before_.at(kValuesOnly + "|Enable"));
}

TEST_F(RegistrySnapshotTest, RestoreChangedAgreesWithTheFullRestore) {
    Set(kTree + "\\Sets\\Flat", "GainTable", REG_BINARY, std::string(3, '\x01'));
    Set(kTree + "\\Sets\\Added", "v", REG_SZ, std::string("a\0", 2));
    // Restore walks and compares the whole trees, so it also puts back changes that RestoreChanged
    // has not yet seen.
    snapshot_->Restore();
    EXPECT_EQ(Dump(), before_);
    // The full restore's own writes fire the watches: the cheap one after it changes nothing.
    snapshot_->RestoreChanged();
    EXPECT_EQ(Dump(), before_);
}

}  // namespace
