// The generic mixer sheet on Wine's own mixer (winmm over PulseAudio), which
// no one here wrote: its playback page binds Wine's "Master Volume", and
// moving the page's slider changes what this process really plays. Runs
// through scripts/with-audio.sh.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <string>

#include "SinkMonitor.h"
#include "framework/Application.h"
#include "framework/MessageBox.h"
#include "mixer/MixerDevice.h"
#include "mixer/MixerPropertyPage.h"
#include "mixer/MixerPropertySheet.h"

namespace {

constexpr char kDeviceName[] = "Surround51";  // the null sink's description
constexpr char kSinkName[] = "surround51";

TEST(WineMixerSheet, ThePlaybackPagesSliderSetsTheLevelOfWhatThisProcessPlays) {
    const char* root = std::getenv("BRAVA_BUILD_ROOT");
    ASSERT_NE(root, nullptr) << "run through scripts/with-audio.sh";
    const std::string directory = std::string(root) + "/pulse";
    fw::Application::EnableCommonControls();
    std::string boxes;
    const fw::MessageBoxObserver previous = fw::SetMessageBoxObserver([&](const fw::MessageBoxRequest& box) {
        boxes += box.text + "\n";
        return IDOK;
    });
    CMixerDevice mixer{SystemMixerApi()};
    ASSERT_TRUE(mixer.Open(kDeviceName, 0, 0)) << "Wine shows no mixer device named " << kDeviceName;

    CMixerPropertySheet sheet;
    sheet.Construct("Mixer", &mixer);
    ASSERT_TRUE(sheet.PlaybackFound());
    ASSERT_TRUE(sheet.CreateModeless());
    CMixerPropertyPage* page = sheet.PlaybackPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Title(), "Master Volume");
    ASSERT_FALSE(page->Sliders().empty());
    CMixerSliderEx& master = *page->Sliders().front();
    MixerLineRecord* destination = nullptr;
    ASSERT_TRUE(mixer.GetDestination(0, destination));
    EXPECT_EQ(master.LineId(), destination->line.dwLineID);
    // Wine numbers its controls from 0: the master volume is control 0.
    const DWORD id = master.CMixerLink::ControlId();
    ASSERT_NE(master.MainSlider(), nullptr) << "the slider did not bind control " << id;
    CAudioSlider& slider = *master.MainSlider();
    const int range = slider.RangeMax();
    ASSERT_GT(range, 3);

    // The user takes the slider to the top, then to a quarter.
    slider.Send(WM_KEYDOWN, VK_HOME);
    DWORD full = 0;
    ASSERT_TRUE(mixer.GetValue(id, full));
    const peer::ToneLevel loud = peer::MeasureTone(kDeviceName, kSinkName, directory);
    ASSERT_TRUE(loud.recorded) << loud.error;

    slider.SetPos(range - range / 4 - 1);
    slider.Send(WM_KEYDOWN, VK_DOWN);
    DWORD quarter = 0;
    ASSERT_TRUE(mixer.GetValue(id, quarter));
    const peer::ToneLevel quiet = peer::MeasureTone(kDeviceName, kSinkName, directory);
    ASSERT_TRUE(quiet.recorded) << quiet.error;
    slider.Send(WM_KEYDOWN, VK_HOME);

    std::printf("slider range 0..%d; written %lu and %lu; tone level %.0f and %.0f\n", range,
                static_cast<unsigned long>(full), static_cast<unsigned long>(quarter), loud.rms, quiet.rms);
    EXPECT_GT(full, 65000u);
    EXPECT_NEAR(static_cast<double>(quarter) / full, 0.25, 0.05);
    EXPECT_NEAR(loud.rms, 11585, 1200);  // a half-scale sine at full volume
    EXPECT_NEAR(quiet.rms / loud.rms, static_cast<double>(quarter) / full, 0.05);
    sheet.Destroy();
    EXPECT_EQ(boxes, "");
    fw::SetMessageBoxObserver(previous);
}

}  // namespace
