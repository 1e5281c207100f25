// The tone player against the recording stand-in: what it asks of
// DirectSound for each routing method, and how it plays, stops and restores.
#include <windows.h>
#include <mmreg.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "StandInSound.h"
#include "FileContent.h"
#include "WaveFiles.h"
#include "pages/TestTonePlayer.h"

namespace {

using tone::Bytes;

// Compared with the SubFormat of every extensible format the player sets, both on the primary and
// on each channel-mask buffer.
constexpr GUID kPcm = {0x00000001, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
// Play passes this flag when asked to loop; the recorded call strings print flags as a decimal
// number, so the expectations build their text from it.
constexpr DWORD kLooping = DSBPLAY_LOOPING;

class TonePlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        char temp[MAX_PATH];
        ::GetTempPathA(sizeof temp, temp);
        // The process id in the name keeps test processes running side by side from writing the
        // same file.
        path_ = std::string(temp) + "tone3d-player-" + std::to_string(::GetCurrentProcessId()) + ".wav";
        // A plain 1x1 window is enough: Init hands it on as the cooperative-level window, which
        // the first test checks.
        window_ = ::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        // Two channels of 16 bits give 4-byte blocks, so 500 frames make a 2000-byte data chunk,
        // the size every secondary buffer is expected to have.
        fwtest::WriteAll(path_, tone::PcmWave(2, 22050, 16, 500));
    }
    void TearDown() override {
        // Shutdown has to run before the count is read, since the player holds its buffers and
        // device until then; tests that already shut down call it a second time here.
        player_.Shutdown();
        EXPECT_EQ(0, sound_.liveObjects) << "every DirectSound object is released";
        ::DestroyWindow(window_);
        ::DeleteFileA(path_.c_str());
    }
    // Init comes first because Load creates its buffers on the device Init opened; a null device
    // name takes the default device.
    void InitAndLoad() {
        ASSERT_EQ(0, player_.Init(window_, nullptr));
        player_.Load(path_.c_str());
    }

    std::string path_;
    HWND window_ = nullptr;
    tone::StandInSound sound_;
    // Declared after sound_, so the sound object exists when the player is built on it and is
    // destroyed only after the player.
    CTestTonePlayer player_{sound_};
};

