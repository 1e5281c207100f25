/*
 * A gtest fixture whose SetUp derives the key path from the suite and test names and wipes any
 * tree already there, and whose TearDown wipes it again before trying to drop the shared parent.
 * Tests point the helper under test at Path() through Helper(). They use Exists, Create, Put and
 * Read to arrange and check state. Those four call the registry API on HKEY_CURRENT_USER directly,
 * so a fault in the helper cannot hide itself.
 */
#pragma once
// A throw-away key HKCU\Software\BravaTest\<test name> for each test, removed
// before and after the test, and plain registry calls to set up and inspect it
// without going through the helper under test.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "framework/RegistryKey.h"

class RegistryTestKey : public ::testing::Test {
protected:
    void SetUp() override {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        // Value-parameterized gtest names contain '/', as in "Prefix/Suite" or "Case/0", and a
        // backslash would split the name into nested keys, so both become '_' and each test owns
        // one key directly under the parent.
        for (char& c : name)
            if (c == '/' || c == '\\') c = '_';
        base_ = "Software\\BravaTest\\" + name;
        Remove();  // leftovers of an aborted run
    }
    void TearDown() override {
        // The test's tree goes first; otherwise the parent would still have a subkey and the next
        // call could not remove it.
        Remove();
        ::RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\BravaTest");  // only when empty
    }

    // A helper pointed at the test's key (or a path below it).
    CRegistryKey Helper(const std::string& below = "") const {
        CRegistryKey key;
        // EXPECT, not ASSERT, because gtest's fatal assertions compile only in void functions; a
        // failed SetKey is recorded and the helper is still returned.
        EXPECT_TRUE(key.SetKey(HKEY_CURRENT_USER, Path(below).c_str()));
        return key;
    }
    std::string Path(const std::string& below = "") const {
        // Path("a\\b") gives base_ + "\\a\\b"; an empty argument gives the test's own key.
        return below.empty() ? base_ : base_ + "\\" + below;
    }

    static bool Exists(const std::string& path) {
        HKEY key = nullptr;
        // Any failure to open, not only a missing key, counts as absent.
        if (::RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        ::RegCloseKey(key);
        return true;
    }
    static void Create(const std::string& path) {
        HKEY key = nullptr;
        // RegCreateKeyExA also opens a key that already exists, so Create is harmless on an
        // existing path; a failed ASSERT ends only this helper, not the calling test.
        ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                    nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        ::RegCloseKey(key);
    }
    static void Put(const std::string& path, const char* name, DWORD type, const void* data,
                    DWORD size) {
        HKEY key = nullptr;
        ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                    nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        // The size is passed through unchanged, so the caller decides how many bytes are stored,
        // e.g. whether a string's terminator is included.
        EXPECT_EQ(::RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size),
                  ERROR_SUCCESS);
        ::RegCloseKey(key);
    }

    // When the key or value is missing, found stays false, type stays REG_NONE and bytes stays
    // empty.
    struct Stored {
        bool found = false;
        DWORD type = REG_NONE;
        std::vector<BYTE> bytes;
    };
    static Stored Read(const std::string& path, const char* name) {
        Stored stored;
        HKEY key = nullptr;
        if (::RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return stored;
        DWORD size = 0;
        // The first query only learns the size; the second fills the buffer, and found is true
        // only if that second read succeeds too.
        if (::RegQueryValueExA(key, name, nullptr, &stored.type, nullptr, &size) == ERROR_SUCCESS) {
            stored.bytes.resize(size);
            stored.found = ::RegQueryValueExA(key, name, nullptr, &stored.type, stored.bytes.data(),
                                              &size) == ERROR_SUCCESS;
        }
        ::RegCloseKey(key);
        return stored;
    }

private:
    // The result is ignored because a missing key, as on a first run, is the normal case.
    void Remove() const { ::RegDeleteTreeA(HKEY_CURRENT_USER, base_.c_str()); }

    // Relative to HKEY_CURRENT_USER and set in SetUp, so Path and Helper are meaningful only once
    // SetUp has run.
    std::string base_;
};
