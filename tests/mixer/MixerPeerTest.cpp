// The mixer device against Wine's own mixer (winmm over PulseAudio), which no
// one here wrote. Runs through scripts/with-audio.sh: a private PulseAudio
// server with a 5.1 null sink named "Surround51" and a Wine prefix with sound.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "framework/MessageBox.h"
#include "mixer/MixerDevice.h"
#include "SinkMonitor.h"

namespace {

constexpr char kDeviceName[] = "Surround51";  // the null sink's description
constexpr char kSinkName[] = "surround51";

// The first control of a type on a line, or null.
MixerControlRecord* FindControl(MixerLineRecord& line, DWORD type) {
    for (MixerControlRecord& control : line.controls) {
        if (control.control.dwControlType == type) return &control;
    }
    return nullptr;
}

class WineMixer : public testing::Test {
protected:
    void SetUp() override {
        previous_ = fw::SetMessageBoxObserver([this](const fw::MessageBoxRequest& box) {
            boxes_ += box.text + "\n";
            return IDOK;
        });
        ASSERT_TRUE(mixer_.Open(kDeviceName, 0, 0)) << "Wine shows no mixer device named " << kDeviceName;
        EXPECT_EQ(boxes_, "");
        ASSERT_TRUE(mixer_.GetDestination(0, master_));
    }
    void TearDown() override { fw::SetMessageBoxObserver(previous_); }

    MixerControlRecord* MasterVolume() { return FindControl(*master_, MIXERCONTROL_CONTROLTYPE_VOLUME); }

    CMixerDevice mixer_{SystemMixerApi()};
    MixerLineRecord* master_ = nullptr;

private:
    std::string boxes_;
    fw::MessageBoxObserver previous_;
};

TEST_F(WineMixer, TopologyIsMasterVolumeWithASourceBothWithVolumeAndMute) {
    ASSERT_GE(mixer_.GetDestinationCount(), 1);
    EXPECT_STREQ(mixer_.GetDestinationName(0), "Master Volume");
    ASSERT_GE(mixer_.GetSourceCount(0), 1);
    MixerLineRecord* source = nullptr;
    ASSERT_TRUE(mixer_.GetLine(0, 0, source));

    for (MixerLineRecord* line : {master_, source}) {
        SCOPED_TRACE(line->line.szName);
        EXPECT_FALSE(line->IsHidden());
        MixerLineRecord* mapped = nullptr;
        ASSERT_TRUE(mixer_.LookupLine(line->line.dwLineID, mapped));
        EXPECT_EQ(mapped, line);
        MixerControlRecord* volume = FindControl(*line, MIXERCONTROL_CONTROLTYPE_VOLUME);
        MixerControlRecord* mute = FindControl(*line, MIXERCONTROL_CONTROLTYPE_MUTE);
        ASSERT_NE(volume, nullptr);
        ASSERT_NE(mute, nullptr);
        EXPECT_EQ(volume->kind, kValueUnsigned);
        EXPECT_EQ(mute->kind, kValueBoolean);
        EXPECT_EQ(volume->control.Bounds.dwMaximum, 65535u);
        MixerControlRecord* mapped_control = nullptr;
        ASSERT_TRUE(mixer_.LookupControl(volume->control.dwControlID, mapped_control));
        EXPECT_EQ(mapped_control, volume);
    }
}

TEST_F(WineMixer, AVolumeSetThroughTheModelReadsBackFromTheSystem) {
    ASSERT_NE(MasterVolume(), nullptr);
    MixerControlRecord& volume = *MasterVolume();
    const DWORD id = volume.control.dwControlID;
    DWORD original = 0;
    ASSERT_TRUE(mixer_.GetValue(id, original));

    for (DWORD wanted : {DWORD{20000}, DWORD{65535}, DWORD{0}}) {
        ASSERT_TRUE(mixer_.SetValue(id, wanted));
        volume.values.assign(volume.values.size(), 12345);  // so the read must come from the system
        DWORD read = 1;
        ASSERT_TRUE(mixer_.GetValue(id, read));
        EXPECT_NEAR(static_cast<double>(read), static_cast<double>(wanted), 1.0);

        // A second open of the same device sees it too.
        CMixerDevice other{SystemMixerApi()};
        ASSERT_TRUE(other.Open(kDeviceName, 0, 0));
        DWORD seen = 1;
        ASSERT_TRUE(other.GetValue(id, seen));
        EXPECT_NEAR(static_cast<double>(seen), static_cast<double>(wanted), 1.0);
    }
    mixer_.SetValue(id, original);
}

// Wine 8 sends no MM_MIXM_CONTROL_CHANGE for a volume set through its mixer,
// neither to the writing handle nor to another one, so change notification is
// only tested against the simulated card.

TEST_F(WineMixer, TheVolumeReallyScalesWhatThisProcessPlays) {
    const char* root = std::getenv("BRAVA_BUILD_ROOT");
    ASSERT_NE(root, nullptr) << "run through scripts/with-audio.sh";
    const std::string directory = std::string(root) + "/pulse";
    ASSERT_NE(MasterVolume(), nullptr);
    const DWORD id = MasterVolume()->control.dwControlID;

    ASSERT_TRUE(mixer_.SetValue(id, DWORD{65535}));
    const peer::ToneLevel full = peer::MeasureTone(kDeviceName, kSinkName, directory);
    ASSERT_TRUE(full.recorded) << full.error;
    ASSERT_TRUE(mixer_.SetValue(id, DWORD{16384}));
    const peer::ToneLevel quarter = peer::MeasureTone(kDeviceName, kSinkName, directory);
    ASSERT_TRUE(quarter.recorded) << quarter.error;
    mixer_.SetValue(id, DWORD{65535});

    std::printf("tone level on the monitor: %.0f at full volume, %.0f at a quarter\n", full.rms, quarter.rms);
    // A half-scale sine has an RMS of about 11585; the volume scales its amplitude.
    EXPECT_NEAR(full.rms, 11585, 1200);
    EXPECT_NEAR(quarter.rms / full.rms, 16384.0 / 65535.0, 0.05);
}

}  // namespace
