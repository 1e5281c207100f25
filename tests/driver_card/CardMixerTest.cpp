#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CardDevices.h"
#include "RegistryTree.h"
#include "driver/CardMixer.h"
#include "sim/SimDriver.h"

namespace {

const std::string kDriverKey = "SYSTEM\\CurrentControlSet\\Services\\vodeduv\\CS461x";

std::string ShortName(CMixerBase& mixer, int destination, int source) {
    MixerLineRecord* line = nullptr;
    return mixer.GetLine(destination, source, line) ? line->line.szShortName : "(none)";
}

class CardMixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        sim::ResetDriver(sim::Edition::Quintor);
        sim::ClearDriverRefusals();
        sim::ClearDriverRequests();
    }
    void TearDown() override {
        sim::ClearDriverRefusals();
        sim::SetDriverPresent(true);
    }
    std::unique_ptr<CCardMixer> NewMixer() {
        return std::make_unique<CCardMixer>(sim::SimulatedDriverIo(), sim::SimulatedMixerApi());
    }

    testreg::SavedTree savedDriverKey_{HKEY_LOCAL_MACHINE, kDriverKey};
};

TEST_F(CardMixerTest, ConstructionTouchesNoDevice) {
    auto mixer = NewMixer();
    EXPECT_FALSE(mixer->Channel().IsOpen());
    EXPECT_EQ(mixer->MixerHandle(), nullptr);
    EXPECT_FALSE(mixer->Equalizer().HasTables());
    EXPECT_EQ(mixer->Equalizer().BandCount(), 10);
    EXPECT_EQ(mixer->Equalizer().MaxBandCount(), 10);
    EXPECT_TRUE(sim::DriverRequests().empty());
}

TEST_F(CardMixerTest, CreationOpensBothDevicesAndLoadsTheStores) {
    sim::InstallDevices({CardDevice("Quintor 5.1+", 11)});
    auto mixer = NewMixer();
    ASSERT_TRUE(mixer->CreateMixer());
    EXPECT_NE(mixer->MixerHandle(), nullptr);
    EXPECT_TRUE(mixer->Channel().IsOpen());
    EXPECT_TRUE(mixer->Equalizer().HasTables());
    EXPECT_FALSE(mixer->Positions().CurrentSchemeName().empty());
    EXPECT_EQ(ShortName(*mixer, 0, -1), "Master");
    EXPECT_EQ(ShortName(*mixer, 1, 0), "Mix");
}

TEST_F(CardMixerTest, NoMixerDeviceOfTheThreeNamesFails) {
    struct Case {
        const char* name;
        WORD manufacturer;
        WORD product;
    } cases[] = {
        {"Quintor 5.1+", 2, 7},           // the card's name from another driver
        {"Crystal SoundFusion", 1, 103},  // not the WDM audio mixer
        {"quintor 5.1+", 1, 104},         // names match exactly
        {"Other Card", 1, 104},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::InstallDevices({CardDevice(c.name, 11, c.manufacturer, c.product)});
        sim::ClearDriverRequests();
        auto mixer = NewMixer();
        EXPECT_FALSE(mixer->CreateMixer());
        EXPECT_FALSE(mixer->Channel().IsOpen());
        EXPECT_TRUE(sim::DriverRequests().empty());
    }
}

TEST_F(CardMixerTest, NoDriverDeviceFailsWithTheMixerOpen) {
    sim::InstallDevices({CardDevice("Vox Brava 1024", 8)});
    sim::SetDriverPresent(false);
    auto mixer = NewMixer();
    EXPECT_FALSE(mixer->CreateMixer());
    EXPECT_NE(mixer->MixerHandle(), nullptr);
    EXPECT_FALSE(mixer->Channel().IsOpen());
    EXPECT_FALSE(mixer->Equalizer().HasTables());
    // The failed object is deleted at once; its destructor copes.
    mixer.reset();
}

}  // namespace
