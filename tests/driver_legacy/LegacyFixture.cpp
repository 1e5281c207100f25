/*
 * Implements the legacy card fixture. The constructor saves and clears the registry trees the
 * stores write, installs the legacy edition's devices, resets the legacy driver and catches
 * message boxes; the destructor undoes these. SavedUserKey snapshots the MacroFX value and
 * restores it. The helpers split the simulator's request log by device and read registry values
 * with a fallback.
 */
#include "LegacyFixture.h"

#include "sim/SimMixer.h"

namespace {

bool OpenUser(const char* path, HKEY& key) {
    return RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS;
}

}  // namespace

DWORD ReadUserWord(const char* path, const char* name, DWORD fallback) {
    HKEY key;
    // A missing key or unreadable value gives the fallback, and the key is closed first.
    if (!OpenUser(path, key)) return fallback;
    DWORD value = 0, size = sizeof value;
    const bool read = RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) ==
                      ERROR_SUCCESS;
    RegCloseKey(key);
    return read ? value : fallback;
}

// The value is read only when the MacroFx key opens, so valueExisted_ implies keyExisted_.
SavedUserKey::SavedUserKey() {
    HKEY key;
    if (OpenUser(legacy_keys::kSensaura, key)) {
        parentExisted_ = true;
        RegCloseKey(key);
    }
    if (OpenUser(legacy_keys::kSensauraMacroFx, key)) {
        keyExisted_ = true;
        DWORD size = sizeof value_;
        valueExisted_ =
            RegQueryValueExA(key, "MacroFX", nullptr, nullptr, reinterpret_cast<BYTE*>(&value_), &size) == ERROR_SUCCESS;
        RegCloseKey(key);
    }
}

SavedUserKey::~SavedUserKey() {
    // Checked from widest to narrowest: an absent parent means the whole tree, with anything the
    // test made, is removed; an absent MacroFx key means only that key goes.
    if (!parentExisted_) {
        RegDeleteTreeA(HKEY_CURRENT_USER, legacy_keys::kSensaura);
        return;
    }
    if (!keyExisted_) {
        RegDeleteTreeA(HKEY_CURRENT_USER, legacy_keys::kSensauraMacroFx);
        return;
    }
    HKEY key;
    if (!OpenUser(legacy_keys::kSensauraMacroFx, key)) return;
    if (valueExisted_)
        RegSetValueExA(key, "MacroFX", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value_), sizeof value_);
    else
        RegDeleteValueA(key, "MacroFX");
    RegCloseKey(key);
}

LegacyTest::LegacyTest() {
    for (const char* path : {legacy_keys::kRoot, "Software\\Aureal", "SOFTWARE\\BravaTests"})
        trees_.push_back(std::make_unique<testreg::SavedTree>(path));
    testreg::DeleteTree(legacy_keys::kRoot);
    testreg::DeleteTree("Software\\Aureal");
    testreg::DeleteTree("SOFTWARE\\BravaTests");
    sim::InstallDevices(sim::EditionDevices(sim::Edition::Legacy));
    sim::ResetLegacyDriver(true);
    // Records each box's text and answers IDOK so nothing is shown; the previous observer is kept
    // for the destructor.
    previousObserver_ = fw::SetMessageBoxObserver([this](const fw::MessageBoxRequest& box) {
        boxes_.push_back(box.text);
        return IDOK;
    });
}

LegacyTest::~LegacyTest() {
    fw::SetMessageBoxObserver(previousObserver_);
    sim::ResetLegacyDriver(false);
    sim::InstallDevices({});
    trees_.clear();  // put back in reverse order of saving
}

std::unique_ptr<CLegacyCardMixer> LegacyTest::OpenCard() {
    auto card = std::make_unique<CLegacyCardMixer>(sim::SimulatedLegacyIo(), sim::SimulatedMixerApi());
    const int opened = card->Open();
    EXPECT_EQ(opened, 1);
    if (opened != 1) return nullptr;
    // Cleared after Open so Messages and EngineRequests see only what the test caused.
    sim::ClearLegacyRequests();
    return card;
}

std::vector<Message> LegacyTest::Messages() {
    std::vector<Message> messages;
    for (const sim::LegacyRequest& request : sim::LegacyRequests())
        if (request.device == sim::LegacyDevice::Message)
            messages.push_back({request.Word(1), request.Word(2), request.Word(3), request.Word(4), request.Word(5)});
    return messages;
}

std::vector<sim::LegacyRequest> LegacyTest::EngineRequests() {
    std::vector<sim::LegacyRequest> engine;
    for (const sim::LegacyRequest& request : sim::LegacyRequests())
        if (request.device == sim::LegacyDevice::Engine) engine.push_back(request);
    return engine;
}

DWORD LegacyTest::Word(const std::string& path, const char* name, DWORD fallback) {
    const testreg::Stored stored = testreg::Read(path, name);
    return stored.present ? stored.Number() : fallback;
}

bool LegacyTest::Exists(const std::string& path, const char* name) { return testreg::Read(path, name).present; }
