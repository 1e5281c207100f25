// The Record page in the main sheet: the source columns and what each one
// selects, the microphone boost, and the echo cancellation choice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PagesFixture.h"
#include "driver/PropertyChannel.h"
#include "framework/RegistryKey.h"
#include "sim/SimDriver.h"

namespace {

constexpr int kFirstSource = 1198;
constexpr int kFirstSlider = 1204;
constexpr int kBoost = 1210;
constexpr int kAecAlways = 1213;

struct Column {
    const char* source;  // long name of the recording source, "" for none
    int item;            // the multiplexer item it selects, -1 for none
    const char* caption;
};

class RecordPageTest : public PagesFixture {
protected:
    HWND Item(int id) { return ::GetDlgItem(Record().Handle(), id); }

    DWORD MuxId() {
        MixerControlRecord* mux = nullptr;
        EXPECT_TRUE(Mixer().GetDestinationControl(1, 0, mux));
        return mux ? mux->control.dwControlID : 0;
    }

    void ExpectColumns(const std::vector<Column>& columns) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const int column = static_cast<int>(i);
            SCOPED_TRACE("column " + std::to_string(i) + " " + columns[i].source);
            const HWND source = Item(kFirstSource + column), slider = Item(kFirstSlider + column);
            if (*columns[i].source == '\0') {
                // Nothing to select or to set: greyed, and bound to nothing.
                if (source != nullptr) {
                    EXPECT_FALSE(Enabled(source));
                }
                if (slider != nullptr) {
                    EXPECT_FALSE(Enabled(slider));
                }
                EXPECT_EQ(Record().Source(column).Mixer(), nullptr);
                EXPECT_EQ(Record().Slider(column).MainSlider(), nullptr);
                continue;
            }
            EXPECT_EQ(Record().Slider(column).CMixerLink::ControlId(),
                      ControlOf(columns[i].source, MIXERCONTROL_CONTROLTYPE_VOLUME, 1));
            EXPECT_NE(Record().Slider(column).MainSlider(), nullptr);
            if (columns[i].item < 0) {
                // Its level can be set; it cannot be chosen.
                EXPECT_FALSE(Enabled(source));
                EXPECT_EQ(Record().Source(column).Mixer(), nullptr);
                continue;
            }
            EXPECT_TRUE(Enabled(source));
            EXPECT_EQ(Record().Source(column).CMixerLink::ControlId(), MuxId());
            EXPECT_EQ(Record().Source(column).ItemIndex(), DWORD(columns[i].item));
            EXPECT_EQ(TextOf(source), columns[i].caption);
        }
    }

    // The multiplexer's items on the card, one per source.
    static std::vector<LONG> Selection(DWORD mux) { return sim::ControlValues(0, mux); }
};

TEST_F(RecordPageTest, TheFiveOneCardsSixSourcesTakeTemplate123InColumnOrder) {
    StartPrivateCard(EditionCard(sim::Edition::Quintor), sim::Edition::Quintor);
    ShowSheet();
    EXPECT_NE(Item(kFirstSource + 5), nullptr);  // template 123
    EXPECT_EQ(TextOf(Item(1216)), "Record");
    EXPECT_EQ(TextOf(Item(1212)), "AEC");
    ExpectColumns({{"Stereo Mix", 0, "Mix"},
                   {"Aux", 4, "Aux"},
                   {"Microphone", 2, "Mic"},
                   {"CD Audio", 1, "CD"},
                   {"Line In", 3, "Line"},
                   {"S/PDIF In", 5, "S/PDIF"}});
    EXPECT_EQ(Record().Boost().CMixerLink::ControlId(), ControlOf("Microphone", MIXERCONTROL_CONTROLTYPE_ONOFF, 1));
    EXPECT_EQ(TextOf(Item(kBoost)), "Boost");

    // Choosing a source selects it alone on the card; the switches follow.
    const DWORD mux = MuxId();
    ::SendMessageA(Item(kFirstSource + 3), BM_CLICK, 0, 0);
    fw::Application::PumpPending();
    EXPECT_EQ(Selection(mux), (std::vector<LONG>{0, 1, 0, 0, 0, 0}));
    EXPECT_TRUE(Checked(Item(kFirstSource + 3)));
    EXPECT_FALSE(Checked(Item(kFirstSource)));
}

