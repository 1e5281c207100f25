// The simulated legacy driver on its own: what it takes and what it refuses
// as a driver would, the words it writes back, and its refusal rules.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <vector>

#include "driver/legacy/LegacyChannel.h"
#include "sim/SimLegacy.h"

namespace {

class LegacyDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        sim::ResetLegacyDriver(true);
        engine_ = Open(legacy::kEngineDevicePath);
        message_ = Open(legacy::kMessageDevicePath);
        ASSERT_NE(engine_, INVALID_HANDLE_VALUE);
        ASSERT_NE(message_, INVALID_HANDLE_VALUE);
    }
    void TearDown() override { sim::ResetLegacyDriver(false); }

    static HANDLE Open(const char* path, DWORD creation = 0, DWORD flags = FILE_FLAG_DELETE_ON_CLOSE) {
        return sim::SimulatedLegacyIo().CreateFile(path, 0, 0, creation, flags);
    }
    // The status the driver answers for these bytes.
    static DWORD Send(HANDLE device, DWORD code, std::vector<DWORD>& words, DWORD bytes) {
        DWORD status = 34, returned = 0;
        sim::SimulatedLegacyIo().DeviceIoControl(device, code, words.data(), bytes, &status, sizeof status, &returned);
        return status;
    }
    DWORD Message(std::vector<DWORD> words) const {
        return Send(message_, legacy::kMessageCode, words, static_cast<DWORD>(words.size() * 4));
    }

    HANDLE engine_ = INVALID_HANDLE_VALUE;
    HANDLE message_ = INVALID_HANDLE_VALUE;
};

}  // namespace

