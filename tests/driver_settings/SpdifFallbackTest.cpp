// The S/PDIF output's fallback to the DVD stream when the driver refuses the
// first route: refusals narrowed to one request, or to one source node.
#include <gtest/gtest.h>

#include "SettingsFixture.h"
#include "driver/SettingsKeys.h"
#include "driver/SpdifStore.h"

namespace {

const std::string kSpdif = settings_keys::kSpdif;

class SpdifFallbackTest : public SettingsTest {
protected:
    SpdifFallbackTest() {
        for (const char* name : {"SPDIFEnableInput", "SPDIFOutputSource", "SPDIFMixOutputCP"})
            DeleteStored(kSpdif, name);
        sim::SpdifInputSignal signal;
        signal.present = true;  // the input could be passed through: only the refusal stops it
        sim::SetSpdifInput(signal);
    }
    // The source node of every connect the driver received, in order.
    std::vector<DWORD> ConnectedNodes() const {
        std::vector<DWORD> nodes;
        for (const CommandWords& words : Commands())
            if (words[0] == SFCMD_CONNECT) nodes.push_back(words[1]);
        return nodes;
    }
    CSpdifStore store_{channel_};
};

struct Fallback {
    const char* name;
    int from;
    int to;
    sim::DriverRefusal refusal;
    std::vector<DWORD> connects;
    int result;
    DWORD routed;  // the node the driver sends out afterwards
};
void PrintTo(const Fallback& c, std::ostream* out) { *out << c.name; }

sim::DriverRefusal ConnectRefusal(int argument, DWORD value, DWORD nth) {
    sim::DriverRefusal refusal;
    refusal.code = IOCTL_SF_COMMAND;
    refusal.command = SFCMD_CONNECT;
    refusal.argument = argument;
    refusal.argumentValue = value;
    refusal.nth = nth;
    return refusal;
}

class SpdifFallbackCases : public SpdifFallbackTest, public ::testing::WithParamInterface<Fallback> {};

TEST_P(SpdifFallbackCases, FirstConnectRefusedTheDvdRouteTakesOver) {
    const Fallback& c = GetParam();
    store_.LoadSpdifSettings();
    store_.SetSpdifOutputSource(c.from);
    ASSERT_EQ(store_.OutputSource(), c.from);
    sim::ClearDriverRequests();
    sim::RefuseDriverRequest(c.refusal);

    store_.SetSpdifOutputSource(c.to);

    EXPECT_EQ(ConnectedNodes(), c.connects);
    EXPECT_EQ(store_.OutputSource(), c.result);
    EXPECT_TRUE(HoldsWord(kSpdif, "SPDIFOutputSource", DWORD(c.result)));
    EXPECT_EQ(sim::SimulatedDriverState().outputSourceNode, c.routed);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, SpdifFallbackCases,
    ::testing::Values(
        // Only the route of the input node is refused: the DVD route is made.
        Fallback{"InputNodeRefused", 1, 2, ConnectRefusal(1, SFNODE_SPDIF_IN, 0),
                 {SFNODE_SPDIF_IN, SFNODE_DVD}, 3, SFNODE_DVD},
        // Only the first connect is refused, whatever its node.
        Fallback{"FirstConnectRefused", 0, 1, ConnectRefusal(0, 0, 1), {SFNODE_MIX, SFNODE_DVD}, 3, SFNODE_DVD},
        // The DVD route itself refused: its fallback (the same route) fails too, the output ends off.
        Fallback{"DvdNodeRefused", 1, 3, ConnectRefusal(1, SFNODE_DVD, 0), {SFNODE_DVD, SFNODE_DVD}, 0, 0},
        // A refusal of another node leaves the wanted route alone.
        Fallback{"OtherNodeRefused", 1, 2, ConnectRefusal(1, SFNODE_DVD, 0), {SFNODE_SPDIF_IN}, 2,
                 SFNODE_SPDIF_IN}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpdifFallbackTest, TheNthRefusalCountsOnlyMatchingRequests) {
    store_.LoadSpdifSettings();
    // The second connect of the input node; disconnects and other nodes do not count.
    sim::RefuseDriverRequest(ConnectRefusal(1, SFNODE_SPDIF_IN, 2));
    store_.SetSpdifOutputSource(2);
    EXPECT_EQ(store_.OutputSource(), 2) << "the first input connect goes through";
    store_.SetSpdifOutputSource(3);
    store_.SetSpdifOutputSource(2);
    EXPECT_EQ(store_.OutputSource(), 3) << "the second is refused and the DVD route takes over";
    store_.SetSpdifOutputSource(1);
    store_.SetSpdifOutputSource(2);
    EXPECT_EQ(store_.OutputSource(), 2) << "the third goes through again";
}

}  // namespace
