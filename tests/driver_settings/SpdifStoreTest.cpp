/*
 * Tests the S/PDIF settings store against the simulated driver: loading and saving its three
 * stored words, changing the input mode, changing the output source with its DVD fallback, the
 * channel-status bits and the receiver-status query. The fixture deletes the three values and the
 * OUT subkey, so a load sees nothing stored unless the test writes it first. Most tests follow the
 * same order: load, set a starting state, clear the recorded driver requests, arm a refusal if the
 * case has one, then make one change. They then compare the commands the driver received, the
 * store's field and the registry word. Each parameter struct has a name that PrintTo and the
 * suite's name generator use, so a failing case is reported by that name.
 */
#include <gtest/gtest.h>

#include "SettingsFixture.h"
#include "driver/SettingsKeys.h"
#include "driver/SpdifStore.h"

namespace {

const std::string kSpdif = settings_keys::kSpdif;
// Status for the refused receiver-status request. Any nonzero status counts as a refusal, as
// AnyStatusButZeroCountsAsRefused shows with 5.
constexpr DWORD kRefused = 34;

class SpdifStoreTest : public SettingsTest {
protected:
    SpdifStoreTest() {
        // Deleting the stored words makes every load start from the defaults unless a test writes
        // a value first.
        for (const char* name : {"SPDIFEnableInput", "SPDIFOutputSource", "SPDIFMixOutputCP"})
            DeleteStored(kSpdif, name);
        // Dropping the OUT subkey removes any PreemphasisOn left over, so its absence can be
        // checked after a save.
        DeleteStoredKey(kSpdif + "\\OUT");
    }
    CSpdifStore store_{channel_};
};

// With nothing stored the load gives input mode 0, output source 1, copy permission 1 and the mix
// as output, without contacting the driver or writing anything.
TEST_F(SpdifStoreTest, LoadTakesTheDefaultsWhenNothingIsStored) {
    store_.LoadSpdifSettings();
    EXPECT_EQ(store_.InputMode(), 0);
    EXPECT_EQ(store_.OutputSource(), 1);
    EXPECT_EQ(store_.CopyPermission(), 1);
    EXPECT_TRUE(store_.IsMixOutput());
    EXPECT_TRUE(sim::DriverRequests().empty());
    EXPECT_FALSE(ReadStored(kSpdif, "SPDIFEnableInput").exists) << "defaults are not written back";
}

// One stored form of SPDIFOutputSource: registry type, raw bytes, and the source the load should
// produce from them.
struct StoredWord {
    const char* name;
    DWORD type;
    std::vector<BYTE> bytes;
    int expected;
};
void PrintTo(const StoredWord& c, std::ostream* out) { *out << c.name; }

class SpdifLoadTest : public SpdifStoreTest, public ::testing::WithParamInterface<StoredWord> {};

// Any type is read; more than four bytes never reach the field.
TEST_P(SpdifLoadTest, ReadsTheOutputSourceFromAnyTypeOfAtMostFourBytes) {
    const StoredWord& stored = GetParam();
    // The bytes are written raw under the case's type, so short, long and empty values reach the
    // loader exactly as listed.
    WriteStored(kSpdif, "SPDIFOutputSource", stored.type, stored.bytes.data(), DWORD(stored.bytes.size()));
    // The other two words get values other than their defaults, so the test also shows they are
    // read next to the odd output value.
    WriteStoredBinaryWord(kSpdif, "SPDIFEnableInput", 2);
    WriteStoredBinaryWord(kSpdif, "SPDIFMixOutputCP", 0);
    store_.LoadSpdifSettings();
    EXPECT_EQ(store_.OutputSource(), stored.expected);
    EXPECT_EQ(store_.InputMode(), 2);
    EXPECT_EQ(store_.CopyPermission(), 0);
}

// The bytes are read little-endian: {0x34, 0x12} gives 0x1234. Values longer than four bytes, such
// as eight bytes or 300 characters of text, leave the default 1. An empty value exists, so it
// gives 0 rather than the default.
INSTANTIATE_TEST_SUITE_P(
    Values, SpdifLoadTest,
    ::testing::Values(StoredWord{"Binary", REG_BINARY, {3, 0, 0, 0}, 3},
                      StoredWord{"Dword", REG_DWORD, {2, 0, 0, 0}, 2},
                      StoredWord{"OneByte", REG_BINARY, {2}, 2},
                      StoredWord{"TwoBytes", REG_BINARY, {0x34, 0x12}, 0x1234},
                      StoredWord{"EightBytesTakeTheDefault", REG_BINARY, {3, 0, 0, 0, 9, 9, 9, 9}, 1},
                      StoredWord{"LongTextTakesTheDefault", REG_SZ, std::vector<BYTE>(300, 'x'), 1},
                      StoredWord{"Empty", REG_BINARY, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpdifStoreTest, SaveWritesTheThreeValuesAsFourByteBinaries) {
    WriteStoredBinaryWord(kSpdif, "SPDIFOutputSource", 3);
    WriteStoredBinaryWord(kSpdif, "SPDIFEnableInput", 2);
    WriteStoredBinaryWord(kSpdif, "SPDIFMixOutputCP", 0);
    store_.LoadSpdifSettings();
    // Deleting the whole key after the load makes the save recreate it, so all three words must
    // come from the store's fields.
    DeleteStoredKey(kSpdif);
    store_.SaveSpdifSettings();
    EXPECT_TRUE(HoldsWord(kSpdif, "SPDIFEnableInput", 2));
    EXPECT_TRUE(HoldsWord(kSpdif, "SPDIFOutputSource", 3));
    EXPECT_TRUE(HoldsWord(kSpdif, "SPDIFMixOutputCP", 0));
    // The save writes only the three words: preemphasis is stored only by its own setter.
    EXPECT_FALSE(ReadStored(kSpdif + "\\OUT", "PreemphasisOn").exists);
}

// --- input mode -------------------------------------------------------------

struct InputChange {
    const char* name;
    int from;
    int to;
    DWORD refusedCommand;  // 0: none refused
    std::vector<CommandWords> expected;
    int result;
};
void PrintTo(const InputChange& c, std::ostream* out) { *out << c.name; }

// Expected command words between the S/PDIF input and the mix node. Autosense is the only one
// carrying a third argument, 2000.
constexpr CommandWords kStop{SFCMD_AUTOSENSE_STOP, SFNODE_SPDIF_IN, SFNODE_MIX, 0, 0};
constexpr CommandWords kDisconnectInput{SFCMD_DISCONNECT, SFNODE_SPDIF_IN, SFNODE_MIX, 0, 0};
constexpr CommandWords kConnectInput{SFCMD_CONNECT, SFNODE_SPDIF_IN, SFNODE_MIX, 0, 0};
constexpr CommandWords kAutosense{SFCMD_AUTOSENSE, SFNODE_SPDIF_IN, SFNODE_MIX, 2000, 0};

class SpdifInputTest : public SpdifStoreTest, public ::testing::WithParamInterface<InputChange> {};

// Cases show the modes: 0 off, 1 automatic (autosense), 2 always on (input connected to the mix).
// Leaving automatic sends stop then disconnect, and leaving always-on sends a disconnect. The
// entry command follows.
TEST_P(SpdifInputTest, LeavesTheOldModeThenEntersTheNewOne) {
    const InputChange& change = GetParam();
    store_.LoadSpdifSettings();
    store_.SetSpdifInputMode(change.from);
    ASSERT_EQ(store_.InputMode(), change.from);
    sim::ClearDriverRequests();
    // The two-argument refusal refuses every request with that command until the refusals are
    // cleared.
    if (change.refusedCommand != 0) sim::RefuseDriverRequest(IOCTL_SF_COMMAND, change.refusedCommand);

    store_.SetSpdifInputMode(change.to);

    EXPECT_EQ(Commands(), change.expected);
    EXPECT_EQ(store_.InputMode(), change.result);
    EXPECT_TRUE(HoldsWord(kSpdif, "SPDIFEnableInput", DWORD(change.result)));
    // The simulated driver's routing and autosense flags are compared only in the cases without a
    // refusal.
    if (change.refusedCommand == 0) {
        EXPECT_EQ(sim::SimulatedDriverState().inputRouted, change.result == 2);
        EXPECT_EQ(sim::SimulatedDriverState().autosense, change.result == 1);
    }
}

// A refused leaving step ends the sequence and keeps the old mode: StopRefusedKeepsAutomatic sends
// only the stop and stays at 1. A refused entering step ends in mode 0, which is then stored.
INSTANTIATE_TEST_SUITE_P(
    Changes, SpdifInputTest,
    ::testing::Values(
        InputChange{"OffToAutomatic", 0, 1, 0, {kAutosense}, 1},
        InputChange{"OffToAlwaysOn", 0, 2, 0, {kConnectInput}, 2},
        InputChange{"AutomaticToAlwaysOn", 1, 2, 0, {kStop, kDisconnectInput, kConnectInput}, 2},
        InputChange{"AutomaticToOff", 1, 0, 0, {kStop, kDisconnectInput}, 0},
        InputChange{"AlwaysOnToAutomatic", 2, 1, 0, {kDisconnectInput, kAutosense}, 1},
        InputChange{"Unchanged", 2, 2, 0, {}, 2},
        InputChange{"StopRefusedKeepsAutomatic", 1, 2, SFCMD_AUTOSENSE_STOP, {kStop}, 1},
        InputChange{"DisconnectRefusedKeepsAutomatic", 1, 0, SFCMD_DISCONNECT, {kStop, kDisconnectInput}, 1},
        InputChange{"DisconnectRefusedKeepsAlwaysOn", 2, 1, SFCMD_DISCONNECT, {kDisconnectInput}, 2},
        InputChange{"AutosenseRefusedEndsOff", 0, 1, SFCMD_AUTOSENSE, {kAutosense}, 0},
        InputChange{"ConnectRefusedEndsOff", 1, 2, SFCMD_CONNECT, {kStop, kDisconnectInput, kConnectInput}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A mode outside 0 to 2 sends nothing and is still stored. Leaving it later sends no stop or
// disconnect, so only the autosense for mode 1 follows.
TEST_F(SpdifStoreTest, AModeOutsideTheRangeIsStoredWithoutARequest) {
    store_.LoadSpdifSettings();
    store_.SetSpdifInputMode(7);
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(store_.InputMode(), 7);
    EXPECT_TRUE(HoldsWord(kSpdif, "SPDIFEnableInput", 7));
    store_.SetSpdifInputMode(1);
    EXPECT_EQ(Commands(), (std::vector<CommandWords>{kAutosense})) << "mode 7 has nothing to leave";
}

// A connect refused with status 5 fails like any other refusal: mode 2 is not entered, and 0 is
// kept and written.
TEST_F(SpdifStoreTest, AnyStatusButZeroCountsAsRefused) {
    store_.LoadSpdifSettings();
    sim::RefuseDriverRequest(IOCTL_SF_COMMAND, SFCMD_CONNECT, 5);
    store_.SetSpdifInputMode(2);
    EXPECT_EQ(store_.InputMode(), 0);
    EXPECT_TRUE(HoldsWord(kSpdif, "SPDIFEnableInput", 0));
}

// The input-mode change writes the output source and copy permission too, here their defaults 1
// and 1, which until then existed only in memory.
TEST_F(SpdifStoreTest, InputChangeSavesTheOtherSettingsFirst) {
    store_.LoadSpdifSettings();
    ASSERT_FALSE(ReadStored(kSpdif, "SPDIFOutputSource").exists);
    store_.SetSpdifInputMode(1);
    EXPECT_TRUE(HoldsWord(kSpdif, "SPDIFOutputSource", 1));
    EXPECT_TRUE(HoldsWord(kSpdif, "SPDIFMixOutputCP", 1));
}

// --- output source ----------------------------------------------------------

struct OutputChange {
    const char* name;
    int from;
    int to;
    bool inputSignal;      // passing the input through needs a signal there
    DWORD refusedCommand;  // refused with status 34; 0: none
    std::vector<DWORD> sourceNodes;  // connect/disconnect requests: command and source node
    std::vector<DWORD> commands;
    int result;
};
void PrintTo(const OutputChange& c, std::ostream* out) { *out << c.name; }

class SpdifOutputTest : public SpdifStoreTest, public ::testing::WithParamInterface<OutputChange> {};

// Every connect or disconnect here runs from a source node to the S/PDIF output with a zero fourth
// word. Only a connect carries a fifth word, where the driver reports whether the route was made.
TEST_P(SpdifOutputTest, DisconnectsTheOldSourceThenConnectsTheNewOne) {
    const OutputChange& change = GetParam();
    sim::SpdifInputSignal signal;
    signal.present = change.inputSignal;
    sim::SetSpdifInput(signal);
    store_.LoadSpdifSettings();  // source 1
    store_.SetSpdifOutputSource(change.from);
    ASSERT_EQ(store_.OutputSource(), change.from);
    // Saving the starting source means the registry already holds it before the change under test.
    store_.SaveSpdifSettings();
    sim::ClearDriverRequests();
    if (change.refusedCommand != 0) sim::RefuseDriverRequest(IOCTL_SF_COMMAND, change.refusedCommand);

    store_.SetSpdifOutputSource(change.to);

    const std::vector<CommandWords> sent = Commands();
    std::vector<DWORD> commands, nodes;
    for (const CommandWords& words : sent) {
        commands.push_back(words[0]);
        nodes.push_back(words[1]);
        EXPECT_EQ(words[2], SFNODE_SPDIF_OUT);
        EXPECT_EQ(words[3], 0u);
        if (words[0] == SFCMD_CONNECT)
            EXPECT_NE(words[4], 0u) << "a connect carries the address of its result word";
        else
            EXPECT_EQ(words[4], 0u);
    }
    EXPECT_EQ(commands, change.commands);
    EXPECT_EQ(nodes, change.sourceNodes);
    EXPECT_EQ(store_.OutputSource(), change.result);
    EXPECT_TRUE(HoldsWord(kSpdif, "SPDIFOutputSource", DWORD(change.result)));
}

// Short names so the case table's command lists fit on one line.
constexpr DWORD C = SFCMD_CONNECT;
constexpr DWORD D = SFCMD_DISCONNECT;

// Sources, as the node lists show: 0 off, 1 mix, 2 input, 3 DVD. The old source is disconnected
// before the new one is connected, and a refused disconnect stops there and keeps source 1.
// Without an input signal the input connect is followed by a DVD connect, ending at 3. Refusing
// every connect also fails the DVD one, ending at 0. Source 9 disconnects the mix, connects
// nothing and is stored as given.
INSTANTIATE_TEST_SUITE_P(
    Changes, SpdifOutputTest,
    ::testing::Values(
        OutputChange{"MixToInput", 1, 2, true, 0, {SFNODE_MIX, SFNODE_SPDIF_IN}, {D, C}, 2},
        OutputChange{"MixToDvd", 1, 3, false, 0, {SFNODE_MIX, SFNODE_DVD}, {D, C}, 3},
        OutputChange{"MixToOff", 1, 0, false, 0, {SFNODE_MIX}, {D}, 0},
        OutputChange{"OffToMix", 0, 1, false, 0, {SFNODE_MIX}, {C}, 1},
        OutputChange{"Unchanged", 1, 1, false, 0, {}, {}, 1},
        // The driver cannot pass through an input without a signal: the DVD stream goes out.
        OutputChange{"InputRefusedFallsBackToDvd", 1, 2, false, 0,
                     {SFNODE_MIX, SFNODE_SPDIF_IN, SFNODE_DVD}, {D, C, C}, 3},
        OutputChange{"EveryConnectRefusedEndsOff", 1, 2, true, SFCMD_CONNECT,
                     {SFNODE_MIX, SFNODE_SPDIF_IN, SFNODE_DVD}, {D, C, C}, 0},
        OutputChange{"DisconnectRefusedKeepsTheMix", 1, 2, true, SFCMD_DISCONNECT, {SFNODE_MIX}, {D}, 1},
        OutputChange{"SourceOutsideTheRange", 1, 9, false, 0, {SFNODE_MIX}, {D}, 9}),
    [](const auto& info) { return std::string(info.param.name); });

// The driver accepts the input connect but its result word says the route was not made. The DVD
// connect that follows is judged by its own result word, so the DVD node ends routed and the
// source becomes 3.
TEST_F(SpdifStoreTest, TheFallbackIsJudgedByItsOwnResultWord) {
    store_.LoadSpdifSettings();
    store_.SetSpdifOutputSource(2);  // no input signal: the driver marks the route as not made
    ASSERT_EQ(store_.OutputSource(), 3);
    EXPECT_EQ(sim::SimulatedDriverState().outputSourceNode, SFNODE_DVD);
}

// --- channel status ---------------------------------------------------------

TEST_F(SpdifStoreTest, CopyPermissionIsWrittenAndSentWithThePreemphasis) {
    store_.LoadSpdifSettings();
    store_.SetSpdifCopyPermission(0);
    store_.SetSpdifPreemphasis(1);
    store_.SetSpdifPreemphasis(1);  // unchanged: nothing
    const std::vector<CommandWords> expected{{SFCMD_CHANNEL_STATUS, 1, 1, 0, 0},
                                             {SFCMD_CHANNEL_STATUS, 1, 2, 0, 0}};
    EXPECT_EQ(Commands(), expected);
    EXPECT_TRUE(HoldsWord(kSpdif, "SPDIFMixOutputCP", 0));
    EXPECT_TRUE(HoldsWord(kSpdif + "\\OUT", "PreemphasisOn", 1));
    EXPECT_EQ(sim::SimulatedDriverState().copyPermission, 0u);
    EXPECT_EQ(sim::SimulatedDriverState().preEmphasis, 1u);
}

// A refused channel-status request makes both setters return false and leaves the fields, the
// registry words and the driver's copy bit at their previous values.
TEST_F(SpdifStoreTest, ARefusedChannelStatusKeepsTheBits) {
    store_.LoadSpdifSettings();
    sim::RefuseDriverRequest(IOCTL_SF_COMMAND, SFCMD_CHANNEL_STATUS);
    EXPECT_FALSE(store_.SetSpdifCopyPermission(0));
    EXPECT_FALSE(store_.SetSpdifPreemphasis(1));
    EXPECT_EQ(store_.CopyPermission(), 1);
    EXPECT_EQ(store_.Preemphasis(), 0);
    EXPECT_TRUE(HoldsWord(kSpdif, "SPDIFMixOutputCP", 1));
    EXPECT_TRUE(HoldsWord(kSpdif + "\\OUT", "PreemphasisOn", 0));
    EXPECT_EQ(sim::SimulatedDriverState().copyPermission, 1u);
}

// --- receiver ---------------------------------------------------------------

TEST_F(SpdifStoreTest, ReceiverStatusCarriesSignalCopyrightPreemphasisAndRate) {
    sim::SpdifInputSignal signal;
    signal.present = true;
    signal.sampleRate = 44100;
    signal.copyright = true;
    signal.preEmphasis = true;
    sim::SetSpdifInput(signal);
    EXPECT_TRUE(store_.QuerySpdifStatus());
    EXPECT_EQ(store_.ReceiverStatus(), 1u | 0x10u | 0x100u | 44100u << 12);

    const std::vector<CommandWords> sent = Commands();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][0], SFCMD_RX_STATUS);
    EXPECT_EQ(sent[0][1], SFNODE_SPDIF_IN);
    EXPECT_EQ(sent[0][2], SFNODE_MIX);
    // The status request's last two words must be nonzero and different from each other.
    EXPECT_NE(sent[0][3], 0u);
    EXPECT_NE(sent[0][4], 0u);
    EXPECT_NE(sent[0][3], sent[0][4]);
}

// A refused status request still makes QuerySpdifStatus return true, but both receiver words
// become 0, the same as no input.
TEST_F(SpdifStoreTest, ARefusedStatusRequestLooksLikeNoInput) {
    sim::SpdifInputSignal signal;
    signal.present = true;
    sim::SetSpdifInput(signal);
    ASSERT_TRUE(store_.QuerySpdifStatus());
    ASSERT_NE(store_.ReceiverStatus(), 0u);
    sim::RefuseDriverRequest(IOCTL_SF_COMMAND, SFCMD_RX_STATUS, kRefused);
    EXPECT_TRUE(store_.QuerySpdifStatus());
    EXPECT_EQ(store_.ReceiverStatus(), 0u);
    EXPECT_EQ(store_.ReceiverSecondWord(), 0u);
}

TEST_F(SpdifStoreTest, CopyBitIsThePermissionWithTheMixElseTheReceivedFlag) {
    sim::SpdifInputSignal signal;
    signal.present = true;
    signal.copyright = true;
    sim::SetSpdifInput(signal);
    WriteStoredBinaryWord(kSpdif, "SPDIFMixOutputCP", 0);
    store_.LoadSpdifSettings();
    store_.QuerySpdifStatus();
    EXPECT_EQ(store_.GetSpdifCopyBit(), 0) << "mix output: the permission";
    store_.SetSpdifOutputSource(2);
    ASSERT_EQ(store_.OutputSource(), 2);
    EXPECT_FALSE(store_.IsMixOutput());
    EXPECT_EQ(store_.GetSpdifCopyBit(), 1) << "passed through: the received copyright bit";
}

}  // namespace