TEST_F(RecordPageTest, TheBravaCardsFiveSourcesTakeTemplate117) {
    StartPrivateCard(EditionCard(sim::Edition::Brava), sim::Edition::Brava);
    ShowSheet();
    EXPECT_EQ(Item(kFirstSource + 5), nullptr);
    EXPECT_NE(Item(kFirstSource + 4), nullptr);
    ExpectColumns({{"Stereo Mix", 0, "Mix"},
                   {"Aux", 4, "Aux"},
                   {"Microphone", 2, "Mic"},
                   {"CD Audio", 1, "CD"},
                   {"Line In", 3, "Line"}});
}

// A seventh source has no column here; the six columns take their sources as
// on a card with six.
TEST_F(RecordPageTest, ADestinationWithSevenSourcesShowsSixColumns) {
    std::vector<sim::DeviceSpec> card = EditionCard(sim::Edition::Quintor);
    auto& recording = card[0].destinations[1];
    sim::LineSpec extra = recording.sources[3];  // another line input
    extra.shortName = extra.name = "Line In 2";
    for (auto& control : extra.controls) control.controlId = 0;
    recording.sources.push_back(extra);
    recording.controls[0].items = 7;
    recording.controls[0].values = {1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0};
    StartPrivateCard(card, sim::Edition::Quintor);
    ASSERT_EQ(Mixer().GetSourceCount(1), 7);
    ShowSheet();
    ExpectColumns({{"Stereo Mix", 0, "Mix"},
                   {"Aux", 4, "Aux"},
                   {"Microphone", 2, "Mic"},
                   {"CD Audio", 1, "CD"},
                   {"Line In", 3, "Line"},
                   {"S/PDIF In", 5, "S/PDIF"}});
}

// Without a microphone the boost switch has nothing to switch; a source that
// no multiplexer item names cannot be chosen, but its level can be set.
TEST_F(RecordPageTest, ColumnsWithoutASourceAreGreyedAndOnesWithoutAnItemKeepTheirSlider) {
    std::vector<sim::DeviceSpec> card = EditionCard(sim::Edition::Brava);
    auto& recording = card[0].destinations[1];
    recording.sources.erase(recording.sources.begin() + 2);  // the microphone
    recording.controls[0].items = 4;
    recording.controls[0].values = {1, 0, 0, 0, 1, 0, 0, 0};
    recording.controls[0].itemNames = {"Stereo Mix", "Compact Disc", "Line In", "Aux"};  // CD named otherwise
    StartPrivateCard(card, sim::Edition::Brava);
    ASSERT_EQ(Mixer().GetSourceCount(1), 4);
    ShowSheet();
    EXPECT_NE(Item(kFirstSource + 5), nullptr);  // four sources: template 123
    ExpectColumns({{"Stereo Mix", 0, "Mix"},
                   {"Aux", 3, "Aux"},
                   {"", 0, ""},
                   {"CD Audio", -1, ""},
                   {"", 0, ""},
                   {"", 0, ""}});
    EXPECT_FALSE(Enabled(Item(kBoost)));
    EXPECT_EQ(Record().Boost().Mixer(), nullptr);
}

// The buttons write the mode to the driver and its key; the page shows what
// another part of the program set at its next Refresh.
TEST_F(RecordPageTest, EchoCancellationButtonsWriteTheModeAndFollowRefresh) {
    StartPrivateCard(EditionCard(sim::Edition::Quintor), sim::Edition::Quintor);
    ShowSheet();
    struct Case {
        int button;
        DWORD mode;
    };
    const Case cases[] = {{kAecAlways, 2}, {kAecAlways + 1, 1}, {kAecAlways + 2, 0}, {kAecAlways, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE("button " + std::to_string(c.button));
        sim::ClearDriverRequests();
        ::SendMessageA(Item(c.button), BM_CLICK, 0, 0);
        const auto sent = sim::DriverRequestsOf(IOCTL_SF_COMMAND, SFCMD_AEC_MODE);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].Word(8), c.mode);
        CRegistryKey aec;
        ASSERT_TRUE(aec.SetKey(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Services\\vodeduv\\CS461x\\Algorithms\\AEC"));
        DWORD stored = 99;
        EXPECT_TRUE(aec.QueryBinary("AECState", &stored, sizeof stored));
        EXPECT_EQ(stored, c.mode);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Checked(Item(kAecAlways + i)), kAecAlways + i == c.button) << i;
    }

    Mixer().Aec().SetAecMode(1);
    EXPECT_TRUE(Checked(Item(kAecAlways)));  // not before the page refreshes
    Sheet().RefreshPages();
    EXPECT_FALSE(Checked(Item(kAecAlways)));
    EXPECT_TRUE(Checked(Item(kAecAlways + 1)));
    EXPECT_FALSE(Checked(Item(kAecAlways + 2)));
}

