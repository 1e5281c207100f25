/*
 * Exercises CPropertyChannel against the simulated driver. It covers command blocks, raw Send with
 * its status word, rejection of malformed blocks, the instance and capability queries, and
 * registry writes carried out by the driver. The SimDriverTest fixture supplies an open channel_
 * and the simulator's state through Driver(), and every request the simulator receives is recorded
 * for inspection.
 */
#include <cstring>
#include <string>
#include <vector>

#include "SimDriverFixture.h"

namespace {

using ChannelTest = SimDriverTest;

// Lays DWORDs out in memory order, four bytes each, to compare with the recorded request bytes.
// For example, six words give a 24-byte vector.
std::vector<BYTE> Words(std::initializer_list<DWORD> words) {
    std::vector<BYTE> bytes(words.size() * 4);
    size_t at = 0;
    for (DWORD word : words) {
        std::memcpy(&bytes[at], &word, 4);
        at += 4;
    }
    return bytes;
}

// Send sets the status word to SF_STATUS_PENDING before the request and reports success only if
// the driver leaves 0. A refused request that leaves the status pending fails, and EQ stays on
// from the earlier EQ_ON.
TEST_F(ChannelTest, SendPresetsStatusTo34AndOnlyZeroCounts) {
    DWORD status = 12345;
    EXPECT_TRUE(channel_.Command(SFCMD_EQ_ON));
    EXPECT_EQ(sim::DriverRequests().back().statusBefore, SF_STATUS_PENDING);

    // A driver that completes without touching the status word.
    sim::RefuseDriverRequest(IOCTL_SF_COMMAND, SFCMD_EQ_OFF);
    SfCommandBlock block = {24, SFCMD_EQ_OFF, {0, 0, 0, 0}};
    EXPECT_FALSE(channel_.Send(IOCTL_SF_COMMAND, &block, sizeof(block), &status));
    EXPECT_EQ(status, SF_STATUS_PENDING);
    EXPECT_TRUE(Driver().eqEnabled);

    // Any other answer but 0 is a failure too.
    sim::RefuseDriverRequest(IOCTL_SF_COMMAND, SFCMD_AEC_MODE, 7);
    // A nonzero answer is copied out to status (7 here), and the AEC mode stays unchanged.
    SfCommandBlock aec = {24, SFCMD_AEC_MODE, {1, 0, 0, 0}};
    EXPECT_FALSE(channel_.Send(IOCTL_SF_COMMAND, &aec, sizeof(aec), &status));
    EXPECT_EQ(status, 7u);
    EXPECT_EQ(Driver().aecMode, 0u);

    sim::ClearDriverRefusals();
    EXPECT_TRUE(channel_.Send(IOCTL_SF_COMMAND, &aec, sizeof(aec), &status));
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(Driver().aecMode, 1u);
}

// After Close, Command fails and the driver's EQ state is not changed.
TEST_F(ChannelTest, ClosedChannelSendsNothingThatSucceeds) {
    channel_.Close();
    EXPECT_FALSE(channel_.IsOpen());
    EXPECT_FALSE(channel_.Command(SFCMD_EQ_ON));
    EXPECT_FALSE(Driver().eqEnabled);
}

// Command builds a 24-byte block: size, command, the three given arguments, and a zero fourth
// argument. On success the driver's status is 0.
TEST_F(ChannelTest, CommandBlocksAreSizeCommandAndFourArguments) {
    struct Case {
        DWORD command, a1, a2, a3;
    };
    const Case cases[] = {
        {SFCMD_DISCONNECT, SFNODE_SPDIF_IN, SFNODE_MIX, 0},
        {SFCMD_AUTOSENSE, SFNODE_SPDIF_IN, SFNODE_MIX, 2000},
        {SFCMD_CHANNEL_STATUS, 2, 1, 0},
        {SFCMD_STEREO_EXPAND_ON, 0, 0, 0},
        {SFCMD_AEC_MODE, 2, 0, 0},
        {SFCMD_SPEAKER_CONFIG, 3, 0x140004, 0},
        {SFCMD_SOURCE_POSITION, 18, 127, 5},
        {SFCMD_SAMPLE_RESIDENT, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        sim::ClearDriverRequests();
        EXPECT_TRUE(channel_.Command(c.command, c.a1, c.a2, c.a3));
        ASSERT_EQ(sim::DriverRequests().size(), 1u);
        const sim::DriverRequest& request = sim::DriverRequests().back();
        EXPECT_EQ(request.code, IOCTL_SF_COMMAND);
        EXPECT_EQ(request.block, Words({24, c.command, c.a1, c.a2, c.a3, 0}));
        EXPECT_EQ(request.status, 0u);
    }
}

// The instance block must start with 400 and is sent as 12 bytes. The caps block is sent as 28
// bytes even though the struct is larger, and the driver fills in the fields beyond those 28
// bytes.
TEST_F(ChannelTest, InstanceAndCapabilityBlocksAsTheCapabilityQuerySendsThem) {
    for (sim::Edition edition : {sim::Edition::Quintor, sim::Edition::Brava}) {
        StartCard(edition);
        SfInstanceBlock instance = {400, 0, 0};
        ASSERT_TRUE(channel_.Send(IOCTL_SF_INSTANCE, &instance, sizeof(instance)));
        EXPECT_EQ(sim::DriverRequests().back().block, Words({400, 0, 0}));
        EXPECT_EQ(instance.instance, Driver().instance);

        SfCapsBlock caps = {};
        caps.size = sizeof(caps);
        caps.instance = instance.instance;
        ASSERT_TRUE(channel_.Send(IOCTL_SF_CAPS, &caps, 28));
        EXPECT_EQ(sim::DriverRequests().back().block.size(), 28u);
        EXPECT_EQ(sim::DriverRequests().back().Word(4), instance.instance);
        // Both words lie just past the 28 bytes of input; the driver writes them.
        EXPECT_EQ(caps.quad, 1u);
        EXPECT_EQ(caps.sixChannel, edition == sim::Edition::Quintor ? 1u : 0u);
    }
}

// Each case here is refused: the instance block with 401, caps sent with its full size, caps with
// the wrong instance, and command blocks whose size word or length is 20 instead of 24. An unknown
// control code is refused too. The last one leaves SIM_STATUS_BAD_REQUEST as the recorded status.
TEST_F(ChannelTest, MalformedBlocksAreNotDone) {
    SfInstanceBlock instance = {401, 0, 0};
    EXPECT_FALSE(channel_.Send(IOCTL_SF_INSTANCE, &instance, sizeof(instance)));
    EXPECT_EQ(instance.instance, 0u);
    SfCapsBlock caps = {};
    caps.size = sizeof(caps);
    caps.instance = Driver().instance;
    EXPECT_FALSE(channel_.Send(IOCTL_SF_CAPS, &caps, sizeof(caps)));  // the input length is 28
    caps.instance = Driver().instance + 1;
    EXPECT_FALSE(channel_.Send(IOCTL_SF_CAPS, &caps, 28));
    EXPECT_EQ(caps.sixChannel, 0u);

    SfCommandBlock command = {20, SFCMD_EQ_ON, {0, 0, 0, 0}};
    EXPECT_FALSE(channel_.Send(IOCTL_SF_COMMAND, &command, sizeof(command)));
    command.size = 24;
    EXPECT_FALSE(channel_.Send(IOCTL_SF_COMMAND, &command, 20));
    EXPECT_FALSE(channel_.Send(SfControlCode(0x80C), &command, sizeof(command)));
    EXPECT_FALSE(Driver().eqEnabled);
    EXPECT_EQ(sim::DriverRequests().back().status, sim::SIM_STATUS_BAD_REQUEST);
}

// A throw-away key under HKEY_LOCAL_MACHINE, removed after each test.
class RegistryWriteTest : public SimDriverTest {
protected:
    static constexpr const char* kKey = "Software\\BravaTests\\DriverChannel";
    void TearDown() override {
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, "Software\\BravaTests");
        SimDriverTest::TearDown();
    }
    // The 600-byte buffer holds the 500-character path plus its terminator. It is then shrunk to
    // the size the registry returned, and the function returns false when the value is absent.
    static bool Read(const char* name, DWORD& type, std::vector<BYTE>& data) {
        data.assign(600, 0);
        DWORD size = static_cast<DWORD>(data.size());
        if (RegGetValueA(HKEY_LOCAL_MACHINE, kKey, name, RRF_RT_ANY, &type, data.data(), &size) !=
            ERROR_SUCCESS)
            return false;
        data.resize(size);
        return true;
    }
};

// Registry writes do not preset the pending status. Word takes a byte offset into the block. The
// string request carries 1, two nonzero key and name addresses, type 2, and a size that counts the
// terminator (501 here). The number request carries type 1 and size 4.
TEST_F(RegistryWriteTest, DriverWritesStringsAndNumbersWithoutStatusPreset) {
    const std::string path(500, 'p');
    ASSERT_TRUE(channel_.WriteRegistryString(kKey, "DriverKey", path.c_str()));
    const sim::DriverRequest string = sim::DriverRequests().back();
    EXPECT_EQ(string.code, IOCTL_SF_REG_WRITE);
    EXPECT_NE(string.statusBefore, SF_STATUS_PENDING);
    EXPECT_EQ(string.Word(0), 1u);
    EXPECT_NE(string.Word(4), 0u);
    EXPECT_NE(string.Word(8), 0u);
    EXPECT_EQ(string.Word(12), 2u);
    EXPECT_EQ(string.Word(20), path.size() + 1);

    ASSERT_TRUE(channel_.WriteRegistryNumber(kKey, "Acceleration", 0x12345678));
    const sim::DriverRequest number = sim::DriverRequests().back();
    EXPECT_EQ(number.Word(12), 1u);
    EXPECT_EQ(number.Word(20), 4u);
    EXPECT_NE(number.statusBefore, SF_STATUS_PENDING);

    DWORD type = 0;
    std::vector<BYTE> data;
    ASSERT_TRUE(Read("DriverKey", type, data));
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data.data())), path);
    ASSERT_TRUE(Read("Acceleration", type, data));
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(data, Words({0x12345678}));

    // An empty path is sent as an empty string.
    ASSERT_TRUE(channel_.WriteRegistryString(kKey, "DriverKey", ""));
    EXPECT_EQ(sim::DriverRequests().back().Word(20), 1u);
    ASSERT_TRUE(Read("DriverKey", type, data));
    EXPECT_EQ(data.size(), 1u);
}

