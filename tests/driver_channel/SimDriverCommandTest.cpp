/*
 * Drives the simulated driver's commands through CPropertyChannel and checks the status word
 * recorded for each request and the driver state it leaves. StateMachineTest runs tables of Steps
 * in order on one freshly started card, so each step sees what earlier steps left. SpdifOutputTest
 * adds a 4-byte low buffer whose address carries the transmitter route's result word. Other tests
 * cover receiver status words written to two caller addresses, refusals injected per command or
 * per IOCTL, and the ordered request log.
 */
#include <functional>
#include <string>

#include "SimDriverFixture.h"

namespace {

using SimDriverCommandTest = SimDriverTest;
using sim::DriverState;
// Status the simulated driver records for a rejected request; a rejected step must also leave the
// checked state as it was.
constexpr DWORD kBad = sim::SIM_STATUS_BAD_REQUEST;

// One command after another on one card: its status and what the card then holds.
struct Step {
    const char* what;
    DWORD command, a1, a2, a3, a4;
    DWORD status;
    // Check on the driver state after the command; null when the step checks only the status.
    std::function<bool(const DriverState&)> holds;
};

class StateMachineTest : public SimDriverTest {
protected:
    void RunSteps(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            // CommandStatus reads the status of the last recorded request, so rejected steps are
            // compared too, not only those the channel reports as done.
            EXPECT_EQ(CommandStatus(step.command, step.a1, step.a2, step.a3, step.a4), step.status);
            if (step.holds) {
                EXPECT_TRUE(step.holds(Driver()));
            }
        }
    }
};

// A second autosense at 1000 while one at 2000 runs is refused and keeps 2000. Routing the input
// needs a zero fourth argument. Each refused channel status, stereo expansion or AEC mode leaves
// the earlier value.
TEST_F(StateMachineTest, SpdifInputRoutingAndReceiverSettings) {
    RunSteps({
        {"autosense", SFCMD_AUTOSENSE, SFNODE_SPDIF_IN, SFNODE_MIX, 2000, 0, 0,
         [](const DriverState& s) { return s.autosense && s.autosenseInterval == 2000; }},
        {"autosense without interval", SFCMD_AUTOSENSE, SFNODE_SPDIF_IN, SFNODE_MIX, 0, 0, kBad,
         nullptr},
        {"autosense at another interval", SFCMD_AUTOSENSE, SFNODE_SPDIF_IN, SFNODE_MIX, 1000, 0, kBad,
         [](const DriverState& s) { return s.autosenseInterval == 2000; }},
        {"autosense stop", SFCMD_AUTOSENSE_STOP, SFNODE_SPDIF_IN, SFNODE_MIX, 0, 0, 0,
         [](const DriverState& s) { return !s.autosense; }},
        {"input to mix", SFCMD_CONNECT, SFNODE_SPDIF_IN, SFNODE_MIX, 0, 0, 0,
         [](const DriverState& s) { return s.inputRouted; }},
        {"input to mix with a result word", SFCMD_CONNECT, SFNODE_SPDIF_IN, SFNODE_MIX, 0, 0x2000,
         kBad, nullptr},
        {"mix to mix", SFCMD_CONNECT, SFNODE_MIX, SFNODE_MIX, 0, 0, kBad, nullptr},
        {"input off", SFCMD_DISCONNECT, SFNODE_SPDIF_IN, SFNODE_MIX, 0, 0, 0,
         [](const DriverState& s) { return !s.inputRouted; }},
        {"channel status", SFCMD_CHANNEL_STATUS, 1, 2, 0, 0, 0,
         [](const DriverState& s) { return s.copyPermission == 0 && s.preEmphasis == 1; }},
        {"channel status out of range", SFCMD_CHANNEL_STATUS, 3, 1, 0, 0, kBad,
         [](const DriverState& s) { return s.copyPermission == 0; }},
        {"stereo expansion on", SFCMD_STEREO_EXPAND_ON, 0, 0, 0, 0, 0,
         [](const DriverState& s) { return s.stereoExpansion; }},
        {"stereo expansion with an argument", SFCMD_STEREO_EXPAND_OFF, 1, 0, 0, 0, kBad,
         [](const DriverState& s) { return s.stereoExpansion; }},
        {"stereo expansion off", SFCMD_STEREO_EXPAND_OFF, 0, 0, 0, 0, 0,
         [](const DriverState& s) { return !s.stereoExpansion; }},
        {"aec always", SFCMD_AEC_MODE, 2, 0, 0, 0, 0,
         [](const DriverState& s) { return s.aecMode == 2; }},
        {"aec mode 3", SFCMD_AEC_MODE, 3, 0, 0, 0, kBad,
         [](const DriverState& s) { return s.aecMode == 2; }},
        {"unknown command", 0x20002, 0, 0, 0, 0, kBad, nullptr},
    });
}