// For as long as it lives, HKEY_LOCAL_MACHINE of this process is a volatile
// key, below which no lasting key can be made: every write of a setting
// fails, as for a user who may not write the machine's keys.
class MachineKeyUnwritable {
public:
    MachineKeyUnwritable() {
        ::RegCreateKeyExA(HKEY_CURRENT_USER, kStandIn, 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr,
                          &standIn_, nullptr);
        ok_ = standIn_ != nullptr && ::RegOverridePredefKey(HKEY_LOCAL_MACHINE, standIn_) == ERROR_SUCCESS;
    }
    ~MachineKeyUnwritable() {
        ::RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
        if (standIn_ != nullptr) ::RegCloseKey(standIn_);
        ::RegDeleteKeyA(HKEY_CURRENT_USER, kStandIn);
    }
    bool Ok() const { return ok_; }

private:
    static constexpr const char* kStandIn = "Software\\BravaTestVolatileMachine";
    HKEY standIn_ = nullptr;
    bool ok_ = false;
};

DWORD StoredAecState() {
    CRegistryKey aec;
    DWORD stored = 99;
    if (!aec.SetKey(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Services\\vodeduv\\CS461x\\Algorithms\\AEC") ||
        !aec.QueryBinary("AECState", &stored, sizeof stored))
        return 99;
    return stored;
}

// The buttons show the mode the driver runs. A write of the key that fails
// is reported and turns nothing back; a mode another program set (it leaves
// it in the driver's key, the driver sends no message) shows when the page
// becomes the shown page again.
TEST_F(RecordPageTest, EchoCancellationShowsTheDriversModeAndAnotherProgramsChoiceOnActivation) {
    StartPrivateCard(EditionCard(sim::Edition::Quintor), sim::Edition::Quintor);
    ShowSheet();
    ::SendMessageA(Item(kAecAlways + 2), BM_CLICK, 0, 0);  // never
    ASSERT_EQ(StoredAecState(), 0u);
    {
        MachineKeyUnwritable unwritable;
        ASSERT_TRUE(unwritable.Ok());
        const AecChange change = Mixer().Aec().SetAecMode(2);
        EXPECT_FALSE(change.stored);
        EXPECT_TRUE(change.accepted);
        EXPECT_EQ(Mixer().Aec().AecMode(), 2);
        Sheet().RefreshPages();
        EXPECT_TRUE(Checked(Item(kAecAlways)));
    }
    // The key still says "never"; the driver runs "always", and so do the buttons.
    ASSERT_EQ(StoredAecState(), 0u);
    ASSERT_TRUE(Sheet().SetActivePage(0));
    ASSERT_TRUE(Sheet().SetActivePage(&Record()));
    EXPECT_TRUE(Checked(Item(kAecAlways)));
    EXPECT_FALSE(Checked(Item(kAecAlways + 2)));

    // Another program sets "auto": shown once the page is shown again.
    CRegistryKey aec;
    ASSERT_TRUE(aec.SetKey(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Services\\vodeduv\\CS461x\\Algorithms\\AEC"));
    const DWORD automatic = 1;
    ASSERT_TRUE(aec.SetBinary("AECState", &automatic, sizeof automatic));
    ASSERT_TRUE(Checked(Item(kAecAlways)));
    ASSERT_TRUE(Sheet().SetActivePage(0));
    ASSERT_TRUE(Sheet().SetActivePage(&Record()));
    EXPECT_TRUE(Checked(Item(kAecAlways + 1)));
    EXPECT_FALSE(Checked(Item(kAecAlways)));
    EXPECT_EQ(Mixer().Aec().AecMode(), 1);
}

}  // namespace
