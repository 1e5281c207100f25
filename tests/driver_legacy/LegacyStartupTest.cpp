// The device object's start-up and shutdown: the devices it opens and how,
// the requests of its start in order, the settings it loads, its failure
// paths, and what it saves when it goes.
#include "LegacyFixture.h"
#include "sim/SimMixer.h"

namespace {

// One request reduced to the pair the start-up order test compares: which device it went to and
// which request it was.
struct Sent {
    sim::LegacyDevice device;
    DWORD request;  // engine: control code; message: property
    // Field-wise equality lets EXPECT_EQ compare whole vectors of Sent.
    bool operator==(const Sent& other) const { return device == other.device && request == other.request; }
};

// Prints in hex so a failed comparison shows codes in the same form as the expected list.
std::ostream& operator<<(std::ostream& out, const Sent& sent) {
    return out << (sent.device == sim::LegacyDevice::Engine ? "engine 0x" : "message 0x") << std::hex << sent.request;
}

// Engine requests are identified by their control code. Message requests are identified by
// Property(), because they all share one control code.
std::vector<Sent> SentRequests() {
    std::vector<Sent> sent;
    for (const sim::LegacyRequest& request : sim::LegacyRequests())
        sent.push_back({request.device, request.device == sim::LegacyDevice::Engine ? request.code : request.Property()});
    return sent;
}

}  // namespace

TEST_F(LegacyTest, OpensTheThreeDevicesTheWindows9xWay) {
    auto card = OpenCard();
    ASSERT_TRUE(card);
    const auto& opens = sim::LegacyOpens();
    // Three opens in order: the proxy first, then the engine and message devices. Each has the
    // same zero access, share and creation arguments and the delete-on-close flag.
    ASSERT_EQ(opens.size(), 3u);
    const char* paths[] = {"\\\\.\\CWCPROXY.VXD", "\\\\.\\VODEDUV3.VXD", "\\\\.\\cwgmsg.vxd"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(opens[i].path, paths[i]);
        EXPECT_EQ(opens[i].access, 0u);
        EXPECT_EQ(opens[i].share, 0u);
        EXPECT_EQ(opens[i].creation, 0u);
        EXPECT_EQ(opens[i].flags, static_cast<DWORD>(FILE_FLAG_DELETE_ON_CLOSE));
    }
    EXPECT_TRUE(card->Channel().EngineOpen());
    EXPECT_TRUE(card->Channel().MessageOpen());
    EXPECT_EQ(sim::LegacyOpenHandleCount(), 3u);
    card.reset();
    EXPECT_EQ(sim::LegacyOpenHandleCount(), 0u) << "every handle, the proxy's too, closed with the object";
}