// The speaker config takes either a bare code in a1 (form 1) or the card instance plus a word
// (form 2). Source 18 is the highest position accepted. Source 1 keeps its balance of 64. Only
// accepted resident requests count as set loads, so the refused value 2 leaves the count at 2.
TEST_F(StateMachineTest, SpeakersPositionsAndSampleSet) {
    // Read before the table because two steps pass the card's own instance; the refused step
    // passes the next number.
    const DWORD instance = Driver().instance;
    RunSteps({
        {"start-up code byte", SFCMD_SPEAKER_CONFIG, 0, 0, 0, 0, 0,
         [](const DriverState& s) { return s.speakerConfigForm == 1 && s.speakerConfig == 0; }},
        {"instance and word", SFCMD_SPEAKER_CONFIG, instance, 0x140004, 0, 0, 0,
         [](const DriverState& s) { return s.speakerConfigForm == 2 && s.speakerConfig == 0x140004; }},
        {"word with another instance", SFCMD_SPEAKER_CONFIG, instance + 1, 6, 0, 0, kBad,
         [](const DriverState& s) { return s.speakerConfig == 0x140004; }},
        {"change to 5.1", SFCMD_SPEAKER_CONFIG, 6, 0, 0, 0, 0,
         [](const DriverState& s) { return s.speakerConfigForm == 1 && s.speakerConfig == 6; }},
        {"unknown code", SFCMD_SPEAKER_CONFIG, 7, 0, 0, 0, kBad, nullptr},
        {"FX position", SFCMD_SOURCE_POSITION, 18, 10, 120, 0, 0,
         [](const DriverState& s) { return s.balance[18] == 10 && s.fader[18] == 120; }},
        {"2D position", SFCMD_SOURCE_POSITION, 0, 127, 0, 0, 0,
         [](const DriverState& s) { return s.balance[0] == 127 && s.balance[1] == 64; }},
        {"no source 19", SFCMD_SOURCE_POSITION, 19, 0, 0, 0, kBad, nullptr},
        {"balance wider than a byte", SFCMD_SOURCE_POSITION, 1, 0x100, 0, 0, kBad,
         [](const DriverState& s) { return s.balance[1] == 64; }},
        {"resident", SFCMD_SAMPLE_RESIDENT, 1, 0, 0, 0, 0,
         [](const DriverState& s) { return s.sampleResident && s.sampleSetLoads == 1; }},
        {"not resident", SFCMD_SAMPLE_RESIDENT, 0, 0, 0, 0, 0,
         [](const DriverState& s) { return !s.sampleResident && s.sampleSetLoads == 2; }},
        {"resident 2", SFCMD_SAMPLE_RESIDENT, 2, 0, 0, 0, kBad,
         [](const DriverState& s) { return s.sampleSetLoads == 2; }},
    });
}

// The output route carries a result word, written through its 32-bit address.
class SpdifOutputTest : public SimDriverTest {
protected:
    // Status and result word of routing source to the transmitter.
    std::pair<DWORD, DWORD> Connect(DWORD source) {
        *static_cast<DWORD*>(result_.Data()) = 0;
        // The result word goes in the fourth argument as a 32-bit address; zeroing it first keeps
        // a value from an earlier call from passing for the driver's answer.
        DWORD status = CommandStatus(SFCMD_CONNECT, source, SFNODE_SPDIF_OUT, 0, result_.Address());
        return {status, *static_cast<DWORD*>(result_.Data())};
    }
    // Four bytes hold the one result DWORD; its address lies below 4 GiB, so it fits the DWORD
    // argument.
    CLowBuffer result_{4};
};

TEST_F(SpdifOutputTest, PassThroughNeedsAnInputSignalTheOtherRoutesDoNot) {
    using Result = std::pair<DWORD, DWORD>;
    // A zero result word means the route was made, as the outputSourceNode check after each call
    // shows.
    EXPECT_EQ(Connect(SFNODE_MIX), Result(0, 0));
    EXPECT_EQ(Driver().outputSourceNode, SFNODE_MIX);
    EXPECT_EQ(Connect(SFNODE_SPDIF_IN), Result(0, 1));  // no signal: route not made
    EXPECT_EQ(Driver().outputSourceNode, SFNODE_MIX);
    EXPECT_EQ(Connect(SFNODE_DVD), Result(0, 0));  // the fallback the control panel takes
    EXPECT_EQ(Driver().outputSourceNode, SFNODE_DVD);

    // From here the receiver has a 44100 Hz signal, so the pass-through route is made.
    sim::SetSpdifInput({true, 44100, false, false});
    EXPECT_EQ(Connect(SFNODE_SPDIF_IN), Result(0, 0));
    EXPECT_EQ(Driver().outputSourceNode, SFNODE_SPDIF_IN);
    EXPECT_EQ(CommandStatus(SFCMD_DISCONNECT, SFNODE_SPDIF_IN, SFNODE_SPDIF_OUT), 0u);
    EXPECT_EQ(Driver().outputSourceNode, 0u);

    // With no result address, or 0x1000 as one, the request is rejected outright.
    EXPECT_EQ(CommandStatus(SFCMD_CONNECT, SFNODE_MIX, SFNODE_SPDIF_OUT, 0, 0), kBad);
    EXPECT_EQ(CommandStatus(SFCMD_CONNECT, SFNODE_MIX, SFNODE_SPDIF_OUT, 0, 0x1000), kBad);
    // Once the driver refuses the connect request, the status is SF_STATUS_PENDING, the result
    // word stays 0 and the route is untouched.
    sim::RefuseDriverRequest(IOCTL_SF_COMMAND, SFCMD_CONNECT);
    EXPECT_EQ(Connect(SFNODE_DVD), Result(SF_STATUS_PENDING, 0));
    EXPECT_EQ(Driver().outputSourceNode, 0u);
}