TEST_F(TonePlayerTest, ChannelMaskRoutingGivesEachSpeakerItsOwnChannel) {
    InitAndLoad();
    // The extensible format is accepted unless a test refuses it, so the player keeps channel-mask
    // routing.
    EXPECT_TRUE(player_.ChannelMaskRouting());
    EXPECT_EQ(window_, sound_.cooperativeWindow);
    EXPECT_EQ(static_cast<DWORD>(DSSCL_PRIORITY), sound_.cooperativeLevel);

    // The primary: created plain, then set to the extensible mono format.
    tone::BufferRecord* primary = sound_.LastPrimary();
    ASSERT_NE(nullptr, primary);
    EXPECT_EQ(static_cast<DWORD>(DSBCAPS_PRIMARYBUFFER), primary->flags);
    // Exactly one format call: the primary is given no second format after this one.
    ASSERT_EQ(1u, primary->formatsSet.size());
    ASSERT_EQ(sizeof(WAVEFORMATEXTENSIBLE), primary->formatsSet[0].size());
    const auto* set = reinterpret_cast<const WAVEFORMATEXTENSIBLE*>(primary->formatsSet[0].data());
    EXPECT_EQ(0xFFFE, set->Format.wFormatTag);
    EXPECT_EQ(1, set->Format.nChannels);
    EXPECT_EQ(44100u, set->Format.nSamplesPerSec);
    // Mono 16-bit: block align 1 * 2 = 2, and 44100 * 2 = 88200 bytes a second.
    EXPECT_EQ(88200u, set->Format.nAvgBytesPerSec);
    EXPECT_EQ(2, set->Format.nBlockAlign);
    EXPECT_EQ(16, set->Format.wBitsPerSample);
    EXPECT_EQ(22, set->Format.cbSize);
    EXPECT_EQ(16, set->Samples.wValidBitsPerSample);
    EXPECT_EQ(1u, set->dwChannelMask);
    EXPECT_TRUE(set->SubFormat == kPcm);

    // Six buffers in order, one speaker bit each, in the file's own format.
    const std::vector<tone::BufferRecord*> buffers = sound_.Secondaries();
    ASSERT_EQ(6u, buffers.size());
    // The order in which the player creates its six buffers; later tests rely on it, taking buffer
    // 0 for front left, buffer 1 for front right, and the third one failing to leave back left
    // silent.
    const DWORD masks[6] = {1, 2, 16, 32, 4, 8};
    for (std::size_t i = 0; i < 6; ++i) {
        const tone::BufferRecord& buffer = *buffers[i];
        EXPECT_EQ(0x4008u, buffer.flags) << i;
        EXPECT_EQ(2000u, buffer.bytes) << i;
        const WAVEFORMATEXTENSIBLE* format = buffer.Extensible();
        ASSERT_NE(nullptr, format) << i;
        EXPECT_EQ(0xFFFE, format->Format.wFormatTag);
        EXPECT_EQ(2, format->Format.nChannels);
        EXPECT_EQ(22050u, format->Format.nSamplesPerSec);
        EXPECT_EQ(4, format->Format.nBlockAlign);
        // 22050 frames a second at 4 bytes each make 88200, the same byte rate as the primary.
        EXPECT_EQ(88200u, format->Format.nAvgBytesPerSec);
        EXPECT_EQ(16, format->Format.wBitsPerSample);
        EXPECT_EQ(40, format->Format.cbSize);
        EXPECT_EQ(16, format->Samples.wValidBitsPerSample);
        EXPECT_EQ(masks[i], format->dwChannelMask) << i;
        EXPECT_TRUE(format->SubFormat == kPcm);
        // The file's data bytes arrive unchanged in every buffer, written by a single fill.
        EXPECT_EQ(tone::RampData(2, 16, 500), Bytes(buffer.data.begin(), buffer.data.end())) << i;
        EXPECT_EQ(1, buffer.fills);
        EXPECT_FALSE(buffer.has3d);
    }
    // Each speaker bit plays its own buffer.
    for (std::size_t i = 0; i < 6; ++i) {
        // Each bit in turn must start its own buffer and leave the other five silent; stopping
        // with rewind after each one keeps only one buffer playing at a time.
        EXPECT_EQ(DS_OK, player_.Play(masks[i], true));
        for (std::size_t j = 0; j < 6; ++j) EXPECT_EQ(i == j, buffers[j]->playing) << masks[i] << " " << j;
        player_.Stop(masks[i], true);
    }
}

