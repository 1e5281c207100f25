#include "sim/SharedCard.h"

#include <cstring>
#include <string>

namespace sim {

namespace {

constexpr DWORD kMagic = 0x53434231;  // "SCB1"

// "Local\BravaSimulatedCard.v<version>.<size>", the layout's tag.
std::string LayoutName() {
    return "Local\\BravaSimulatedCard.v" + std::to_string(kSharedLayoutVersion) + "." +
           std::to_string(sizeof(SharedCardMemory));
}

int EditionIndex(Edition edition) {
    switch (edition) {
    case Edition::Quintor: return 0;
    case Edition::Brava: return 1;
    case Edition::Legacy: return 2;
    default: return -1;
    }
}

const Edition kEditions[kSharedEditions] = {Edition::Quintor, Edition::Brava, Edition::Legacy};

// A persisted block is taken only when it has exactly the size of its field:
// anything else was written by another layout and is ignored.
bool ReadBlock(const std::string& path, const char* name, void* data, DWORD size) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
    DWORD stored = 0, type = 0;
    bool read = RegQueryValueExA(key, name, nullptr, &type, nullptr, &stored) == ERROR_SUCCESS &&
                type == REG_BINARY && stored == size &&
                RegQueryValueExA(key, name, nullptr, nullptr, static_cast<BYTE*>(data), &stored) == ERROR_SUCCESS;
    RegCloseKey(key);
    return read;
}

}  // namespace

const char* EditionKeyName(Edition edition) {
    switch (edition) {
    case Edition::Quintor: return "Quintor";
    case Edition::Brava: return "Brava";
    case Edition::Legacy: return "Legacy";
    default: return nullptr;
    }
}

std::string SharedCard::MappingName() { return LayoutName() + ".Memory"; }

std::string SharedCard::MutexName() { return LayoutName() + ".Mutex"; }

SharedCard* SharedCard::Get() {
    static SharedCard card;
    static bool opened = card.Open();
    return opened ? &card : nullptr;
}

bool SharedCard::Open() {
    mutex_ = CreateMutexA(nullptr, FALSE, MutexName().c_str());
    if (mutex_ == nullptr) return false;
    Lock lock(this);
    mapping_ = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(SharedCardMemory),
                                  MappingName().c_str());
    if (mapping_ == nullptr) return false;
    const bool created = GetLastError() != ERROR_ALREADY_EXISTS;
    memory_ = static_cast<SharedCardMemory*>(MapViewOfFile(mapping_, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    if (memory_ == nullptr) return false;
    // The creator fills it while holding the mutex, so no process sees it half made.
    if (created || memory_->magic != kMagic || memory_->size != sizeof(SharedCardMemory)) {
        std::memset(memory_, 0, sizeof(SharedCardMemory));
        memory_->magic = kMagic;
        memory_->size = sizeof(SharedCardMemory);
        memory_->listenerParts = 1;
        LoadPersisted();
    }
    return true;
}

SharedCard::Lock::Lock(SharedCard* card) : card_(card) {
    // An abandoned mutex (a process ended inside a request) is owned all the same.
    if (card_ != nullptr) WaitForSingleObject(card_->mutex_, INFINITE);
}

SharedCard::Lock::~Lock() {
    if (card_ != nullptr) ReleaseMutex(card_->mutex_);
}

SharedEditionState* SharedCard::EditionState(Edition edition) {
    int index = EditionIndex(edition);
    return index < 0 ? nullptr : &memory_->editions[index];
}

void SharedCard::LoadPersisted() {
    for (Edition edition : kEditions) {
        SharedEditionState& state = *EditionState(edition);
        state = SharedEditionState{};
        const std::string path = std::string(kSharedCardKey) + "\\" + EditionKeyName(edition);
        state.mixerReady = ReadBlock(path, "Mixer", &state.mixer, sizeof state.mixer) ? 1 : 0;
        state.driverSaved = ReadBlock(path, "Driver", &state.saved, sizeof state.saved) ? 1 : 0;
        state.legacySaved = ReadBlock(path, "LegacyDriver", &state.legacyKept, sizeof state.legacyKept) ? 1 : 0;
        if (!ReadBlock(path, "Refusals", state.refusals, sizeof state.refusals))
            std::memset(state.refusals, 0, sizeof state.refusals);
    }
}

void SharedCard::Reload() { LoadPersisted(); }

SharedListener* SharedCard::ListenerPart(DWORD index) {
    if (index == 0) return memory_->listeners;
    while (parts_.size() < index) {
        const DWORD part = static_cast<DWORD>(parts_.size()) + 1;
        const std::string name = LayoutName() + ".Listeners." + std::to_string(part);
        // Opened when another process made it, made (zero: every entry free) otherwise.
        HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                            static_cast<DWORD>(sizeof(SharedListener) * kSharedListeners),
                                            name.c_str());
        if (mapping == nullptr) return nullptr;
        auto* entries = static_cast<SharedListener*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
        if (entries == nullptr) {
            CloseHandle(mapping);
            return nullptr;
        }
        parts_.push_back(Part{mapping, entries});
    }
    return parts_[index - 1].entries;
}

SharedListener* SharedCard::FreeListener() {
    SharedListener* free = nullptr;
    ForEachListener([&free](SharedListener& listener) {
        // An entry whose window is gone (its process ended without closing) is free again.
        if (listener.process != 0 && !IsWindow(reinterpret_cast<HWND>(listener.window))) listener.process = 0;
        if (listener.process == 0 && free == nullptr) free = &listener;
    });
    if (free != nullptr) return free;
    // Every entry is taken by a live window: one part more.
    SharedListener* added = ListenerPart(memory_->listenerParts);
    if (added == nullptr) return nullptr;
    ++memory_->listenerParts;
    return added;
}

void SharedCard::Persist(Edition edition) {
    SharedEditionState* state = EditionState(edition);
    if (state == nullptr) return;
    const std::string path = std::string(kSharedCardKey) + "\\" + EditionKeyName(edition);
    HKEY key;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    if (state->mixerReady)
        RegSetValueExA(key, "Mixer", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&state->mixer),
                       sizeof state->mixer);
    if (state->driverReady)
        RegSetValueExA(key, "Driver", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&state->driver),
                       sizeof state->driver);
    if (state->legacyReady)
        RegSetValueExA(key, "LegacyDriver", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&state->legacy),
                       sizeof state->legacy);
    // A refusal holds until it is taken back, also for the next program on the card.
    bool refusing = false;
    for (const SharedRefusal& rule : state->refusals) refusing = refusing || rule.used != 0;
    if (refusing)
        RegSetValueExA(key, "Refusals", 0, REG_BINARY, reinterpret_cast<const BYTE*>(state->refusals),
                       sizeof state->refusals);
    else
        RegDeleteValueA(key, "Refusals");
    RegCloseKey(key);
}

}  // namespace sim