// a3 and a4 address the two words the driver fills, receiver status and whether the input reaches
// the mix, both in one 8-byte buffer.
TEST_F(SimDriverCommandTest, ReceiverStatusWordsFollowTheInputSignal) {
    CLowBuffer words(8);
    auto* status = static_cast<DWORD*>(words.Data());
    const DWORD at = words.Address();
    EXPECT_TRUE(channel_.Command(SFCMD_RX_STATUS, SFNODE_SPDIF_IN, SFNODE_MIX, at, at + 4));
    EXPECT_EQ(status[0], 0u);

    sim::SetSpdifInput({true, 44100, true, true});
    EXPECT_TRUE(channel_.Command(SFCMD_AUTOSENSE, SFNODE_SPDIF_IN, SFNODE_MIX, 2000));
    EXPECT_TRUE(channel_.Command(SFCMD_RX_STATUS, SFNODE_SPDIF_IN, SFNODE_MIX, at, at + 4));
    // Flag bits 0x1, 0x10 and 0x100 sit below bit 12, and the rate is shifted up 12 bits: 44100 <<
    // 12 is 180633600, which fits in 32 bits.
    EXPECT_EQ(status[0], 1u | 0x10u | 0x100u | 44100u << 12);
    EXPECT_EQ(status[0] >> 12, 44100u);
    EXPECT_EQ(status[1], 1u);  // autosensing found the signal: the input reaches the mix

    // Either address missing or replaced by 0x1000 makes Command return false.
    EXPECT_FALSE(channel_.Command(SFCMD_RX_STATUS, SFNODE_SPDIF_IN, SFNODE_MIX, at, 0));
    EXPECT_FALSE(channel_.Command(SFCMD_RX_STATUS, SFNODE_SPDIF_IN, SFNODE_MIX, 0x1000, at));
}

TEST_F(SimDriverCommandTest, RefusalsHitOnlyTheirCommandUntilCleared) {
    sim::RefuseDriverRequest(IOCTL_SF_COMMAND, SFCMD_STEREO_EXPAND_ON);
    EXPECT_FALSE(channel_.Command(SFCMD_STEREO_EXPAND_ON));
    EXPECT_FALSE(Driver().stereoExpansion);
    // A refusal keyed to one command code leaves other commands working.
    EXPECT_TRUE(channel_.Command(SFCMD_AEC_MODE, 1));
    sim::ClearDriverRefusals();
    EXPECT_TRUE(channel_.Command(SFCMD_STEREO_EXPAND_ON));
    EXPECT_TRUE(Driver().stereoExpansion);

    sim::RefuseDriverRequest(IOCTL_SF_COMMAND);  // every command
    EXPECT_FALSE(channel_.Command(SFCMD_AEC_MODE, 0));
    EXPECT_EQ(Driver().aecMode, 1u);
    SfInstanceBlock instance = {400, 0, 0};
    // A refusal keyed to IOCTL_SF_COMMAND doesn't reach other IOCTLs such as the instance block.
    EXPECT_TRUE(channel_.Send(IOCTL_SF_INSTANCE, &instance, sizeof(instance)));
}

TEST_F(SimDriverCommandTest, RequestsAreRecordedInOrderWithTheirStatus) {
    sim::ClearDriverRequests();
    channel_.Command(SFCMD_AUTOSENSE_STOP, SFNODE_SPDIF_IN, SFNODE_MIX);
    channel_.Command(SFCMD_DISCONNECT, SFNODE_SPDIF_IN, SFNODE_MIX);
    channel_.Command(SFCMD_CONNECT, SFNODE_SPDIF_IN, SFNODE_MIX);
    channel_.Command(SFCMD_AEC_MODE, 9);
    const auto& requests = sim::DriverRequests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].Command(), SFCMD_AUTOSENSE_STOP);
    EXPECT_EQ(requests[1].Command(), SFCMD_DISCONNECT);
    EXPECT_EQ(requests[2].Command(), SFCMD_CONNECT);
    // AEC mode 9 is rejected yet still recorded, with kBad as its status.
    EXPECT_EQ(requests[3].status, kBad);
    EXPECT_EQ(sim::DriverRequestsOf(IOCTL_SF_COMMAND, SFCMD_CONNECT).size(), 1u);
    EXPECT_EQ(sim::DriverRequestsOf(IOCTL_SF_COMMAND).size(), 4u);
}

}  // namespace