TEST_F(TonePlayerTest, ThreeDRoutingPlacesFourMonoBuffersAroundTheListener) {
    // With the extensible format refused, the player falls back to 3D routing.
    sound_.refuseExtensible = true;
    InitAndLoad();
    EXPECT_FALSE(player_.ChannelMaskRouting());
    // The first primary was given up; the second one is 3D and mono PCM.
    ASSERT_EQ(2, std::count_if(sound_.buffers.begin(), sound_.buffers.end(), [](auto& b) { return b.primary; }));
    // The first primary, created for the extensible attempt, must already be released when the 3D
    // one is made.
    EXPECT_FALSE(sound_.buffers[0].alive);
    tone::BufferRecord* primary = sound_.LastPrimary();
    EXPECT_EQ(static_cast<DWORD>(DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D), primary->flags);
    ASSERT_EQ(1u, primary->formatsSet.size());
    const auto* set = reinterpret_cast<const WAVEFORMATEX*>(primary->formatsSet[0].data());
    EXPECT_EQ(WAVE_FORMAT_PCM, set->wFormatTag);
    EXPECT_EQ(1, set->nChannels);
    EXPECT_EQ(44100u, set->nSamplesPerSec);
    EXPECT_EQ(88200u, set->nAvgBytesPerSec);
    EXPECT_EQ(2, set->nBlockAlign);
    EXPECT_EQ(16, set->wBitsPerSample);
    // The listener stays at the origin, and the four buffers sit around it on the x and z axes.
    EXPECT_TRUE(sound_.listenerPlaced);
    EXPECT_EQ(0.0f, sound_.listener.x);
    EXPECT_EQ(0.0f, sound_.listener.y);
    EXPECT_EQ(0.0f, sound_.listener.z);

    const std::vector<tone::BufferRecord*> buffers = sound_.Secondaries();
    ASSERT_EQ(4u, buffers.size());
    // The corners in creation order; the last one, (1, 0, -1), belongs to the buffer that back
    // right starts below.
    const D3DVECTOR corners[4] = {{-1, 0, 1}, {1, 0, 1}, {-1, 0, -1}, {1, 0, -1}};
    for (std::size_t i = 0; i < 4; ++i) {
        const tone::BufferRecord& buffer = *buffers[i];
        EXPECT_EQ(0x24012u, buffer.flags) << i;
        // The stereo file, rewritten to mono: one channel, block align 2.
        const WAVEFORMATEX* format = buffer.Format();
        ASSERT_NE(nullptr, format);
        EXPECT_EQ(WAVE_FORMAT_PCM, format->wFormatTag);
        EXPECT_EQ(1, format->nChannels);
        EXPECT_EQ(22050u, format->nSamplesPerSec);
        // One 16-bit channel: align 2 and 22050 * 2 = 44100 bytes a second; the 2000 bytes that
        // held 500 stereo frames now count as 1000 mono frames, and the data check below shows the
        // bytes themselves are unchanged.
        EXPECT_EQ(2, format->nBlockAlign);
        EXPECT_EQ(44100u, format->nAvgBytesPerSec);
        EXPECT_EQ(16, format->wBitsPerSample);
        EXPECT_EQ(2000u, buffer.bytes);
        ASSERT_TRUE(buffer.has3d) << i;
        EXPECT_EQ(corners[i].x, buffer.position.x) << i;
        EXPECT_EQ(corners[i].y, buffer.position.y) << i;
        EXPECT_EQ(corners[i].z, buffer.position.z) << i;
        EXPECT_EQ(static_cast<DWORD>(DS3DMODE_NORMAL), buffer.mode);
        EXPECT_EQ(1.0f, buffer.minDistance);
        EXPECT_EQ(1.0f, buffer.maxDistance);
        EXPECT_EQ(static_cast<DWORD>(DS3D_IMMEDIATE), buffer.apply);
        EXPECT_EQ(tone::RampData(2, 16, 500), Bytes(buffer.data.begin(), buffer.data.end()));
    }
    // No centre and no subwoofer here.
    EXPECT_EQ(E_FAIL, player_.Play(SPEAKER_FRONT_CENTER, true));
    // Four buffers leave the centre and subwoofer bits with nothing to play, so Play reports
    // E_FAIL for them.
    EXPECT_EQ(E_FAIL, player_.Play(SPEAKER_LOW_FREQUENCY, true));
    EXPECT_EQ(DS_OK, player_.Play(SPEAKER_BACK_RIGHT, true));
    EXPECT_TRUE(buffers[3]->playing);
}

TEST_F(TonePlayerTest, StopWithRewindStartsAgainFromTheBeginning) {
    InitAndLoad();
    // Secondaries()[0] is the front-left buffer of the channel-mask routing.
    tone::BufferRecord& left = *sound_.Secondaries()[0];
    ASSERT_EQ(DS_OK, player_.Play(SPEAKER_FRONT_LEFT, true));
    // The recording sound object reports this cursor as the point where playback stopped.
    left.playCursor = 1234;  // as far as the sound got
    // Stop without rewind leaves the cursor alone, so the next Play resumes at 1234; played
    // without looping, that call carries flags 0.
    player_.Stop(SPEAKER_FRONT_LEFT, false);
    ASSERT_EQ(DS_OK, player_.Play(SPEAKER_FRONT_LEFT, false));
    // Stop with rewind adds a position call to 0, so the following Play starts from the beginning
    // again.
    player_.Stop(SPEAKER_FRONT_LEFT, true);
    ASSERT_EQ(DS_OK, player_.Play(SPEAKER_FRONT_LEFT, true));
    const std::vector<std::string> expected = {"play " + std::to_string(kLooping) + " at 0", "stop",
                                               "play 0 at 1234", "stop", "position 0",
                                               "play " + std::to_string(kLooping) + " at 0"};
    EXPECT_EQ(expected, left.calls);
}

