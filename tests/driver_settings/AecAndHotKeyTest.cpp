/*
 * Tests that CAecStore keeps the echo cancellation mode in the stored AECState value and passes it
 * to the simulated driver, and that CHotKeySwitch reads and writes GlobalHotKeys in the registry
 * on every call. Each fixture deletes its value in its constructor, so every test starts from a
 * missing value, while SettingsTest restores the keys and opens the driver channel.
 */
#include <gtest/gtest.h>

#include <string>

#include "SettingsFixture.h"
#include "driver/AecStore.h"
#include "driver/HotKeySwitch.h"
#include "driver/SettingsKeys.h"

namespace {

const std::string kAec = settings_keys::kAec;
const std::string kControlPanel = settings_keys::kControlPanel;

class AecStoreTest : public SettingsTest {
protected:
    AecStoreTest() { DeleteStored(kAec, "AECState"); }
    CAecStore store_{channel_};
};

TEST_F(AecStoreTest, LoadReadsTheModeOrZero) {
    // With AECState deleted, loading yields mode 0, does not create the value and sends no driver
    // request.
    store_.SyncAecState(true);
    EXPECT_EQ(store_.AecMode(), 0);
    EXPECT_FALSE(ReadStored(kAec, "AECState").exists);
    WriteStoredBinaryWord(kAec, "AECState", 2);
    store_.SyncAecState(true);
    EXPECT_EQ(store_.AecMode(), 2);
    EXPECT_TRUE(sim::DriverRequests().empty());
}

TEST_F(AecStoreTest, ModesZeroToTwoAreStoredAndSentEvenWhenUnchanged) {
    // The two zeros in a row show that setting an unchanged mode still writes the value and sends
    // one SFCMD_AEC_MODE command.
    for (int mode : {1, 2, 0, 0}) {
        sim::ClearDriverRequests();
        store_.SetAecMode(mode);
        EXPECT_EQ(store_.AecMode(), mode);
        EXPECT_TRUE(HoldsWord(kAec, "AECState", DWORD(mode)));
        EXPECT_EQ(Commands(), (std::vector<CommandWords>{{SFCMD_AEC_MODE, DWORD(mode), 0, 0, 0}}));
        EXPECT_EQ(sim::SimulatedDriverState().aecMode, DWORD(mode));
    }
}

TEST_F(AecStoreTest, OtherModesChangeNothing) {
    store_.SetAecMode(1);
    sim::ClearDriverRequests();
    // 3, -1 and 1000 lie outside 0 to 2, so the store, the stored value and the driver all keep
    // mode 1.
    for (int mode : {3, -1, 1000}) store_.SetAecMode(mode);
    EXPECT_EQ(store_.AecMode(), 1);
    EXPECT_TRUE(HoldsWord(kAec, "AECState", 1));
    EXPECT_TRUE(sim::DriverRequests().empty());
}

class HotKeySwitchTest : public SettingsTest {
protected:
    HotKeySwitchTest() { DeleteStored(kControlPanel, "GlobalHotKeys"); }
    CHotKeySwitch hotKeys_;
};

TEST_F(HotKeySwitchTest, IsReadAndWrittenThrough) {
    EXPECT_EQ(hotKeys_.GetGlobalHotKeys(), 0);
    hotKeys_.SetGlobalHotKeys(1);
    EXPECT_TRUE(HoldsWord(kControlPanel, "GlobalHotKeys", 1));
    EXPECT_EQ(hotKeys_.GetGlobalHotKeys(), 1);
    WriteStoredBinaryWord(kControlPanel, "GlobalHotKeys", 0);
    EXPECT_EQ(hotKeys_.GetGlobalHotKeys(), 0) << "nothing is kept in between";
    EXPECT_TRUE(sim::DriverRequests().empty());
}

}  // namespace
