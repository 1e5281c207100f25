// The mixer switch button: simple switches and items of list controls, what
// they write, how they follow the device and what they tell their parent.
#include "ControlFixture.h"

namespace mixtest {
namespace {

using Button = fw::Scoped<CMixerButton>;
// Because the style turns on the push-like flag, the buttons are drawn as push buttons even though
// they act as check boxes and radio buttons.
constexpr DWORD kCheckBox = 0x50011003;  // child, visible, tab stop, push-like, auto check box
constexpr DWORD kRadio = 0x50011009;     // the same, auto radio button

// Each test builds its buttons inside the fixture's host window. Make binds a button before its
// window exists, and Click lets the posted work run before anything is checked.
class ButtonTest : public PrivateCard {
protected:
    // SetControl comes before CreateControl, so the window is created already bound. The tests
    // read its text and check state right after Make, with no further call.
    void Make(Button& button, const char* control, DWORD style = kCheckBox, int id = 1128) {
        const DWORD controlId = Id(control);
        button.SetControl(&mixer, LineOf(mixer, controlId), controlId);
        ASSERT_TRUE(button.CreateControl("Button", "", style, RECT{10, 10, 45, 30}, host.Handle(), id));
    }
    // The 20 ms pump lets whatever the click starts reach the device before the test reads the
    // values back.
    void Click(Button& button) {
        button.Send(BM_CLICK);
        PumpFor(20);
    }
};

TEST_F(ButtonTest, ASimpleSwitchShowsItsNameWritesItsStateAndFollowsTheDevice) {
    Button mute;
    Make(mute, "Master Mute");
    EXPECT_EQ(mute.Text(), "Mute");
    EXPECT_EQ(mute.Check(), BST_UNCHECKED);

    Click(mute);
    EXPECT_EQ(Values("Master Mute"), (std::vector<LONG>{1}));
    EXPECT_TRUE(host.changes.empty());  // its own click is no change from elsewhere

    // A write by other is a change from elsewhere. After the pump the check follows it, and the
    // host records exactly one change that names the button, its id 1128, MIXN_CHANGED and the
    // control's line and id.
    ASSERT_TRUE(other.SetValue(Id("Master Mute"), false));
    PumpFor(30);
    EXPECT_EQ(mute.Check(), BST_UNCHECKED);
    ASSERT_EQ(host.changes.size(), 1u);
    const Host::Change& change = host.changes[0];
    EXPECT_EQ(change.from, mute.Handle());
    EXPECT_EQ(change.id, 1128u);
    EXPECT_EQ(change.wParam, static_cast<WPARAM>(MIXN_CHANGED));
    // The change carries the line id as a WORD, so only the low 16 bits of LineOf's result are
    // compared.
    EXPECT_EQ(change.lineId, static_cast<WORD>(LineOf(mixer, Id("Master Mute"))));
    EXPECT_EQ(change.controlId, Id("Master Mute"));
}

TEST_F(ButtonTest, TheAppletsButtonTellsNobody) {
    Button boost;
    // Turning notification off before Make still lets the button follow the device, but nothing
    // reaches host.changes.
    boost.SetSendsChangeNotification(false);
    Make(boost, "Mono Boost");
    ASSERT_TRUE(other.SetValue(Id("Mono Boost"), true));
    PumpFor(30);
    EXPECT_EQ(boost.Check(), BST_CHECKED);
    EXPECT_TRUE(host.changes.empty());
}

TEST_F(ButtonTest, ItemButtonsOfAMultiplexerSelectOneItem) {
    Button items[3];
    for (DWORD i = 0; i < 3; ++i) {
        // SetItem(3, i) gives each radio button a count of 3 and its own index, and each button
        // gets its own id from 1128 to 1130.
        items[i].SetItem(3, i);
        Make(items[i], "Recording Source", kRadio, 1128 + static_cast<int>(i));
    }
    EXPECT_EQ(items[0].Text(), "Mic In");
    EXPECT_EQ(items[2].Text(), "CD In");
    EXPECT_EQ(items[0].Check(), BST_CHECKED);

    // Item 2 checked: a buffer with only element 2 set.
    Click(items[2]);
    EXPECT_EQ(Values("Recording Source"), (std::vector<LONG>{0, 0, 1}));
    EXPECT_EQ(items[0].Check(), BST_UNCHECKED);
    EXPECT_EQ(items[2].Check(), BST_CHECKED);

    // The checked one clicked again: the selection stays.
    Click(items[2]);
    EXPECT_EQ(Values("Recording Source"), (std::vector<LONG>{0, 0, 1}));
    EXPECT_EQ(items[2].Check(), BST_CHECKED);

    // Another program selects item 1.
    host.changes.clear();
    // Only items 1 and 2 change state here, so two notifications arrive and item 0's button stays
    // silent.
    ASSERT_TRUE(other.SetValues(Id("Recording Source"), std::vector<MIXERCONTROLDETAILS_BOOLEAN>{{0}, {1}, {0}}.data(),
                                3 * sizeof(MIXERCONTROLDETAILS_BOOLEAN)));
    PumpFor(30);
    EXPECT_EQ(items[1].Check(), BST_CHECKED);
    EXPECT_EQ(items[2].Check(), BST_UNCHECKED);
    EXPECT_EQ(host.changes.size(), 2u);  // the two buttons whose state changed
}

// The page may give a smaller count than the control has items (a record
// destination with fewer sources than its multiplexer has items): selecting
// still clears every other item.
TEST_F(ButtonTest, AnItemButtonUsesTheControlsOwnItemCount) {
    ASSERT_TRUE(other.SetValues(Id("Recording Source"), std::vector<MIXERCONTROLDETAILS_BOOLEAN>{{0}, {0}, {1}}.data(),
                                3 * sizeof(MIXERCONTROLDETAILS_BOOLEAN)));
    Button first;
    first.SetItem(2, 0);
    Make(first, "Recording Source", kRadio);
    // With item 2 selected on the device, the item 0 button starts unchecked.
    EXPECT_EQ(first.Check(), BST_UNCHECKED);
    Click(first);
    // The write has three elements and clears element 2, so its length came from the control and
    // not from the 2 given to SetItem.
    EXPECT_EQ(Values("Recording Source"), (std::vector<LONG>{1, 0, 0}));
}

TEST_F(ButtonTest, ItemButtonsOfAMultipleSelectLeaveTheOthers) {
    Button second;
    second.SetItem(3, 1);
    Make(second, "Mix Select");
    EXPECT_EQ(second.Text(), "Line In");
    // Each click toggles only element 1. Elements 0 and 2 keep the 1 the device holds, unlike the
    // multiplexer, where a click clears the others.
    Click(second);
    EXPECT_EQ(Values("Mix Select"), (std::vector<LONG>{1, 1, 1}));
    Click(second);
    EXPECT_EQ(Values("Mix Select"), (std::vector<LONG>{1, 0, 1}));
}

TEST_F(ButtonTest, UnknownControlsAndUnreadableValuesLeaveTheButtonAlone) {
    Button unknown;
    // Control id 4711 matches nothing on the card. The window keeps the "Own" text passed at
    // creation, and Init reports false.
    unknown.SetControl(&mixer, 0, 4711);
    ASSERT_TRUE(unknown.CreateControl("Button", "Own", kCheckBox, RECT{0, 0, 35, 20}, host.Handle(), 1));
    EXPECT_EQ(unknown.Text(), "Own");
    EXPECT_FALSE(unknown.Init());

    Button mute;
    Make(mute, "Master Mute");
    mute.SetCheck(BST_CHECKED);
    sim::RefuseRequests(sim::Request::GetControlDetails, true);
    // While GetControlDetails is refused, Update(true) returns false and leaves the hand-set check
    // in place.
    EXPECT_FALSE(mute.Update(true));
    EXPECT_EQ(mute.Check(), BST_CHECKED);
}

TEST_F(ButtonTest, TheDisabledFlagGreysTheButtonAtTheNextDescription) {
    Button mute;
    Make(mute, "Master Mute");
    MixerControlRecord* record = nullptr;
    ASSERT_TRUE(mixer.LookupControl(Id("Master Mute"), record));
    record->control.fdwControl |= CMixerButton::kDisabledFlag;
    // A Notify with false leaves the window enabled. Only the Notify with true, which re-reads the
    // description, applies the flag and greys the button.
    mixer.Notify(Id("Master Mute"), false);
    EXPECT_TRUE(::IsWindowEnabled(mute.Handle()));
    mixer.Notify(Id("Master Mute"), true);
    EXPECT_FALSE(::IsWindowEnabled(mute.Handle()));
}

TEST_F(ButtonTest, AttachBindsATemplateControlAndRebindingMovesTheRegistration) {
    HWND control = ::CreateWindowExA(0, "Button", "", kCheckBox, 0, 0, 35, 20, host.Handle(),
                                     reinterpret_cast<HMENU>(1130), nullptr, nullptr);
    ASSERT_NE(control, nullptr);
    {
        CMixerButton button;
        // The base call is qualified because CMixerButton's own three-argument Attach hides
        // fw::Window::Attach.
        ASSERT_TRUE(button.fw::Window::Attach(control));
        ASSERT_TRUE(button.Attach(&mixer, LineOf(mixer, Id("Master Mute")), Id("Master Mute")));
        EXPECT_EQ(button.Text(), "Mute");
        ASSERT_TRUE(button.Attach(&mixer, LineOf(mixer, Id("Mono Boost")), Id("Mono Boost")));
        EXPECT_EQ(button.Text(), "Boost");
        // Rebinding to Mono Boost leaves no listener registered under Master Mute.
        EXPECT_EQ(mixer.ChangeListeners().Find(Id("Master Mute")), nullptr);
        ::DestroyWindow(control);
    }
    // Once the button's scope ends, its remaining registration is gone too.
    EXPECT_TRUE(mixer.ChangeListeners().Empty());
}

class SharedCardButton : public SharedCard {};

TEST_F(SharedCardButton, AMuteSwitchedByTheCardToolFollowsAndTellsTheParent) {
    fw::Scoped<CMixerButton> mute;
    mute.SetControl(&mixer, 0xFFFF0000, Id("Master Mute"));
    ASSERT_TRUE(mute.CreateControl("Button", "", kCheckBox, RECT{0, 0, 35, 20}, host.Handle(), 1128));
    ASSERT_EQ(mute.Check(), BST_UNCHECKED);
    // The card tool writes the mute as a separate process. The 100 ms pump gives the change time
    // to come back before the check and the single notification are checked.
    const ToolRun run = RunCardTool("set \"Master Mute\" 1");
    ASSERT_EQ(run.exitCode, 0u) << run.output;
    PumpFor(100);
    EXPECT_EQ(mute.Check(), BST_CHECKED);
    ASSERT_EQ(host.changes.size(), 1u);
    EXPECT_EQ(host.changes[0].controlId, 2u);
}

}  // namespace
}  // namespace mixtest