TEST_F(TonePlayerTest, SpeakersWithoutABufferPlayNothing) {
    // Before Init there are no buffers, so any speaker fails.
    EXPECT_EQ(E_FAIL, player_.Play(SPEAKER_FRONT_LEFT, true)) << "not initialised";
    InitAndLoad();
    // Only a single speaker bit selects a buffer: zero and a combination of two bits both fail,
    // and side left has no buffer in this routing.
    EXPECT_EQ(E_FAIL, player_.Play(0, true));
    EXPECT_EQ(E_FAIL, player_.Play(SPEAKER_FRONT_LEFT | SPEAKER_FRONT_RIGHT, true));
    EXPECT_EQ(E_FAIL, player_.Play(SPEAKER_SIDE_LEFT, true));
    // Stopping a speaker that has no buffer must simply return.
    player_.Stop(SPEAKER_SIDE_LEFT, true);  // nothing to stop

    // A file that is no sound: no buffers at all.
    fwtest::WriteAll(path_, "not a sound");
    // Loading a file the reader refuses leaves the player with no buffers; the six from the
    // earlier load are not kept.
    player_.Load(path_.c_str());
    EXPECT_EQ(E_FAIL, player_.Play(SPEAKER_FRONT_LEFT, true));
    EXPECT_EQ(0u, player_.BufferSize());

    // The third buffer cannot be made: the first two play, the rest are silent.
    fwtest::WriteAll(path_, tone::PcmWave(1, 44100, 16, 100));
    // The 6 accounts for the six buffers of the first load, so the failure falls on this load's
    // third buffer; the buffers before it are made and play, and the ones from it onward do not.
    sound_.failBufferNumber = 6 + 2;
    player_.Load(path_.c_str());
    EXPECT_EQ(DS_OK, player_.Play(SPEAKER_FRONT_LEFT, true));
    EXPECT_EQ(DS_OK, player_.Play(SPEAKER_FRONT_RIGHT, true));
    EXPECT_EQ(E_FAIL, player_.Play(SPEAKER_BACK_LEFT, true));
    EXPECT_EQ(E_FAIL, player_.Play(SPEAKER_LOW_FREQUENCY, true));
}

TEST_F(TonePlayerTest, LostBufferIsRestoredAndRefilledBeforeItPlays) {
    InitAndLoad();
    tone::BufferRecord& right = *sound_.Secondaries()[1];
    // Marks the buffer as lost, so the player has to restore it before playing.
    right.lost = true;
    right.data.assign(right.data.size(), 0);  // what another program left there
    // Two lost results and then success give three restore calls before the play; the data is then
    // written again, so fills goes from 1 to 2 and the zeroed bytes become the ramp once more.
    sound_.restoreResults = {DSERR_BUFFERLOST, DSERR_BUFFERLOST, DS_OK};
    ASSERT_EQ(DS_OK, player_.Play(SPEAKER_FRONT_RIGHT, true));
    const std::vector<std::string> expected = {"restore", "restore", "restore",
                                               "play " + std::to_string(kLooping) + " at 0"};
    EXPECT_EQ(expected, right.calls);
    EXPECT_EQ(2, right.fills);
    EXPECT_EQ(tone::RampData(2, 16, 500), Bytes(right.data.begin(), right.data.end()));
}

