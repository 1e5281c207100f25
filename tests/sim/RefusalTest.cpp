// What the simulated card refuses, with the system mixer's error codes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "sim/SimMixer.h"
#include "sim/TestTopologies.h"
#include "tests/sim/MixerProbe.h"

namespace {

using simtest::MixerProbe;

class Refusals : public ::testing::Test {
protected:
    void SetUp() override {
        sim::InstallDevices(sim::TestDevices());
        ASSERT_EQ(api().Open(&mixer_, 0, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
        MixerProbe probe(mixer_);
        master_ = probe.Line(0, -1);
        masterControls_ = probe.Controls(master_);        // Volume, Mute, Peak
        mic_ = probe.Line(0, 2);
        micControls_ = probe.Controls(mic_);              // Volume, Mute, Peak, Boost
        odd_ = probe.Controls(probe.Line(0, 3));          // Fixed, Custom
        mux_ = probe.Controls(probe.Line(2, -1)).at(0);
    }
    void TearDown() override { api().Close(mixer_); }

    static IMixerApi& api() { return sim::SimulatedMixerApi(); }
    HMIXEROBJ object() const { return reinterpret_cast<HMIXEROBJ>(mixer_); }

    MMRESULT LineInfo(DWORD query, DWORD destination, DWORD source, DWORD lineId, DWORD size = sizeof(MIXERLINEA),
                      HMIXEROBJ target = nullptr, DWORD objectFlags = MIXER_OBJECTF_HMIXER) {
        MIXERLINEA line{};
        line.cbStruct = size;
        line.dwDestination = destination;
        line.dwSource = source;
        line.dwLineID = lineId;
        return api().GetLineInfo(target ? target : object(), &line, objectFlags | query);
    }
    MMRESULT LineControls(DWORD query, DWORD lineId, DWORD count, DWORD controlId = 0, DWORD type = 0,
                          DWORD elementSize = sizeof(MIXERCONTROLA)) {
        std::vector<MIXERCONTROLA> buffer(8);
        MIXERLINECONTROLSA request{};
        request.cbStruct = sizeof request;
        request.dwLineID = lineId;
        if (query == MIXER_GETLINECONTROLSF_ONEBYID) request.dwControlID = controlId;
        if (query == MIXER_GETLINECONTROLSF_ONEBYTYPE) request.dwControlType = type;
        request.cControls = count;
        request.cbmxctrl = elementSize;
        request.pamxctrl = buffer.data();
        return api().GetLineControls(object(), &request, MIXER_OBJECTF_HMIXER | query);
    }
    MMRESULT Details(bool set, DWORD query, DWORD controlId, DWORD channels, DWORD items, DWORD elementSize) {
        std::vector<char> buffer(8 * sizeof(MIXERCONTROLDETAILS_LISTTEXTA));
        MIXERCONTROLDETAILS details{};
        details.cbStruct = sizeof details;
        details.dwControlID = controlId;
        details.cChannels = channels;
        details.cMultipleItems = items;
        details.cbDetails = elementSize;
        details.paDetails = buffer.data();
        return set ? api().SetControlDetails(object(), &details, MIXER_OBJECTF_HMIXER | query)
                   : api().GetControlDetails(object(), &details, MIXER_OBJECTF_HMIXER | query);
    }

    // One value for every channel of a control.
    MMRESULT WriteOne(DWORD controlId, LONG value) {
        LONG values[2] = {value, value};
        MIXERCONTROLDETAILS details{};
        details.cbStruct = sizeof details;
        details.dwControlID = controlId;
        details.cChannels = 1;
        details.cbDetails = sizeof(LONG);
        details.paDetails = values;
        return api().SetControlDetails(object(), &details, MIXER_OBJECTF_HMIXER | MIXER_SETCONTROLDETAILSF_VALUE);
    }

    HMIXER mixer_ = nullptr;
    MIXERLINEA master_{}, mic_{};
    std::vector<MIXERCONTROLA> masterControls_, micControls_, odd_;
    MIXERCONTROLA mux_{};
};

TEST_F(Refusals, BadRequestsGetTheSystemsErrorCodes) {
    const DWORD volume = masterControls_[0].dwControlID;
    const DWORD mute = masterControls_[1].dwControlID;
    const DWORD peak = masterControls_[2].dwControlID;
    const DWORD get = MIXER_GETCONTROLDETAILSF_VALUE, text = MIXER_GETCONTROLDETAILSF_LISTTEXT;
    const DWORD value = sizeof(LONG), listText = sizeof(MIXERCONTROLDETAILS_LISTTEXTA);
    HWND notAWindow = reinterpret_cast<HWND>(static_cast<UINT_PTR>(0x7FFF0));
    struct Case {
        const char* what;
        std::function<MMRESULT()> call;
        MMRESULT expected;
    };
    const std::vector<Case> cases = {
        {"caps of a device that is not there", [&] { MIXERCAPSA c; return api().GetDevCaps(4, &c, sizeof c); }, MMSYSERR_BADDEVICEID},
        {"caps without a record", [&] { return api().GetDevCaps(0, nullptr, sizeof(MIXERCAPSA)); }, MMSYSERR_INVALPARAM},
        {"open a device that is not there", [&] { HMIXER h; return api().Open(&h, 4, 0, 0, CALLBACK_NULL); }, MMSYSERR_BADDEVICEID},
        {"open without a handle to fill", [&] { return api().Open(nullptr, 0, 0, 0, CALLBACK_NULL); }, MMSYSERR_INVALPARAM},
        {"open with a callback function", [&] { HMIXER h; return api().Open(&h, 0, 0, 0, CALLBACK_FUNCTION); }, MMSYSERR_INVALFLAG},
        {"open with a window that is not one", [&] { HMIXER h; return api().Open(&h, 0, reinterpret_cast<DWORD_PTR>(notAWindow), 0, CALLBACK_WINDOW); }, MMSYSERR_INVALPARAM},
        {"open by a closed handle", [&] { HMIXER h; return api().Open(&h, 0x1234, 0, 0, MIXER_OBJECTF_HMIXER); }, MMSYSERR_INVALHANDLE},
        {"close a handle that is not open", [&] { return api().Close(reinterpret_cast<HMIXER>(static_cast<UINT_PTR>(0x1234))); }, MMSYSERR_INVALHANDLE},
        {"line record of the wrong size", [&] { return LineInfo(MIXER_GETLINEINFOF_DESTINATION, 0, 0, 0, sizeof(MIXERLINEA) - 4); }, MMSYSERR_INVALPARAM},
        {"destination past the last", [&] { return LineInfo(MIXER_GETLINEINFOF_DESTINATION, 3, 0, 0); }, MIXERR_INVALLINE},
        {"source past the last", [&] { return LineInfo(MIXER_GETLINEINFOF_SOURCE, 0, 4, 0); }, MIXERR_INVALLINE},
        {"source of a destination past the last", [&] { return LineInfo(MIXER_GETLINEINFOF_SOURCE, 3, 0, 0); }, MIXERR_INVALLINE},
        {"unknown line id", [&] { return LineInfo(MIXER_GETLINEINFOF_LINEID, 0, 0, 0x00070000); }, MIXERR_INVALLINE},
        {"unknown query", [&] { return LineInfo(7, 0, 0, 0); }, MMSYSERR_INVALFLAG},
        {"line of a device index past the last", [&] { return LineInfo(MIXER_GETLINEINFOF_DESTINATION, 0, 0, 0, sizeof(MIXERLINEA), reinterpret_cast<HMIXEROBJ>(static_cast<UINT_PTR>(9)), MIXER_OBJECTF_MIXER); }, MMSYSERR_INVALHANDLE},
        {"line of a wave device the card does not have", [&] { return LineInfo(MIXER_GETLINEINFOF_DESTINATION, 0, 0, 0, sizeof(MIXERLINEA), reinterpret_cast<HMIXEROBJ>(static_cast<UINT_PTR>(0)), MIXER_OBJECTF_WAVEOUT); }, MMSYSERR_BADDEVICEID},
        {"controls: element size not 148", [&] { return LineControls(MIXER_GETLINECONTROLSF_ALL, master_.dwLineID, 3, 0, 0, 144); }, MMSYSERR_INVALPARAM},
        {"controls: fewer than the line has", [&] { return LineControls(MIXER_GETLINECONTROLSF_ALL, master_.dwLineID, 2); }, MMSYSERR_INVALPARAM},
        {"controls: more than the line has", [&] { return LineControls(MIXER_GETLINECONTROLSF_ALL, master_.dwLineID, 4); }, MMSYSERR_INVALPARAM},
        {"controls of an unknown line", [&] { return LineControls(MIXER_GETLINECONTROLSF_ALL, 0x00070000, 3); }, MIXERR_INVALLINE},
        {"control by an unknown id", [&] { return LineControls(MIXER_GETLINECONTROLSF_ONEBYID, 0, 1, 999); }, MIXERR_INVALCONTROL},
        {"control by a type the line lacks", [&] { return LineControls(MIXER_GETLINECONTROLSF_ONEBYTYPE, master_.dwLineID, 1, 0, MIXERCONTROL_CONTROLTYPE_BASS); }, MIXERR_INVALCONTROL},
        {"values of an unknown control", [&] { return Details(false, get, 999, 1, 0, value); }, MIXERR_INVALCONTROL},
        {"values in 8-byte elements", [&] { return Details(false, get, volume, 2, 0, 8); }, MMSYSERR_INVALPARAM},
        {"values of 3 channels on a stereo line", [&] { return Details(false, get, volume, 3, 0, value); }, MMSYSERR_INVALPARAM},
        {"2 channels of a uniform control", [&] { return Details(false, get, mute, 2, 0, value); }, MMSYSERR_INVALPARAM},
        {"items given for a single-item control", [&] { return Details(false, get, volume, 2, 5, value); }, MMSYSERR_INVALPARAM},
        {"multiplexer with the wrong item count", [&] { return Details(false, get, mux_.dwControlID, 1, 4, value); }, MMSYSERR_INVALPARAM},
        {"list text of a control without items", [&] { return Details(false, text, volume, 2, 0, listText); }, MMSYSERR_INVALPARAM},
        {"list text in value-sized elements", [&] { return Details(false, text, mux_.dwControlID, 1, 5, value); }, MMSYSERR_INVALPARAM},
        {"values of a custom control", [&] { return Details(false, get, odd_[1].dwControlID, 1, 0, value); }, MMSYSERR_NOTSUPPORTED},
        {"write a peak meter", [&] { return Details(true, MIXER_SETCONTROLDETAILSF_VALUE, peak, 2, 0, value); }, MMSYSERR_NOTSUPPORTED},
        {"write in list-text form", [&] { return Details(true, 1, volume, 2, 0, value); }, MMSYSERR_INVALFLAG},
        {"write 3 channels of a mono line", [&] { return Details(true, 0, micControls_[0].dwControlID, 3, 0, value); }, MMSYSERR_INVALPARAM},
        {"write a multiplexer selecting nothing", [&] { return Details(true, 0, mux_.dwControlID, 1, 5, value); }, MMSYSERR_INVALPARAM},
        {"write a volume above its maximum", [&] { return WriteOne(volume, 65536); }, MMSYSERR_INVALPARAM},
        {"write a volume below its minimum", [&] { return WriteOne(volume, -1); }, MMSYSERR_INVALPARAM},
        {"write the fixed fader off its one value", [&] { return WriteOne(odd_[0].dwControlID, 99); }, MMSYSERR_INVALPARAM},
    };
    for (const Case& c : cases) EXPECT_EQ(c.call(), c.expected) << c.what;
    EXPECT_EQ(sim::ControlValues(0, mux_.dwControlID), (std::vector<LONG>{1, 0, 0, 0, 0}))
        << "a refused multiplexer write changes nothing";
    EXPECT_EQ(sim::ControlValues(0, volume), (std::vector<LONG>{0xC000, 0xC000})) << "nor does a refused volume";
    EXPECT_FALSE(sim::SetControlFromOutside(0, volume, {0, 70000})) << "another program is held to the bounds too";
}

TEST_F(Refusals, StaleHandlesStopWorking) {
    HMIXER second = nullptr;
    ASSERT_EQ(api().Open(&second, 0, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    ASSERT_EQ(api().Close(second), MMSYSERR_NOERROR);
    MIXERLINEA line{};
    line.cbStruct = sizeof line;
    EXPECT_EQ(api().GetLineInfo(reinterpret_cast<HMIXEROBJ>(second), &line, MIXER_OBJECTF_HMIXER), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(api().Close(second), MMSYSERR_INVALHANDLE);

    sim::InstallDevices(sim::TestDevices());  // a new card: the old handles are gone
    EXPECT_EQ(api().GetLineInfo(object(), &line, MIXER_OBJECTF_HMIXER), MMSYSERR_INVALHANDLE);
}

TEST_F(Refusals, ForcedFailuresAnswerErrorUntilLifted) {
    using sim::Request;
    std::vector<LONG> values;
    MixerProbe probe(mixer_);
    struct Case {
        Request request;
        std::function<MMRESULT()> call;
    };
    const Case cases[] = {
        {Request::Open, [&] { HMIXER h; MMRESULT r = api().Open(&h, 0, 0, 0, CALLBACK_NULL); if (r == MMSYSERR_NOERROR) api().Close(h); return r; }},
        {Request::GetLineInfo, [&] { return LineInfo(MIXER_GETLINEINFOF_DESTINATION, 0, 0, 0); }},
        {Request::GetLineControls, [&] { return LineControls(MIXER_GETLINECONTROLSF_ALL, master_.dwLineID, 3); }},
        {Request::GetControlDetails, [&] { return probe.Read(masterControls_[0], 2, values); }},
        {Request::SetControlDetails, [&] { return probe.Write(masterControls_[1], 1, {0}); }},
    };
    for (const Case& c : cases) {
        sim::RefuseRequests(c.request, true);
        EXPECT_EQ(c.call(), MMSYSERR_ERROR) << static_cast<int>(c.request);
        sim::RefuseRequests(c.request, false);
        EXPECT_EQ(c.call(), MMSYSERR_NOERROR) << static_cast<int>(c.request);
    }
}

TEST_F(Refusals, CapabilitiesFillNoMoreThanTheGivenSize) {
    MIXERCAPSA caps;
    std::memset(&caps, 0xAB, sizeof caps);
    const UINT size = offsetof(MIXERCAPSA, szPname) + 4;
    ASSERT_EQ(api().GetDevCaps(0, &caps, size), MMSYSERR_NOERROR);
    EXPECT_EQ(caps.wMid, 1);
    EXPECT_EQ(std::string(caps.szPname, 4), "Sim ");
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&caps);
    for (size_t i = size; i < sizeof caps; ++i) ASSERT_EQ(bytes[i], 0xAB) << "byte " << i;

    // An open handle names its device too.
    MIXERCAPSA byHandle{};
    ASSERT_EQ(api().GetDevCaps(reinterpret_cast<UINT_PTR>(mixer_), &byHandle, sizeof byHandle), MMSYSERR_NOERROR);
    EXPECT_STREQ(byHandle.szPname, sim::kTestMixerName);
}

}  // namespace