// A driver refusal and an empty key both fail. The raw blocks below fail because the data size of
// 8 does not match "abc", or because the key address points at nothing. Neither value appears in
// the registry afterwards.
TEST_F(RegistryWriteTest, RefusedOrMalformedWriteReportsFailureAndWritesNothing) {
    sim::RefuseDriverRequest(IOCTL_SF_REG_WRITE);
    EXPECT_FALSE(channel_.WriteRegistryNumber(kKey, "Acceleration", 0));
    sim::ClearDriverRefusals();
    EXPECT_FALSE(channel_.WriteRegistryNumber("", "Acceleration", 0));

    // A data size that disagrees with the string.
    CLowBuffer key(64), name(16), text(8);
    std::strcpy(static_cast<char*>(key.Data()), kKey);
    std::strcpy(static_cast<char*>(name.Data()), "DriverKey");
    std::strcpy(static_cast<char*>(text.Data()), "abc");
    SfRegWriteBlock block = {1, key.Address(), name.Address(), 2, text.Address(), 8};
    DWORD status = 0, returned = 0;
    EXPECT_FALSE(channel_.Io().DeviceIoControl(channel_.Handle(), IOCTL_SF_REG_WRITE, &block,
                                               sizeof(block), &status, 4, &returned));
    block.dataSize = 4;
    block.key = 0x1000;  // nothing mapped there
    EXPECT_FALSE(channel_.Io().DeviceIoControl(channel_.Handle(), IOCTL_SF_REG_WRITE, &block,
                                               sizeof(block), &status, 4, &returned));
    DWORD type;
    std::vector<BYTE> data;
    EXPECT_FALSE(Read("Acceleration", type, data));
    EXPECT_FALSE(Read("DriverKey", type, data));
}

}  // namespace
