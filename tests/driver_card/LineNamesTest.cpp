/*
 * Checks that ApplyLineNames renames mixer lines from a per-edition table. Each test opens a
 * simulated card with a chosen number of playback sources and snapshots every line's short name.
 * It then applies the names and compares the result with the snapshot, in which only the expected
 * entries may differ. The cases cover both tables, a table with rows past the device's sources, a
 * module without the string table, and a German thread locale.
 */
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <utility>

#include "CardDevices.h"
#include "driver/LineNames.h"
#include "mixer/MixerDevice.h"

namespace {

using Names = std::map<std::pair<int, int>, std::string>;

// Every line's short name, keyed by (destination, source; -1 itself).
Names ShortNames(CMixerBase& mixer) {
    Names names;
    for (int d = 0; d < mixer.GetDestinationCount(); ++d) {
        // Starting at -1 visits the destination line itself before its sources. If GetLine fails,
        // that key is left out of the map, so that line is simply not compared.
        for (int s = -1; s < mixer.GetSourceCount(d); ++s) {
            MixerLineRecord* line = nullptr;
            if (mixer.GetLine(d, s, line)) names[{d, s}] = line->line.szShortName;
        }
    }
    return names;
}

// Taking names by value leaves the caller's snapshot untouched. Only the keys in changes are
// overwritten. A change for a line the device lacks would add a key and so fail the comparison.
Names Renamed(Names names, const Names& changes) {
    for (const auto& [line, name] : changes) names[line] = name;
    return names;
}

// sixChannel picks the table, playbackSources sets the device topology, and changes lists only the
// lines expected to get a new name.
struct Case {
    const char* name;
    bool sixChannel;
    int playbackSources;
    Names changes;
};

// Makes gtest print a failing parameter as its case name instead of dumping the struct and its
// map.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class LineNamesTest : public ::testing::TestWithParam<Case> {};

TEST_P(LineNamesTest, EditionTableRenamesItsLines) {
    const Case& c = GetParam();
    // Devices must be installed before Open, because the mixer finds "Card" among the installed
    // devices.
    sim::InstallDevices({CardDevice("Card", c.playbackSources)});
    CMixerDevice mixer(sim::SimulatedMixerApi());
    ASSERT_TRUE(mixer.Open("Card", 0, 0));
    // Lines outside the table must keep whatever name the simulator gave them, so the snapshot is
    // taken before renaming.
    const Names before = ShortNames(mixer);

    // A null module name gives the test executable itself, which must carry the program's string
    // table.
    ApplyLineNames(mixer, c.sixChannel, ::GetModuleHandleA(nullptr));
    EXPECT_EQ(ShortNames(mixer), Renamed(before, c.changes));
}

// The last argument names each instantiation after Case::name. For example, the non-six-channel
// table on three sources renames only Master, Front, Rear, Wave and Mix, because sources 3 and up
// do not exist.
INSTANTIATE_TEST_SUITE_P(
    Tables, LineNamesTest,
    ::testing::Values(
        Case{"SixChannel", true, 11,
             {{{0, -1}, "Master"}, {{0, 1}, "Front"}, {{0, 2}, "Rear"}, {{0, 0}, "Wave"}, {{0, 10}, "Synth"},
              {{0, 9}, "Aux"}, {{0, 6}, "CD"}, {{0, 8}, "Line"}, {{0, 7}, "Mic"}, {{0, 5}, "Phones"},
              {{1, 0}, "Mix"}}},
        Case{"Brava", false, 8,
             {{{0, -1}, "Master"}, {{0, 1}, "Front"}, {{0, 2}, "Rear"}, {{0, 0}, "Wave"}, {{0, 3}, "CD"},
              {{0, 5}, "Line"}, {{0, 6}, "Aux"}, {{0, 7}, "Synth"}, {{0, 4}, "Mic"}, {{1, 0}, "Mix"}}},
        // The 5.1 table on a device with the Brava topology: rows 8 to 10 name
        // sources it does not have and are skipped.
        Case{"SixChannelOnFewerSources", true, 8,
             {{{0, -1}, "Master"}, {{0, 1}, "Front"}, {{0, 2}, "Rear"}, {{0, 0}, "Wave"}, {{0, 6}, "CD"},
              {{0, 7}, "Mic"}, {{0, 5}, "Phones"}, {{1, 0}, "Mix"}}},
        Case{"BravaOnThreeSources", false, 3,
             {{{0, -1}, "Master"}, {{0, 1}, "Front"}, {{0, 2}, "Rear"}, {{0, 0}, "Wave"}, {{1, 0}, "Mix"}}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A table row is applied only if its string loads from the given module, so a module without the
// table leaves every name unchanged.
TEST(LineNames, RowsWhoseStringDoesNotLoadAreSkipped) {
    sim::InstallDevices({CardDevice("Card", 11)});
    CMixerDevice mixer(sim::SimulatedMixerApi());
    ASSERT_TRUE(mixer.Open("Card", 0, 0));
    const Names before = ShortNames(mixer);
    // A module without the program's string table.
    ApplyLineNames(mixer, true, ::GetModuleHandleA("kernel32.dll"));
    EXPECT_EQ(ShortNames(mixer), before);
}

// The names come from the program's string table in the thread's language;
// the longest German one fills the short name's 11 characters.
TEST(LineNames, FollowTheThreadLanguage) {
    // Restores the thread locale in its destructor, which also runs when ASSERT_TRUE returns
    // early, so later tests keep the original language.
    struct GermanThread {
        LCID saved = GetThreadLocale();
        GermanThread() { SetThreadLocale(MAKELCID(MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), SORT_DEFAULT)); }
        ~GermanThread() { SetThreadLocale(saved); }
    } german;
    sim::InstallDevices({CardDevice("Card", 8)});
    CMixerDevice mixer(sim::SimulatedMixerApi());
    ASSERT_TRUE(mixer.Open("Card", 0, 0));
    ApplyLineNames(mixer, false, ::GetModuleHandleA(nullptr));
    Names names = ShortNames(mixer);
    // Only three lines are checked: "Master" is the same in German, while the source-4 row gives
    // "Mikro".
    EXPECT_EQ(names[std::make_pair(0, -1)], "Master");
    EXPECT_EQ(names[std::make_pair(0, 7)], "Synth");
    EXPECT_EQ(names[std::make_pair(0, 4)], "Mikro");
}

}  // namespace
