#pragma once
// A CCardMixer created on a simulated card of this process for one edition,
// with the registry trees that the card's stores write put back afterwards.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RegistryTree.h"
#include "driver/CardMixer.h"
#include "sim/SimDriver.h"
#include "sim/SimMixer.h"

class CardFixture : public ::testing::Test {
protected:
    CardFixture();
    ~CardFixture() override;

    // Installs the edition's mixer device and starts its driver afresh, then
    // creates the mixer on them.
    void StartCard(sim::Edition edition);
    // The same with mixer devices of the test's own.
    void StartCard(sim::Edition edition, const std::vector<sim::DeviceSpec>& devices);
    CCardMixer& Mixer() { return *mixer_; }

    // The card's values of a control, as another program would read them.
    static std::vector<LONG> CardValues(DWORD controlId) { return sim::ControlValues(0, controlId); }
    // Changes a control as another program would, then lets the mixer hear of it.
    void SetFromOutside(DWORD controlId, const std::vector<LONG>& values);
    // Every control's values on the card by control id, meters left out.
    std::vector<std::pair<DWORD, std::vector<LONG>>> CardSnapshot();
    // The long name of a control of the opened device, "(none)" when unknown.
    std::string ControlName(DWORD controlId);

private:
    std::vector<std::unique_ptr<testreg::SavedTree>> savedTrees_;
    std::unique_ptr<CCardMixer> mixer_;
};