TEST_F(LegacyTest, StartUpAsksTheDriverInItsOrder) {
    // Configuration 3 in the control panel key leads the start-up to quad mode, which is checked
    // at the end through Quad() and mixer control 1.
    testreg::WriteNumber(legacy_keys::kControlPanel, "Speaker Configuration", 3, REG_DWORD);
    CLegacyCardMixer card(sim::SimulatedLegacyIo(), sim::SimulatedMixerApi());
    // Open() returns 1 on success; the failures test expects 0 when a device is absent.
    ASSERT_EQ(card.Open(), 1);
    using D = sim::LegacyDevice;
    const std::vector<Sent> expected = {
        {D::Engine, 0x2024},   // wavetable probe
        {D::Engine, 0x2036},   // hardware voices
        {D::Engine, 0x2009},   // instance
        {D::Engine, 0x200A},   // capabilities
        {D::Message, 0x5010D}, // speaker configuration
        {D::Message, 0x20007}, // S/PDIF status
    };
    // The order is checked first as device/request pairs; the blocks are checked one by one below.
    EXPECT_EQ(SentRequests(), expected);
    const auto& requests = sim::LegacyRequests();
    ASSERT_EQ(requests.size(), expected.size());
    // The instance block goes out as 400 and two empty answer words; the driver fills the third.
    EXPECT_EQ(requests[2].block, (std::vector<BYTE>{0x90, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // WordAfter reads the block as the driver returned it. The answer, 3, is the instance the
    // later requests carry.
    EXPECT_EQ(requests[2].WordAfter(2), 3u);
    // The capabilities request goes out as a 28-byte block and carries the instance in its second
    // word.
    EXPECT_EQ(requests[3].block.size(), 28u);
    EXPECT_EQ(requests[3].Word(0), 60u);
    EXPECT_EQ(requests[3].Word(1), 3u) << "the instance the driver gave";
    EXPECT_EQ(requests[1].Word(1), 0x122u) << "the hardware selector";
    // The speaker request carries the instance and configuration 3. The S/PDIF status request
    // carries the instance and output id 4096.
    EXPECT_EQ(requests[4].Word(2), 3u) << "the instance goes with the start-up's configuration";
    EXPECT_EQ(requests[4].Word(3), 3u);
    EXPECT_EQ(requests[5].Word(2), 3u);
    EXPECT_EQ(requests[5].Word(3), 4096u);
    EXPECT_EQ(card.Speakers().Instance(), 3u);
    EXPECT_EQ(card.Speakers().Quad(), 1);
    EXPECT_EQ(card.Synth().HwMinimum(), 16);
    EXPECT_EQ(card.Synth().HwVoices(), 24);
    EXPECT_EQ(sim::ControlValues(0, 1), std::vector<LONG>{1}) << "the quad switch follows the loaded mode";
}

TEST_F(LegacyTest, TheSwitchesOfTheDriversOwnChannelAreHidden) {
    auto card = OpenCard();
    ASSERT_TRUE(card);
    // Of the five controls looked up, only 2065 and 2072 must have bit 0x40000000 set in
    // fdwControl; 1, 2 and 3 must have it clear.
    for (DWORD id : {2065u, 2072u, 1u, 2u, 3u}) {
        MixerControlRecord* record = nullptr;
        ASSERT_TRUE(card->LookupControl(id, record)) << id;
        EXPECT_EQ((record->control.fdwControl & 0x40000000u) != 0, id == 2065 || id == 2072) << id;
    }
}

TEST_F(LegacyTest, StartUpFailuresStopWithTheirMessage) {
    struct Case {
        const char* name;
        bool mixer, engine, message;
        const char* box;  // null: none
    } cases[] = {
        {"no mixer device", false, true, true, nullptr},
        {"no engine device", true, false, true, "Vodeduv3 failed to initialize."},
        {"no message device", true, true, false, "CWGMSG_Initialize() failed !"},
        {"neither device", true, false, false, "Vodeduv3 failed to initialize."},
    };
    // Each case rebuilds the simulated setup: the mixer devices installed or none, the driver
    // reset, the engine and message devices present or not, and the message boxes cleared.
    for (const Case& c : cases) {
        sim::InstallDevices(c.mixer ? sim::EditionDevices(sim::Edition::Legacy) : std::vector<sim::DeviceSpec>{});
        sim::ResetLegacyDriver(true);
        sim::SetLegacyDevicesPresent(c.engine, c.message);
        boxes_.clear();
        {
            // The card lives in an inner scope so that its destructor, and any saving, runs before
            // the boxes and the registry are checked.
            CLegacyCardMixer card(sim::SimulatedLegacyIo(), sim::SimulatedMixerApi());
            EXPECT_EQ(card.Open(), 0) << c.name;
        }
        // A missing mixer fails with no box. A missing engine device shows only its own message
        // even when the message device is also absent, so the engine check comes first.
        EXPECT_EQ(boxes_, c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{}) << c.name;
        EXPECT_FALSE(Exists(legacy_keys::kSpdifIn, "VolumeCode")) << c.name << ": nothing loaded, nothing saved";
    }
}

TEST_F(LegacyTest, TheMixerIsFoundByEitherNameOnly) {
    struct Case {
        const char* name;
        int opened;
    } cases[] = {{"Vox Brava 1024", 1}, {"Crystal SoundFusion(tm)", 1}, {"SoundFusion", 0}, {"Quintor 5.1+", 0}};
    for (const Case& c : cases) {
        auto devices = sim::EditionDevices(sim::Edition::Legacy);
        devices[0].name = c.name;
        sim::InstallDevices(devices);
        CLegacyCardMixer card(sim::SimulatedLegacyIo(), sim::SimulatedMixerApi());
        EXPECT_EQ(card.Open(), c.opened) << c.name;
    }
}

TEST_F(LegacyTest, ShutdownSavesTheVolumeCodeAndTheProfile) {
    {
        auto card = OpenCard();
        ASSERT_TRUE(card);
        // Volume 30, balance 4, muted: the saved code 0x8004001E has 0x1E = 30 in the low 16 bits,
        // 4 in the bits above them and the top bit set for the mute.
        card->Spdif().SetSpdifVolume(30, 4, 1);
        // Gain 6 on band 2 of 10. The shutdown writes it under the 48000 rate and the 10-Bands
        // Default key, together with bands left untouched, such as Frequency9 at its table value
        // 15000.
        card->Equalizer().SetBand(2, 10, 6, 135, 132);
    }
    EXPECT_EQ(Word(legacy_keys::kSpdifIn, "VolumeCode"), 0x8004001Eu);
    const std::string profile = std::string(legacy_keys::kEqualization) + "\\48000\\10-Bands\\Default";
    EXPECT_EQ(Word(profile, "Gain2"), 6u);
    EXPECT_EQ(Word(profile, "Frequency9"), 15000u);
    EXPECT_EQ(Word(std::string(legacy_keys::kEqualization) + "\\48000", "CurrentNoOfBands"), 10u);
    // The next start finds what the last one kept.
    auto again = OpenCard();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Spdif().VolumeCode(), 0x8004001Eu);
    EXPECT_EQ(again->Equalizer().GetBandGain(2), 6);
}

// The speaker configuration is read where DirectSound keeps it and normalized
// to the three modes the card has; the geometry stays with the mode.
TEST_F(LegacyTest, TheSpeakerConfigurationIsNormalizedAtStartUp) {
    struct Case {
        DWORD stored;         // under the device's DirectSound key
        DWORD configuration;  // what the start-up makes of it
        DWORD type;
    } cases[] = {
        {0x000A0001, 0x000A0001, 0},  // headphones
        {0x00140003, 0x00140003, 8},  // quad
        {0x00050005, 0x00050003, 8},  // surround: four speakers
        {0x00140002, 0x00140004, 1},  // mono: stereo
        {0x12345606, 0x00340004, 1},  // 5.1: stereo, only the geometry kept
    };
    // In the cases the low 16 bits choose the mode: 1 and 3 stay, 5 becomes 3, and 2 and 6 become
    // 4. Of 0x12345606 only bits 16–23 (0x34) survive. The speaker type goes with the mode:
    // headphones 0, quad 8, stereo 1.
    for (const Case& c : cases) {
        testreg::WriteString(legacy_keys::kControlPanel, "DevNode", kDevNode);
        testreg::WriteNumber(kSpeakerConfigurationKey, "Speaker Configuration", c.stored, REG_DWORD);
        // The driver is reset in each pass, so its speakerConfig reflects only this start-up.
        sim::ResetLegacyDriver(true);
        auto card = OpenCard();
        ASSERT_TRUE(card);
        EXPECT_EQ(card->Speakers().SpeakerConfiguration(), c.configuration) << std::hex << c.stored;
        EXPECT_EQ(card->Speakers().SpeakerType(), c.type) << std::hex << c.stored;
        // The normalized value is written back under both speaker keys and the control panel key,
        // and it reaches the driver.
        EXPECT_EQ(Word(kSpeakerConfigurationKey, "Speaker Configuration"), c.configuration);
        EXPECT_EQ(Word(kSpeakerTypeKey, "Speaker Type"), c.type);
        EXPECT_EQ(Word(legacy_keys::kControlPanel, "Speaker Configuration"), c.configuration);
        EXPECT_EQ(sim::LegacyDriverState().speakerConfig, c.configuration);
    }
}

// The S/PDIF settings as stored, with the Part's defaults where values are missing or not words.
TEST_F(LegacyTest, SpdifSettingsLoadWithTheirDefaults) {
    {
        auto card = OpenCard();
        ASSERT_TRUE(card);
        EXPECT_EQ(card->Spdif().OutputId(), 4096u);
        EXPECT_EQ(card->Spdif().InputMode(), 0);
        // 655460 is 0x000A0064, the same code the input mode row writes, with 100 in its low 16
        // bits.
        EXPECT_EQ(card->Spdif().VolumeCode(), 655460u);
        EXPECT_EQ(card->Spdif().CopyPermission(), 1);
        EXPECT_EQ(card->Spdif().Preemphasis(), 1);
        EXPECT_EQ(card->Spdif().OutputSource(), 0);
    }
    testreg::WriteNumber(legacy_keys::kSpdifIn, "Arming", 2, REG_DWORD);
    testreg::WriteNumber(legacy_keys::kSpdifIn, "Output", 0x2000, REG_DWORD);
    testreg::WriteBinary(legacy_keys::kSpdifIn, "VolumeCode", {1, 2, 3, 4, 5, 6, 7, 8});  // too long: default
    testreg::WriteNumber(legacy_keys::kSpdifOut, "SourceSelection", 9, REG_DWORD);       // no such source: none
    testreg::WriteNumber(legacy_keys::kSpdifOut, "UseGUIForCopy", 1, REG_DWORD);
    // CopyOk stored with type REG_BINARY is still read as 0, while the eight-byte VolumeCode falls
    // back to the default.
    testreg::WriteNumber(legacy_keys::kSpdifOut, "CopyOk", 0, REG_BINARY);
    auto card = OpenCard();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->Spdif().InputMode(), 2);
    EXPECT_EQ(card->Spdif().OutputId(), 0x2000u);
    EXPECT_EQ(card->Spdif().VolumeCode(), 655460u);
    EXPECT_EQ(card->Spdif().OutputSource(), 0);
    EXPECT_EQ(card->Spdif().UseGuiForCopy(), 1);
    EXPECT_EQ(card->Spdif().CopyPermission(), 0);
}

// What the receiver reports, and what the Digital page shows of the output from it.
TEST_F(LegacyTest, TheStatusQueryReadsTheReceiversWords) {
    sim::SetLegacySpdifInput(true, 44100, false, true);
    auto card = OpenCard();
    ASSERT_TRUE(card);
    card->Spdif().QuerySpdifStatus();
    EXPECT_TRUE(card->Spdif().SignalPresent());
    // The expected word combines three flag bits with the sample rate, 44100, shifted up by 12
    // bits.
    EXPECT_EQ(card->Spdif().StatusWord1(), 0x1u | 0x10u | 0x100u | (44100u << 12));
    card->Spdif().SetSpdifPreemphasis(0);
    card->Spdif().SetSpdifOutputSource(1);  // the input passed through: its bits
    // Source 1 reports the receiver's bits, so preemphasis reads 1 even though it was just set to
    // 0.
    EXPECT_EQ(card->Spdif().GetSpdifPreemphasisBit(), 1);
    EXPECT_EQ(card->Spdif().GetSpdifCopyBit(), 1);
    card->Spdif().SetSpdifCopyPermission(0);
    card->Spdif().SetSpdifOutputSource(2);  // a mix: the flags set here
    EXPECT_EQ(card->Spdif().GetSpdifPreemphasisBit(), 0);
    EXPECT_EQ(card->Spdif().GetSpdifCopyBit(), 0);
    // After the refused 0x20007 the signal flag is cleared along with StatusWord1; the earlier
    // answer is not kept.
    ASSERT_TRUE(sim::RefuseLegacyRequest(0x20007));
    card->Spdif().QuerySpdifStatus();
    EXPECT_EQ(card->Spdif().StatusWord1(), 0u) << "a refused query clears the words";
    EXPECT_FALSE(card->Spdif().SignalPresent());
}
