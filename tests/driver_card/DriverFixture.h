#pragma once
// A driver channel open on the simulated card, with its request log cleared,
// and the driver's registry key saved and put back around each test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RegistryTree.h"
#include "driver/DeviceDiscovery.h"
#include "driver/PropertyChannel.h"
#include "sim/SimDriver.h"

inline const std::string kDriverKey = "SYSTEM\\CurrentControlSet\\Services\\vodeduv\\CS461x";

class DriverFixture : public ::testing::Test {
protected:
    void SetUp() override {
        sim::ResetDriver(sim::Edition::Quintor);
        sim::ClearDriverRefusals();
        channel_.SetHandle(OpenDriverDevice(sim::SimulatedDriverIo()));
        ASSERT_TRUE(channel_.IsOpen());
        sim::ClearDriverRequests();
    }
    void TearDown() override { sim::ClearDriverRefusals(); }

    // The commands of IOCTL_SF_COMMAND the driver received, in order.
    static std::vector<DWORD> Commands() {
        std::vector<DWORD> commands;
        for (const auto& request : sim::DriverRequests())
            if (request.code == IOCTL_SF_COMMAND) commands.push_back(request.Word(4));
        return commands;
    }
    // The 24-byte command block as the driver received it, as six words.
    static std::vector<DWORD> CommandWords(const sim::DriverRequest& request) {
        std::vector<DWORD> words;
        for (size_t offset = 0; offset < request.block.size(); offset += 4) words.push_back(request.Word(offset));
        return words;
    }

    testreg::SavedTree savedDriverKey_{kDriverKey};
    CPropertyChannel channel_{sim::SimulatedDriverIo()};
};
