/*
 * Tests CRegistryKey against the real registry. Some tests use a plain key, whose root and base
 * path come from the current application object or from SetKey. The rest use the RegistryTestKey
 * fixture: its Helper gives a key based at the fixture's Path(), and Put, Read, Create and Exists
 * set up and inspect keys directly. Reads must never create keys, and sized reads must never write
 * past the size they are given. Each test fills its buffer with guard bytes and then checks that
 * those bytes survive.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <ostream>
#include <set>
#include <string>

#include "framework/Application.h"
#include "framework/RegistryKey.h"
#include "tests/registry/RegistryTestKey.h"

namespace {

using RegistryKey = RegistryTestKey;

// The fill byte for buffers. Any byte that no longer equals it was written by the call under test.
constexpr BYTE kGuard = 0xCC;

// Returns true when every byte in [from, to) still holds kGuard. An empty range gives true.
bool AllGuard(const BYTE* from, const BYTE* to) {
    for (const BYTE* p = from; p != to; ++p)
        if (*p != kGuard) return false;
    return true;
}

// ---- defaults and roots ----------------------------------------------------

TEST(RegistryKeyDefaults, WithoutApplicationTheNamesAreEmpty) {
    // The defaults depend on no Application object existing in this test.
    ASSERT_EQ(fw::Application::Current(), nullptr);
    CRegistryKey key;
    EXPECT_EQ(key.Root(), HKEY_LOCAL_MACHINE);
    // With both names empty the base path is "Software" followed by two separators and nothing
    // between or after them.
    EXPECT_EQ(key.BasePath(), "Software\\\\");
}

TEST(RegistryKeyDefaults, BasePathComesFromTheApplicationNames) {
    fw::Application app;
    app.SetRegistryKey("Crystal Semiconductor");
    app.SetProfileName("Panel");
    CRegistryKey key;
    EXPECT_EQ(key.Root(), HKEY_LOCAL_MACHINE);
    EXPECT_EQ(key.BasePath(), "Software\\Crystal Semiconductor\\Panel");
}

struct RootCase {
    const char* label;
    HKEY root;
    bool accepted;
};
// Names the case in test output instead of dumping its bytes.
void PrintTo(const RootCase& c, std::ostream* os) { *os << c.label; }

class RegistryKeyRoots : public ::testing::TestWithParam<RootCase> {};

TEST_P(RegistryKeyRoots, OnlyThePredefinedRootsAreAccepted) {
    CRegistryKey key;
    // A valid key is set first so that a rejected call can be seen to leave both root and base
    // path as they were.
    ASSERT_TRUE(key.SetKey(HKEY_CURRENT_USER, "Software\\Before"));
    EXPECT_EQ(key.SetKey(GetParam().root, "Software\\After"), GetParam().accepted);
    if (GetParam().accepted) {
        EXPECT_EQ(key.Root(), GetParam().root);
        EXPECT_EQ(key.BasePath(), "Software\\After");
    } else {
        EXPECT_EQ(key.Root(), HKEY_CURRENT_USER);
        EXPECT_EQ(key.BasePath(), "Software\\Before");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RegistryKeyRoots,
    ::testing::Values(RootCase{"ClassesRoot", HKEY_CLASSES_ROOT, true},
                      RootCase{"CurrentUser", HKEY_CURRENT_USER, true},
                      RootCase{"LocalMachine", HKEY_LOCAL_MACHINE, true},
                      RootCase{"Users", HKEY_USERS, true},
                      RootCase{"CurrentConfig", HKEY_CURRENT_CONFIG, true},
                      RootCase{"PerformanceData", HKEY_PERFORMANCE_DATA, false},
                      RootCase{"DynData", HKEY_DYN_DATA, false},
                      RootCase{"Null", nullptr, false}),
    [](const ::testing::TestParamInfo<RootCase>& info) { return std::string(info.param.label); });

// A handle returned by RegOpenKeyExA is a real open key, not one of the predefined roots, so
// SetKey rejects it.
TEST(RegistryKeyRootsOpenHandle, AnOpenedKeyIsNoRoot) {
    HKEY software = nullptr;
    ASSERT_EQ(::RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &software), ERROR_SUCCESS);
    CRegistryKey key;
    EXPECT_FALSE(key.SetKey(software, "Wine"));
    // The rejected call leaves the default root, HKEY_LOCAL_MACHINE.
    EXPECT_EQ(key.Root(), HKEY_LOCAL_MACHINE);
    ::RegCloseKey(software);
}

// ---- DWORD values ----------------------------------------------------------

TEST_F(RegistryKey, SetDWORDCreatesTheWholePath) {
    ASSERT_FALSE(Exists(Path()));
    CRegistryKey key = Helper("Driver\\CS461x");
    // The third argument is a subkey below the helper's path. Neither the base path nor the subkey
    // exists yet, so every level must be created.
    ASSERT_TRUE(key.SetDWORD("CurrentSWVoicesLimit", 0x12345678, "Wavetable"));

    const Stored stored = Read(Path("Driver\\CS461x\\Wavetable"), "CurrentSWVoicesLimit");
    ASSERT_TRUE(stored.found);
    EXPECT_EQ(stored.type, static_cast<DWORD>(REG_DWORD));
    ASSERT_EQ(stored.bytes.size(), 4u);
    DWORD value = 0;
    // The stored bytes are the DWORD in the machine's byte order, so copying them back gives the
    // original value.
    std::memcpy(&value, stored.bytes.data(), 4);
    EXPECT_EQ(value, 0x12345678u);

    DWORD read = 0;
    EXPECT_TRUE(key.QueryDWORD("CurrentSWVoicesLimit", &read, "Wavetable"));
    EXPECT_EQ(read, 0x12345678u);
}

TEST_F(RegistryKey, QueryDWORDOfAMissingValueLeavesTheOutputUnchanged) {
    Create(Path());
    CRegistryKey key = Helper();
    DWORD out = 0xDEADBEEF;
    EXPECT_FALSE(key.QueryDWORD("Missing", &out));
    EXPECT_EQ(out, 0xDEADBEEFu);
    // A missing subkey fails in the same way and also leaves the output unchanged.
    EXPECT_FALSE(key.QueryDWORD("Missing", &out, "NoSuchKey"));
    EXPECT_EQ(out, 0xDEADBEEFu);
}

TEST_F(RegistryKey, ReadsNeverCreateTheKeyPath) {
    CRegistryKey key = Helper("Absent");
    DWORD dword = 0;
    char text[8] = {};
    EXPECT_FALSE(key.QueryDWORD("Value", &dword, "Deeper"));
    EXPECT_FALSE(key.QueryBinary("Value", text, sizeof text));
    EXPECT_FALSE(key.QueryValue("Value", text, sizeof text));
    // EnumSubkey is included among the reads: none of these calls may create the absent path.
    EXPECT_FALSE(key.EnumSubkey(0, text, sizeof text));
    EXPECT_FALSE(Exists(Path()));
}

// ---- binary and text values ------------------------------------------------

TEST_F(RegistryKey, SetBinaryAndSetStringStoreTypeAndSize) {
    CRegistryKey key = Helper("Made");
    const BYTE bands[3] = {1, 2, 3};
    ASSERT_TRUE(key.SetBinary("Bands", bands, sizeof bands));
    ASSERT_TRUE(key.SetString("Name", "Rock"));

    const Stored binary = Read(Path("Made"), "Bands");
    EXPECT_EQ(binary.type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(binary.bytes, std::vector<BYTE>({1, 2, 3}));
    const Stored text = Read(Path("Made"), "Name");
    EXPECT_EQ(text.type, static_cast<DWORD>(REG_SZ));
    // SetString stores the terminating zero, so "Rock" takes 5 bytes.
    EXPECT_EQ(text.bytes, std::vector<BYTE>({'R', 'o', 'c', 'k', 0}));
}

TEST_F(RegistryKey, QueryBinaryReadsAnyTypeThatFits) {
    // "abc" with its zero is 4 bytes, so it fits a 4-byte read exactly.
    Put(Path(), "Text", REG_SZ, "abc", 4);
    const DWORD four = 4;
    Put(Path(), "Four", REG_DWORD, &four, sizeof four);
    CRegistryKey key = Helper();

    BYTE buffer[8];
    std::memset(buffer, kGuard, sizeof buffer);
    // QueryBinary ignores the stored type: REG_SZ and REG_DWORD data are both copied as raw bytes.
    ASSERT_TRUE(key.QueryBinary("Text", buffer, 4));
    EXPECT_EQ(std::memcmp(buffer, "abc", 4), 0);
    ASSERT_TRUE(key.QueryBinary("Four", buffer, 4));
    // On this little-endian platform the DWORD 4 starts with the byte 4.
    EXPECT_EQ(buffer[0], 4);
    // Both reads asked for 4 bytes, so bytes 4 to 7 must keep the guard.
    EXPECT_TRUE(AllGuard(buffer + 4, buffer + sizeof buffer));
}

// A value larger than the caller's size fails and nothing lands past `size`.
TEST_F(RegistryKey, OversizedValuesFailWithinTheBuffer) {
    const BYTE sixteen[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    Put(Path(), "Binary", REG_BINARY, sixteen, sizeof sixteen);
    Put(Path(), "Text", REG_SZ, "0123456789", 11);
    CRegistryKey key = Helper();

    BYTE buffer[32];
    std::memset(buffer, kGuard, sizeof buffer);
    // 16 stored bytes do not fit in 8. The call fails and the bytes from 8 onward stay untouched.
    EXPECT_FALSE(key.QueryBinary("Binary", buffer, 8));
    EXPECT_TRUE(AllGuard(buffer + 8, buffer + sizeof buffer));
    // The text takes 11 bytes with its zero, one more than the 10 allowed.
    EXPECT_FALSE(key.QueryBinary("Text", buffer, 10));
    EXPECT_TRUE(AllGuard(buffer + 10, buffer + sizeof buffer));

    std::memset(buffer, kGuard, sizeof buffer);
    char* text = reinterpret_cast<char*>(buffer);
    EXPECT_FALSE(key.QueryValue("Text", text, 10));
    EXPECT_TRUE(AllGuard(buffer + 10, buffer + sizeof buffer));
    // QueryValue applies the same size limit to binary data: 16 bytes do not fit in 15.
    EXPECT_FALSE(key.QueryValue("Binary", text, 15));
    EXPECT_TRUE(AllGuard(buffer + 15, buffer + sizeof buffer));

    std::memset(buffer, kGuard, sizeof buffer);
    // A size of 11 holds the ten digits and the zero exactly, and byte 11 onward stays untouched.
    ASSERT_TRUE(key.QueryValue("Text", text, 11));
    EXPECT_STREQ(text, "0123456789");
    EXPECT_TRUE(AllGuard(buffer + 11, buffer + sizeof buffer));
}

// Text stored without its terminating zero is only returned when the zero fits too.
TEST_F(RegistryKey, QueryValueTerminatesTextInsideTheBuffer) {
    Put(Path(), "Unterminated", REG_SZ, "ABCDE", 5);
    CRegistryKey key = Helper();

    char text[16];
    std::memset(text, kGuard, sizeof text);
    // Five stored bytes plus the zero that QueryValue appends need 6, so a size of 5 fails.
    EXPECT_FALSE(key.QueryValue("Unterminated", text, 5));
    EXPECT_TRUE(AllGuard(reinterpret_cast<BYTE*>(text) + 5, reinterpret_cast<BYTE*>(text) + sizeof text));

    std::memset(text, kGuard, sizeof text);
    ASSERT_TRUE(key.QueryValue("Unterminated", text, 6));
    EXPECT_STREQ(text, "ABCDE");
}

// ---- keys and values -------------------------------------------------------

TEST_F(RegistryKey, DeleteKeyRemovesAKeyWithItsSubkeys) {
    const DWORD one = 1;
    Put(Path("Victim\\Child\\Grandchild"), "Deep", REG_DWORD, &one, sizeof one);
    Put(Path("Victim\\Child"), "Middle", REG_DWORD, &one, sizeof one);
    Put(Path("Victim"), "Top", REG_DWORD, &one, sizeof one);
    Create(Path("Keep"));
    CRegistryKey key = Helper();

    // DeleteKey removes the whole subtree, three levels deep here. The sibling Keep survives, and
    // a second call fails because the key is gone.
    EXPECT_TRUE(key.DeleteKey("Victim"));
    EXPECT_FALSE(Exists(Path("Victim")));
    EXPECT_TRUE(Exists(Path("Keep")));
    EXPECT_FALSE(key.DeleteKey("Victim"));
}

TEST_F(RegistryKey, DeleteKeyWithoutANameDeletesNothing) {
    Create(Path("Keep\\Inner"));
    CRegistryKey key = Helper();
    // A null or empty name fails, including when a parent subkey is given, and Keep with its child
    // remains.
    EXPECT_FALSE(key.DeleteKey(nullptr));
    EXPECT_FALSE(key.DeleteKey(""));
    EXPECT_FALSE(key.DeleteKey(nullptr, "Keep"));
    EXPECT_TRUE(Exists(Path("Keep\\Inner")));
}

TEST_F(RegistryKey, DeleteKeyBelowASubkey) {
    Create(Path("Uninstall\\Brava\\Details"));
    Create(Path("Uninstall\\Other"));
    CRegistryKey key = Helper();
    // The second argument names the parent, so only Uninstall\Brava is removed and its sibling
    // stays.
    EXPECT_TRUE(key.DeleteKey("Brava", "Uninstall"));
    EXPECT_FALSE(Exists(Path("Uninstall\\Brava")));
    EXPECT_TRUE(Exists(Path("Uninstall\\Other")));
}

TEST_F(RegistryKey, DeleteValueRemovesOnlyThatValue) {
    Put(Path("Run"), "Brava", REG_SZ, "x", 2);
    Put(Path("Run"), "Other", REG_SZ, "y", 2);
    CRegistryKey key = Helper();
    EXPECT_TRUE(key.DeleteValue("Brava", "Run"));
    EXPECT_FALSE(Read(Path("Run"), "Brava").found);
    EXPECT_TRUE(Read(Path("Run"), "Other").found);
    // Deleting a value that no longer exists reports failure.
    EXPECT_FALSE(key.DeleteValue("Brava", "Run"));
}

TEST_F(RegistryKey, CreateKeyNeedsAnExistingKeyPath) {
    CRegistryKey key = Helper();
    // CreateKey does not build the base path: with the base missing it fails and creates nothing.
    EXPECT_FALSE(key.CreateKey("Presets"));
    EXPECT_FALSE(Exists(Path()));

    Create(Path());
    EXPECT_TRUE(key.CreateKey("Presets"));
    EXPECT_TRUE(Exists(Path("Presets")));
    // The second argument is the parent under which the new key is made.
    EXPECT_TRUE(key.CreateKey("Rock", "Presets"));
    EXPECT_TRUE(Exists(Path("Presets\\Rock")));
}

// ---- counting and enumeration ----------------------------------------------

TEST_F(RegistryKey, CountsValuesAndSubkeys) {
    const DWORD one = 1;
    Put(Path(), "A", REG_DWORD, &one, sizeof one);
    Put(Path(), "B", REG_DWORD, &one, sizeof one);
    Put(Path(), "C", REG_DWORD, &one, sizeof one);
    Create(Path("First"));
    Create(Path("Second\\Nested"));
    CRegistryKey key = Helper();

    // The three values give 3. The subkey count is 2 because Nested lies one level further down
    // and is not counted.
    EXPECT_EQ(key.QueryInfo(0), 3);
    EXPECT_EQ(key.QueryInfo(1), 2);
    EXPECT_EQ(key.QueryInfo(2), 0);
    EXPECT_EQ(key.GetSubkeyCount(), 2);
    EXPECT_EQ(key.GetSubkeyCount("Second"), 1);
    // A subkey with no values counts 0.
    EXPECT_EQ(key.QueryInfo(0, "First"), 0);
}

TEST_F(RegistryKey, CountsOfAMissingKeyAreMinusOne) {
    CRegistryKey key = Helper("Nowhere");
    // A missing key gives -1 rather than 0, so callers can tell an absent key from an empty one.
    EXPECT_EQ(key.GetSubkeyCount(), -1);
    EXPECT_EQ(key.QueryInfo(0), -1);
    EXPECT_EQ(key.QueryInfo(1), -1);
    EXPECT_EQ(key.QueryInfo(2), -1);
}

TEST_F(RegistryKey, EnumSubkeyNamesEverySubkeyAndStopsAtTheCount) {
    Create(Path("Alpha"));
    Create(Path("Beta"));
    Create(Path("Gamma"));
    CRegistryKey key = Helper();
    ASSERT_EQ(key.GetSubkeyCount(), 3);

    std::set<std::string> names;
    // Enumeration order is not fixed, so names are gathered into a set and compared as a whole.
    for (int i = 0; i < 3; ++i) {
        char name[16] = {};
        ASSERT_TRUE(key.EnumSubkey(i, name, sizeof name)) << i;
        names.insert(name);
    }
    EXPECT_EQ(names, (std::set<std::string>{"Alpha", "Beta", "Gamma"}));

    char untouched[16] = "untouched";
    // Index 3 equals the count and -1 is below the range. Both fail without writing to the buffer.
    EXPECT_FALSE(key.EnumSubkey(3, untouched, sizeof untouched));
    EXPECT_FALSE(key.EnumSubkey(-1, untouched, sizeof untouched));
    EXPECT_STREQ(untouched, "untouched");
}

// Names longer than the buffer (zero included) fail and stay inside it.
TEST_F(RegistryKey, EnumSubkeyRespectsTheBufferSize) {
    Create(Path("Alpha"));
    Create(Path("Gamma"));
    CRegistryKey key = Helper();

    BYTE buffer[16];
    for (int i = 0; i < 2; ++i) {
        std::memset(buffer, kGuard, sizeof buffer);
        // Each name has 5 characters and needs 6 bytes with its zero. With a size of 5 the call
        // fails, and nothing is written from byte 5 onward.
        EXPECT_FALSE(key.EnumSubkey(i, reinterpret_cast<char*>(buffer), 5)) << i;
        EXPECT_TRUE(AllGuard(buffer + 5, buffer + sizeof buffer)) << i;
        EXPECT_TRUE(key.EnumSubkey(i, reinterpret_cast<char*>(buffer), 6)) << i;
        EXPECT_EQ(std::strlen(reinterpret_cast<char*>(buffer)), 5u) << i;
    }
}

}  // namespace
