// The pages' meters are read only while the user can see them: on the current
// page of a shown sheet, not behind another tab, minimized or in the tray,
// nor after a start into the tray or the taskbar.
#include <gtest/gtest.h>

#include <windows.h>

#include "PagesFixture.h"

namespace {

class MeterPollingTest : public PagesFixture {
protected:
    // The Playback page's master slider: its meter moves with the card's signal.
    CMixerSliderEx& Master() { return Playback().Slider(0); }
    int MasterLevel() { return Master().MainSlider()->LevelA(); }
    // The level moves within the time (the simulated signal changes with every read).
    bool MasterMoves() {
        const int before = MasterLevel();
        return PumpUntil([&] { return MasterLevel() != before; }, 2000);
    }
    // Pumps for a while: a running meter timer would have read the meters.
    bool MasterStill() {
        const int before = MasterLevel();
        PumpUntil([] { return false; }, 300);
        return MasterLevel() == before;
    }
};

TEST_F(MeterPollingTest, MetersAreReadOnlyWhileThePageIsSeen) {
    StartPrivateCard(EditionCard(sim::Edition::Quintor), sim::Edition::Quintor);
    ShowSheet();
    ASSERT_TRUE(Master().MeterAttached());
    EXPECT_TRUE(Master().MeterPolled());
    EXPECT_NE(Mixer().MeterTimer(), 0u);
    EXPECT_TRUE(MasterMoves());

    // Another tab: the Playback page's meters are not read, whatever that tab reads.
    ASSERT_TRUE(Sheet().SetActivePage(Sheet().PageIndex(Sheet().Record())));
    EXPECT_FALSE(Master().MeterPolled());
    EXPECT_EQ(Mixer().MeterListeners().Find(Master().MeterControlId()), nullptr);
    EXPECT_TRUE(MasterStill());
    ASSERT_TRUE(Sheet().SetActivePage(0));
    EXPECT_TRUE(Master().MeterPolled());
    EXPECT_TRUE(MasterMoves());

    // Minimized and hidden in the tray: no meter is read at all.
    for (int away : {SW_MINIMIZE, SW_HIDE}) {
        SCOPED_TRACE(away);
        ::ShowWindow(Sheet().Handle(), away);
        fw::Application::PumpPending();
        EXPECT_EQ(Mixer().MeterTimer(), 0u);
        EXPECT_TRUE(MasterStill());
        ::ShowWindow(Sheet().Handle(), SW_RESTORE);
        fw::Application::PumpPending();
        EXPECT_NE(Mixer().MeterTimer(), 0u);
        EXPECT_TRUE(MasterMoves());
    }
}

// Started into the tray or the taskbar (/minimize): nothing is read until
// the window is brought back.
TEST_F(MeterPollingTest, AStartOutOfSightReadsNoMeterUntilTheWindowIsShown) {
    for (int start : {SW_HIDE, SW_SHOWMINIMIZED}) {
        SCOPED_TRACE(start);
        StartPrivateCard(EditionCard(sim::Edition::Quintor), sim::Edition::Quintor);
        ShowSheet(start);
        EXPECT_EQ(Mixer().MeterTimer(), 0u);
        EXPECT_TRUE(MasterStill());
        ::ShowWindow(Sheet().Handle(), SW_RESTORE);
        fw::Application::PumpPending();
        EXPECT_TRUE(Master().MeterPolled());
        EXPECT_TRUE(MasterMoves());
    }
}

}  // namespace