TEST_F(TonePlayerTest, RestoreThatKeepsFailingEnds) {
    InitAndLoad();
    tone::BufferRecord& left = *sound_.Secondaries()[0];
    // Another error ends the restore at once: nothing plays.
    left.lost = true;
    // An error other than lost is returned after a single restore call, with no play and no
    // refill.
    sound_.restoreResults = {DSERR_NODRIVER};
    EXPECT_EQ(DSERR_NODRIVER, player_.Play(SPEAKER_FRONT_LEFT, true));
    EXPECT_EQ(std::vector<std::string>{"restore"}, left.calls);
    EXPECT_FALSE(left.playing);

    // Lost again and again: a bounded number of attempts, then the error.
    left.calls.clear();
    // More lost results than the player will try, so the loop must stop after kRestoreAttempts
    // calls and return the last error.
    sound_.restoreResults.assign(CTestTonePlayer::kRestoreAttempts + 5, DSERR_BUFFERLOST);
    EXPECT_EQ(DSERR_BUFFERLOST, player_.Play(SPEAKER_FRONT_LEFT, true));
    EXPECT_EQ(static_cast<std::size_t>(CTestTonePlayer::kRestoreAttempts), left.calls.size());
    EXPECT_FALSE(left.playing);
    // No restore succeeded, so no refill happened either: fills stays at the 1 from Load.
    EXPECT_EQ(1, left.fills);
}

TEST_F(TonePlayerTest, DeviceChoiceAndBoundedDeviceRecords) {
    const GUID speakers = {0x11111111, 1, 1, {1, 1, 1, 1, 1, 1, 1, 1}};
    const GUID digital = {0x22222222, 2, 2, {2, 2, 2, 2, 2, 2, 2, 2}};
    const std::string longText(300, 'L');
    // The GUID_NULL entry is listed first as the default device.
    sound_.devices = {{"Primary Sound Driver", "", GUID_NULL},
                      {"Speakers (Quintor Card)", "cwcwdm.sys", speakers},
                      {"Quintor Card Digital " + longText, longText, digital}};
    // The name is matched as part of a description; the second and third entries both contain it,
    // and the player takes the later one.
    ASSERT_EQ(0, player_.Init(window_, "Quintor Card"));
    EXPECT_TRUE(sound_.createdFor == digital) << "the last match wins";
    ASSERT_EQ(3u, player_.Devices().size());
    EXPECT_TRUE(player_.Devices()[0].guid == GUID_NULL);
    EXPECT_EQ("Speakers (Quintor Card)", player_.Devices()[1].description);
    // Descriptions and module names longer than 127 characters are cut to 127 in the stored
    // records.
    EXPECT_EQ(127u, player_.Devices()[2].description.size());
    EXPECT_EQ(127u, player_.Devices()[2].module.size());

    player_.Shutdown();
    // Shutdown empties the device list, so the next Init enumerates the devices again.
    EXPECT_TRUE(player_.Devices().empty());
    ASSERT_EQ(0, player_.Init(window_, "quintor"));  // case-sensitive: no match
    EXPECT_TRUE(sound_.createdFor == GUID_NULL);
    player_.Shutdown();
    // With no name given, the player creates the device for GUID_NULL.
    ASSERT_EQ(0, player_.Init(window_, nullptr));
    EXPECT_TRUE(sound_.createdFor == GUID_NULL);
}

TEST_F(TonePlayerTest, ShutdownSilencesAndReleasesEverything) {
    InitAndLoad();
    ASSERT_EQ(DS_OK, player_.Play(SPEAKER_BACK_LEFT, true));
    // Buffers and the device are live while a sound plays.
    EXPECT_GT(sound_.liveObjects, 0);
    EXPECT_EQ(0, player_.Shutdown());
    EXPECT_FALSE(player_.IsInitialized());
    EXPECT_EQ(0, sound_.liveObjects);
    // After Shutdown the player is uninitialised again and plays nothing.
    EXPECT_EQ(E_FAIL, player_.Play(SPEAKER_BACK_LEFT, true));
    // And again from the start.
    InitAndLoad();
    EXPECT_EQ(DS_OK, player_.Play(SPEAKER_BACK_LEFT, true));
}

}  // namespace
