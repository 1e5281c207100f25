/*
 * Tests CPositionStore against a registry layout under the positioning key. Each subkey other than
 * CurrentScheme is a named scheme holding a 19-byte BalanceTable, a 19-byte FaderTable and a Flags
 * DWORD. CurrentScheme holds the working copy plus a Name string. The fixture rewrites two named
 * schemes and a working copy taken from Hall before each case, then drives listing, loading,
 * storing, deleting, flags and the saved check. Checks that DriverRequests stays empty show that
 * these registry operations send nothing to the driver. SendSourcePosition is the one call here
 * that reaches the driver.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DriverFixture.h"
#include "driver/PositionStore.h"

namespace {

// kDriverKey comes from DriverFixture.h.
const std::string kPositioning = kDriverKey + "\\Algorithms\\Source Positioning";
const std::string kCurrent = kPositioning + "\\CurrentScheme";

using Bytes = std::vector<BYTE>;

// Gives 19 consecutive bytes starting at first. For example, Table(10) is 10..28, so the four
// tables (10, 40, 60, 90) never overlap and any mix-up shows in a comparison.
Bytes Table(BYTE first) {
    Bytes table(19);
    for (int i = 0; i < 19; ++i) table[i] = static_cast<BYTE>(first + i);
    return table;
}

const Bytes kHallBalance = Table(10);
const Bytes kHallFader = Table(40);
const Bytes kRoomBalance = Table(60);
const Bytes kRoomFader = Table(90);
// These are what LoadPositionScheme leaves in the caller's buffers on failure: balance 64 in every
// slot and fader 0.
const Bytes kFallbackBalance(19, 64);
const Bytes kFallbackFader(19, 0);

void WriteScheme(const std::string& key, const Bytes& balance, const Bytes& fader, DWORD flags) {
    testreg::WriteBinary(key, "BalanceTable", balance);
    testreg::WriteBinary(key, "FaderTable", fader);
    testreg::WriteNumber(key, "Flags", flags, REG_DWORD);
}

std::vector<std::string> StoreNames(const CPositionStore& store) {
    std::vector<std::string> names;
    for (int i = 0; i < store.GetSchemeCount(); ++i) names.emplace_back(store.GetSchemeName(i));
    return names;
}

// Two schemes, Hall and Room; the working positions came from Hall.
class PositionStoreTest : public DriverFixture {
protected:
    void SetUp() override {
        WriteInstallation();
        DriverFixture::SetUp();
    }
    // Deleting the tree first clears anything a previous case added. Being static, it can reset
    // the registry between the loop cases inside one test.
    static void WriteInstallation() {
        testreg::DeleteTree(kPositioning);
        WriteScheme(kPositioning + "\\Hall", kHallBalance, kHallFader, 64);
        WriteScheme(kPositioning + "\\Room", kRoomBalance, kRoomFader, 96);
        WriteScheme(kCurrent, kHallBalance, kHallFader, 64);
        testreg::WriteString(kCurrent, "Name", "Hall");
    }

    // balance_ and fader_ start at 0xEE in every byte, so a test can tell whether a load wrote
    // them at all.
    CPositionStore store_{channel_};
    Bytes balance_ = Bytes(19, 0xEE);
    Bytes fader_ = Bytes(19, 0xEE);
};

// Listing skips CurrentScheme, and the current name is read from the working copy's Name.
TEST_F(PositionStoreTest, StartUpReloadListsSchemesAndTakesTheWorkingName) {
    EXPECT_TRUE(store_.ReloadPositionSchemes());
    EXPECT_EQ(StoreNames(store_), (std::vector<std::string>{"Hall", "Room"}));
    EXPECT_EQ(store_.CurrentSchemeName(), "Hall");
    EXPECT_TRUE(sim::DriverRequests().empty());
}

// When Name is missing, the store falls back to the first listed scheme and returns true. With no
// schemes left, the name becomes "Default" and the result is false.
TEST_F(PositionStoreTest, ReloadWithoutAWorkingNameFallsBack) {
    struct Case {
        const char* name;
        bool keepSchemes;
        const char* expectedName;
        bool expectedResult;
    } cases[] = {
        {"schemes left", true, "Hall", true},
        {"no schemes", false, "Default", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteInstallation();
        testreg::DeleteValue(kCurrent, "Name");
        if (!c.keepSchemes) {
            testreg::DeleteTree(kPositioning + "\\Hall");
            testreg::DeleteTree(kPositioning + "\\Room");
        }
        CPositionStore store(channel_);
        EXPECT_EQ(store.ReloadPositionSchemes(), c.expectedResult);
        EXPECT_EQ(store.CurrentSchemeName(), c.expectedName);
    }
}

// With one subkey remaining, even when it is a named scheme, listing returns false, reports not
// found and gives zero schemes. An out-of-range GetSchemeName returns an empty string.
TEST_F(PositionStoreTest, ASingleSubkeyGivesAnEmptyList) {
    struct Case {
        const char* name;
        std::vector<std::string> remove;
    } cases[] = {
        {"only the working scheme", {"Hall", "Room"}},
        {"one scheme, no working scheme", {"Room", "CurrentScheme"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteInstallation();
        for (const auto& key : c.remove) testreg::DeleteTree(kPositioning + "\\" + key);
        bool found = true;
        EXPECT_FALSE(store_.ListPositionSchemes("Hall", &found));
        EXPECT_FALSE(found);
        EXPECT_EQ(store_.GetSchemeCount(), 0);
        EXPECT_EQ(store_.GetSchemeName(0), "");
    }
}

// A name passed to ReloadPositionSchemes becomes the current name only. The working tables and the
// stored Name are not touched.
TEST_F(PositionStoreTest, PresetFileNameChangesOnlyTheName) {
    ASSERT_TRUE(store_.ReloadPositionSchemes("Room"));
    EXPECT_EQ(store_.CurrentSchemeName(), "Room");
    EXPECT_EQ(testreg::Read(kCurrent, "BalanceTable").data, kHallBalance);
    EXPECT_EQ(testreg::Read(kCurrent, "Name").Text(), "Hall");
    EXPECT_TRUE(sim::DriverRequests().empty());
}

// A named load returns 1 and fills both buffers. It also copies both tables into the working
// scheme and writes the working Name.
TEST_F(PositionStoreTest, LoadingASchemeCopiesItIntoTheWorkingScheme) {
    ASSERT_TRUE(store_.ReloadPositionSchemes());
    EXPECT_EQ(store_.LoadPositionScheme(balance_.data(), fader_.data(), 19, "Room"), 1);
    EXPECT_EQ(balance_, kRoomBalance);
    EXPECT_EQ(fader_, kRoomFader);
    EXPECT_EQ(testreg::Read(kCurrent, "BalanceTable").data, kRoomBalance);
    EXPECT_EQ(testreg::Read(kCurrent, "FaderTable").data, kRoomFader);
    EXPECT_EQ(testreg::Read(kCurrent, "Name").Text(), "Room");
    EXPECT_EQ(store_.CurrentSchemeName(), "Hall");  // the page sets the name itself
    EXPECT_TRUE(sim::DriverRequests().empty());
}

TEST_F(PositionStoreTest, LoadingTheWorkingSchemeSetsTheName) {
    // A null scheme means the working scheme: its tables are read, and the current name is taken
    // from its Name value.
    EXPECT_EQ(store_.LoadPositionScheme(balance_.data(), fader_.data(), 19, nullptr), 1);
    EXPECT_EQ(balance_, kHallBalance);
    EXPECT_EQ(fader_, kHallFader);
    EXPECT_EQ(store_.CurrentSchemeName(), "Hall");
}

// Each failure returns 0, fills the buffers with the fallback and leaves the working fader and
// Name as they were. The store's current name is cleared to "" only when the working scheme itself
// failed to load.
TEST_F(PositionStoreTest, UnreadableSchemeGivesFallbackAndLeavesWorkingScheme) {
    struct Case {
        const char* name;
        const char* scheme;
        void (*damage)();
        const char* expectedName;
    } cases[] = {
        {"unknown scheme", "Gone", [] {}, "Hall"},
        {"scheme without fader", "Room", [] { testreg::DeleteValue(kPositioning + "\\Room", "FaderTable"); }, "Hall"},
        {"oversized table", "Room", [] { testreg::WriteBinary(kPositioning + "\\Room", "BalanceTable", Bytes(20, 1)); },
         "Hall"},
        {"working scheme without balance", nullptr,
         [] { testreg::DeleteValue(kCurrent, "BalanceTable"); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteInstallation();
        ASSERT_TRUE(store_.ReloadPositionSchemes());
        c.damage();
        const auto workingBefore = testreg::Read(kCurrent, "FaderTable").data;
        balance_.assign(19, 0xEE);
        fader_.assign(19, 0xEE);
        EXPECT_EQ(store_.LoadPositionScheme(balance_.data(), fader_.data(), 19, c.scheme), 0);
        EXPECT_EQ(balance_, kFallbackBalance);
        EXPECT_EQ(fader_, kFallbackFader);
        EXPECT_EQ(testreg::Read(kCurrent, "FaderTable").data, workingBefore);
        EXPECT_EQ(testreg::Read(kCurrent, "Name").Text(), "Hall");
        EXPECT_EQ(store_.CurrentSchemeName(), c.expectedName);
    }
}

// A stored table shorter than 19 bytes still loads and returns 1. Its bytes overlay the fallback,
// so 1, 2, 3 are followed by sixteen 64s. The full 19 bytes are written to the working scheme.
TEST_F(PositionStoreTest, ShortStoredTableKeepsTheRestAtTheFallback) {
    testreg::WriteBinary(kPositioning + "\\Room", "BalanceTable", Bytes{1, 2, 3});
    EXPECT_EQ(store_.LoadPositionScheme(balance_.data(), fader_.data(), 19, "Room"), 1);
    Bytes expected(19, 64);
    expected[0] = 1, expected[1] = 2, expected[2] = 3;
    EXPECT_EQ(balance_, expected);
    EXPECT_EQ(testreg::Read(kCurrent, "BalanceTable").data, expected);
}

TEST_F(PositionStoreTest, OnlyNineteenByteTablesAreTaken) {
    // The size must be exactly 19. With 0, 18 or 20, a load leaves the buffers at 0xEE and a store
    // creates no key and leaves the working scheme alone.
    for (int size : {0, 18, 20}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(store_.LoadPositionScheme(balance_.data(), fader_.data(), size, "Room"), 0);
        EXPECT_EQ(balance_, Bytes(19, 0xEE));
        store_.StorePositionScheme(kRoomBalance.data(), kRoomFader.data(), size, "New");
        EXPECT_FALSE(testreg::KeyExists(kPositioning + "\\New"));
        EXPECT_EQ(testreg::Read(kCurrent, "BalanceTable").data, kHallBalance);
    }
    // A null balance buffer also fails.
    EXPECT_EQ(store_.LoadPositionScheme(nullptr, fader_.data(), 19, "Room"), 0);
}

// Each table given is written as REG_BINARY to both the named and the working scheme. A null table
// is skipped in both places, so the working scheme keeps Hall's copy. A named store also sets the
// working Name, while a null name writes only the working scheme.
TEST_F(PositionStoreTest, StoringWritesTheSchemeAndTheWorkingScheme) {
    struct Case {
        const char* name;
        const char* scheme;
        bool balance;
        bool fader;
    } cases[] = {
        {"named, both tables", "Studio", true, true},
        {"named, fader only", "Studio", false, true},
        {"named, balance only", "Studio", true, false},
        {"working only", nullptr, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteInstallation();
        store_.StorePositionScheme(c.balance ? kRoomBalance.data() : nullptr, c.fader ? kRoomFader.data() : nullptr,
                                   19, c.scheme);
        EXPECT_EQ(testreg::Read(kCurrent, "BalanceTable").data, c.balance ? kRoomBalance : kHallBalance);
        EXPECT_EQ(testreg::Read(kCurrent, "FaderTable").data, c.fader ? kRoomFader : kHallFader);
        EXPECT_EQ(testreg::Read(kCurrent, "BalanceTable").type, static_cast<DWORD>(REG_BINARY));
        if (c.scheme != nullptr) {
            const std::string key = kPositioning + "\\" + c.scheme;
            EXPECT_TRUE(testreg::KeyExists(key));
            EXPECT_EQ(testreg::Read(key, "BalanceTable").present, c.balance);
            EXPECT_EQ(testreg::Read(key, "FaderTable").present, c.fader);
            EXPECT_EQ(testreg::Read(kCurrent, "Name").Text(), c.scheme);
        } else {
            EXPECT_EQ(testreg::Read(kCurrent, "Name").Text(), "Hall");
        }
    }
    EXPECT_TRUE(sim::DriverRequests().empty());
}

TEST_F(PositionStoreTest, SchemeNamesTheListingCannotReadAreNotStored) {
    // A 100-character name and an empty name are both refused: no subkey appears and the working
    // scheme is not touched. A 99-character name is accepted and becomes the third listed scheme.
    for (const std::string& name : {std::string(100, 'Z'), std::string()}) {
        store_.StorePositionScheme(kRoomBalance.data(), kRoomFader.data(), 19, name.c_str());
        EXPECT_EQ(testreg::Subkeys(kPositioning), (std::vector<std::string>{"CurrentScheme", "Hall", "Room"}));
        EXPECT_EQ(testreg::Read(kCurrent, "BalanceTable").data, kHallBalance);
    }
    store_.StorePositionScheme(kRoomBalance.data(), kRoomFader.data(), 19, std::string(99, 'Z').c_str());
    ASSERT_TRUE(store_.ListPositionSchemes());
    EXPECT_EQ(store_.GetSchemeCount(), 3);
}

// A successful delete removes the key and relists. Deleting the same name again, a null name or an
// empty name returns false.
TEST_F(PositionStoreTest, DeletingRemovesTheSchemeAndRelists) {
    ASSERT_TRUE(store_.ReloadPositionSchemes());
    EXPECT_TRUE(store_.DeletePositionScheme("Room"));
    EXPECT_FALSE(testreg::KeyExists(kPositioning + "\\Room"));
    EXPECT_EQ(StoreNames(store_), (std::vector<std::string>{"Hall"}));
    EXPECT_FALSE(store_.DeletePositionScheme("Room"));
    EXPECT_FALSE(store_.DeletePositionScheme(nullptr));
    // An empty name must not take the whole positioning key with it.
    EXPECT_FALSE(store_.DeletePositionScheme(""));
    EXPECT_EQ(testreg::Subkeys(kPositioning), (std::vector<std::string>{"CurrentScheme", "Hall"}));
}

// Only a name that appears in the current list can be deleted. Stage is listed because it is a
// direct subkey, yet the nested path, the working key and names with a leading or trailing
// backslash are all refused and their keys remain.
TEST_F(PositionStoreTest, OnlyListedSchemesAreDeleted) {
    // Keys the list never shows: the working scheme and a nested key.
    WriteScheme(kPositioning + "\\Stage\\Left", kRoomBalance, kRoomFader, 64);
    ASSERT_TRUE(store_.ReloadPositionSchemes());
    ASSERT_EQ(StoreNames(store_), (std::vector<std::string>{"Hall", "Room", "Stage"}));
    for (const char* name : {"CurrentScheme", "Stage\\Left", "Hall\\", "\\Hall"}) {
        EXPECT_FALSE(store_.DeletePositionScheme(name)) << name;
    }
    EXPECT_TRUE(testreg::KeyExists(kCurrent));
    EXPECT_TRUE(testreg::KeyExists(kPositioning + "\\Stage\\Left"));
    EXPECT_TRUE(testreg::KeyExists(kPositioning + "\\Hall"));
    EXPECT_EQ(StoreNames(store_), (std::vector<std::string>{"Hall", "Room", "Stage"}));
}

// Each call below takes a pointer into a name the store handed out, and the call itself relists.
// The expected results show the name is still used as it was passed.
TEST_F(PositionStoreTest, NamesFromTheListCanBeHandedBackToOperationsThatRelist) {
    // Names long enough to live outside the list's own storage, as the page
    // hands them back.
    testreg::DeleteTree(kPositioning);
    const std::vector<std::string> names = {"Cathedral with a long name", "Jazz club with a long name"};
    for (const auto& name : names) WriteScheme(kPositioning + "\\" + name, kHallBalance, kHallFader, 64);
    WriteScheme(kCurrent, kHallBalance, kHallFader, 64);
    ASSERT_TRUE(store_.ListPositionSchemes());
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(store_.ReloadPositionSchemes(store_.GetSchemeName(i).c_str()));
        EXPECT_EQ(store_.CurrentSchemeName(), names[i]);
        bool found = false;
        ASSERT_TRUE(store_.ListPositionSchemes(store_.GetSchemeName(i).c_str(), &found));
        EXPECT_TRUE(found) << names[i];
    }
    EXPECT_TRUE(store_.DeletePositionScheme(store_.GetSchemeName(0).c_str()));
    EXPECT_EQ(StoreNames(store_), (std::vector<std::string>{names[1]}));
    // After the delete only one scheme remains, so index 1 is out of range and gives an empty
    // string.
    EXPECT_EQ(store_.GetSchemeName(1), "") << "outside the list";
}

// The current scheme counts as saved only when the named scheme exists and its balance, fader and
// flags all equal the working copy's. Missing flags on both sides is not a match. An empty current
// name counts as saved even when the working key is gone.
TEST_F(PositionStoreTest, SavedOnlyWhenTablesAndFlagsAllMatch) {
    struct Case {
        const char* name;
        const char* current;  // the current scheme name
        void (*change)();
        bool expected;
    } cases[] = {
        {"same", "Hall", [] {}, true},
        {"no current name", "", [] { testreg::DeleteTree(kCurrent); }, true},
        {"other scheme", "Room", [] {}, false},
        {"equal balance, other fader", "Hall",
         [] { testreg::WriteBinary(kPositioning + "\\Hall", "FaderTable", kRoomFader); }, false},
        {"other flags", "Hall", [] { testreg::WriteNumber(kCurrent, "Flags", 96, REG_DWORD); }, false},
        {"scheme gone", "Hall", [] { testreg::DeleteTree(kPositioning + "\\Hall"); }, false},
        {"flags missing on both sides", "Hall",
         [] {
             testreg::DeleteValue(kCurrent, "Flags");
             testreg::DeleteValue(kPositioning + "\\Hall", "Flags");
         },
         false},
        {"working table missing", "Hall", [] { testreg::DeleteValue(kCurrent, "FaderTable"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteInstallation();
        store_.ReloadPositionSchemes(c.current);
        c.change();
        EXPECT_EQ(store_.IsCurrentSchemeSaved(), c.expected);
    }
}

// Flags always go to the working scheme as REG_DWORD, and also to the named scheme when one is
// given. Without a name, Hall keeps 96.
TEST_F(PositionStoreTest, FlagsGoToTheWorkingSchemeAndTheNamedOne) {
    ASSERT_TRUE(store_.SetPositionFlags(96, "Hall"));
    EXPECT_EQ(testreg::Read(kCurrent, "Flags").Number(), 96u);
    EXPECT_EQ(testreg::Read(kCurrent, "Flags").type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(testreg::Read(kPositioning + "\\Hall", "Flags").Number(), 96u);
    ASSERT_TRUE(store_.SetPositionFlags(64));
    EXPECT_EQ(testreg::Read(kPositioning + "\\Hall", "Flags").Number(), 96u);
    DWORD flags = 0;
    ASSERT_TRUE(store_.GetPositionFlags(&flags));
    EXPECT_EQ(flags, 64u);

    testreg::DeleteTree(kCurrent);
    flags = 7;
    // If reading the flags fails, the output is left as it was (7 stays 7). Setting the flags
    // recreates the missing working key.
    EXPECT_FALSE(store_.GetPositionFlags(&flags));
    EXPECT_EQ(flags, 7u);
    // The key is created for the flags.
    ASSERT_TRUE(store_.SetPositionFlags(64));
    EXPECT_EQ(testreg::Read(kCurrent, "Flags").Number(), 64u);
}

// Each call sends one IOCTL_SF_COMMAND block of six words: size 24, the command, index, balance,
// fader and a zero. Only the low byte of balance and fader is sent, so 0x1FF and -1 both become
// 0xFF.
TEST_F(PositionStoreTest, SourcePositionRequestCarriesTheLowBytes) {
    struct Case {
        int index, balance, fader;
        std::vector<DWORD> words;
    } cases[] = {
        {0, 64, 0, {24, SFCMD_SOURCE_POSITION, 0, 64, 0, 0}},
        {18, 127, 127, {24, SFCMD_SOURCE_POSITION, 18, 127, 127, 0}},
        {17, 0x1FF, -1, {24, SFCMD_SOURCE_POSITION, 17, 0xFF, 0xFF, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        sim::ClearDriverRequests();
        store_.SendSourcePosition(c.index, c.balance, c.fader);
        ASSERT_EQ(sim::DriverRequests().size(), 1u);
        EXPECT_EQ(sim::DriverRequests()[0].code, IOCTL_SF_COMMAND);
        EXPECT_EQ(CommandWords(sim::DriverRequests()[0]), c.words);
    }
    // The driver placed the in-range sources where they were sent.
    EXPECT_EQ(sim::SimulatedDriverState().balance[18], 127);
    EXPECT_EQ(sim::SimulatedDriverState().fader[18], 127);
}

}  // namespace