TEST_F(LegacyDriverTest, OnlyTheWindows9xWayOpensTheDevices) {
    EXPECT_EQ(Open(legacy::kEngineDevicePath, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(Open(legacy::kEngineDevicePath, 0, 0), INVALID_HANDLE_VALUE);
    EXPECT_EQ(Open("\\\\.\\OTHER.VXD"), INVALID_HANDLE_VALUE);
    EXPECT_NE(Open("\\\\.\\vodeduv3.vxd"), INVALID_HANDLE_VALUE) << "names in any letter case";
    sim::SetLegacyDevicesPresent(true, false);
    EXPECT_EQ(Open(legacy::kMessageDevicePath), INVALID_HANDLE_VALUE);
}

TEST_F(LegacyDriverTest, MessageBlocksTheDriverCannotReadAreRefused) {
    struct Case {
        const char* name;
        std::vector<DWORD> words;
        DWORD status;
    } cases[] = {
        {"stereo enhancement on", {24, 0x30100, 0, 0, 0, 0}, 0},
        {"size word not 24", {20, 0x30100, 0, 0, 0, 0}, sim::LEGACY_STATUS_BAD_REQUEST},
        {"block of 20 bytes", {24, 0x30100, 0, 0, 0}, sim::LEGACY_STATUS_BAD_REQUEST},
        {"unknown property", {24, 0x30199, 0, 0, 0, 0}, sim::LEGACY_STATUS_BAD_REQUEST},
        {"band past the count", {24, 0x30300, 1, 20, 56, (5u << 16) | 5}, sim::LEGACY_STATUS_BAD_REQUEST},
        {"route that does not exist", {24, 0x20000, 0x1003, 0x1000, 0, 0}, sim::LEGACY_STATUS_BAD_REQUEST},
        {"speaker code 6", {24, 0x5010D, 0, 6, 0, 0}, sim::LEGACY_STATUS_BAD_REQUEST},
        {"status words at address 0", {24, 0x20007, 3, 4096, 0, 0}, sim::LEGACY_STATUS_BAD_REQUEST},
        {"sample image 2", {24, 0x4000A, 2, 0, 0, 0}, sim::LEGACY_STATUS_BAD_REQUEST},
    };
    for (const Case& c : cases) EXPECT_EQ(Message(c.words), c.status) << c.name;
    // The output takes one route: a second one fails until the first is released.
    EXPECT_EQ(Message({24, 0x20000, 0x1002, 0x1013, 0, 0}), 0u);
    EXPECT_EQ(Message({24, 0x20000, 0x1003, 0x1013, 0, 0}), sim::LEGACY_STATUS_FAILED);
    EXPECT_EQ(Message({24, 0x20001, 0x1002, 0x1013, 0, 0}), 0u);
    EXPECT_EQ(Message({24, 0x20000, 0x1003, 0x1013, 0, 0}), 0u);
    EXPECT_EQ(sim::LegacyDriverState().outputRoute, 0x1003u);
}

TEST_F(LegacyDriverTest, EngineBlocksGetTheirAnswerWords) {
    std::vector<DWORD> instance = {400, 0, 0};
    EXPECT_EQ(Send(engine_, 0x2009, instance, 12), 0u);
    EXPECT_EQ(instance[2], 3u);
    std::vector<DWORD> voices = {20, 0x122, 0, 0, 0};
    EXPECT_EQ(Send(engine_, 0x2036, voices, 20), 0u);
    EXPECT_EQ(voices[3], 16u);
    EXPECT_EQ(voices[4], 24u);
    std::vector<DWORD> tooMany = {20, 0x122, 0, 16, 49};
    EXPECT_EQ(Send(engine_, 0x2037, tooMany, 20), sim::LEGACY_STATUS_BAD_REQUEST);
    std::vector<DWORD> wrongMagic = {401, 0, 0};
    EXPECT_EQ(Send(engine_, 0x2009, wrongMagic, 12), sim::LEGACY_STATUS_BAD_REQUEST);
    EXPECT_EQ(wrongMagic[2], 0u) << "nothing written into a block the driver refused";
    std::vector<DWORD> aec = {24, 0x40007, 3, 0, 0, 0};
    EXPECT_EQ(Send(engine_, 0x200B, aec, 24), sim::LEGACY_STATUS_BAD_REQUEST);
    // A message property sent to the engine is nothing it knows.
    std::vector<DWORD> message = {24, 0x30100, 0, 0, 0, 0};
    EXPECT_EQ(Send(engine_, legacy::kMessageCode, message, 24), sim::LEGACY_STATUS_BAD_REQUEST);
    // Every request recorded byte for byte, with the bytes after the answer.
    const auto& requests = sim::LegacyRequests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].block, (std::vector<BYTE>{0x90, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(requests[0].WordAfter(2), 3u);
    EXPECT_EQ(requests[0].statusBefore, 34u);
}

TEST_F(LegacyDriverTest, RefusalsOfEveryOrOnlyTheNthRequest) {
    EXPECT_FALSE(sim::RefuseLegacyRequest(0x12345)) << "no request of this driver";
    ASSERT_TRUE(sim::RefuseLegacyRequest(0x30100, 2));
    ASSERT_TRUE(sim::RefuseLegacyRequest(0x2024, 0, sim::LEGACY_STATUS_FAILED));
    EXPECT_EQ(Message({24, 0x30100, 0, 0, 0, 0}), 0u);
    EXPECT_EQ(Message({24, 0x30100, 0, 0, 0, 0}), 34u) << "the second, left untouched";
    EXPECT_EQ(Message({24, 0x30100, 0, 0, 0, 0}), 0u);
    std::vector<DWORD> probe = {20, 0x120, 0, 0, 0};
    EXPECT_EQ(Send(engine_, 0x2024, probe, 20), sim::LEGACY_STATUS_FAILED);
    EXPECT_EQ(sim::LegacyRefusals().size(), 2u);
    sim::ClearLegacyRefusals();
    EXPECT_EQ(Send(engine_, 0x2024, probe, 20), 0u);
    EXPECT_TRUE(sim::LegacyRefusals().empty());
}
