#include "sim/SharedCard.h"

#include <cstring>
#include <string>
#include <vector>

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

// A kept block is taken only when its header names this layout and its
// size is exactly that of its field: anything else was written by another
// layout and is dropped.
bool ReadBlock(HKEY key, const char* name, void* data, DWORD size) {
    if (key == nullptr) return false;
    DWORD stored = 0, type = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &stored) != ERROR_SUCCESS || type != REG_BINARY ||
        stored != sizeof(KeptBlockHeader) + size)
        return false;
    std::vector<BYTE> block(stored);
    if (RegQueryValueExA(key, name, nullptr, nullptr, block.data(), &stored) != ERROR_SUCCESS ||
        stored != block.size())
        return false;
    KeptBlockHeader header;
    std::memcpy(&header, block.data(), sizeof header);
    if (header.version != kSharedLayoutVersion || header.size != size) return false;
    std::memcpy(data, block.data() + sizeof header, size);
    return true;
}

void WriteBlock(HKEY key, const char* name, const void* data, DWORD size) {
    std::vector<BYTE> block(sizeof(KeptBlockHeader) + size);
    const KeptBlockHeader header{kSharedLayoutVersion, size};
    std::memcpy(block.data(), &header, sizeof header);
    std::memcpy(block.data() + sizeof header, data, size);
    RegSetValueExA(key, name, 0, REG_BINARY, block.data(), static_cast<DWORD>(block.size()));
}

std::string EditionPath(Edition edition) { return std::string(kSharedCardKey) + "\\" + EditionKeyName(edition); }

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
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, EditionPath(edition).c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
            key = nullptr;
        state.mixerReady = ReadBlock(key, "Mixer", &state.mixer, sizeof state.mixer) ? 1 : 0;
        if (!state.mixerReady) state.mixer = SharedMixerValues{};
        state.driverKept = ReadBlock(key, "Driver", &state.driver, kKeptDriverBytes) ? 1 : 0;
        if (!state.driverKept) state.driver = DriverState{};
        state.legacyKept = ReadBlock(key, "LegacyDriver", &state.legacy, sizeof state.legacy) ? 1 : 0;
        if (!state.legacyKept) state.legacy = SharedLegacyFields{};
        if (!ReadBlock(key, "Refusals", state.refusals, sizeof state.refusals))
            std::memset(state.refusals, 0, sizeof state.refusals);
        if (key != nullptr) RegCloseKey(key);
    }
    memory_->dirty = 0;
}

void SharedCard::Reload() {
    // Every process ended: the last one wrote back what it changed.
    WriteBackLocked();
    LoadPersisted();
}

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

void SharedCard::Persist(int index) {
    const SharedEditionState& state = memory_->editions[index];
    HKEY key;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, EditionPath(kEditions[index]).c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    if (state.mixerReady) WriteBlock(key, "Mixer", &state.mixer, sizeof state.mixer);
    if (state.driverReady) WriteBlock(key, "Driver", &state.driver, kKeptDriverBytes);
    if (state.legacyReady) WriteBlock(key, "LegacyDriver", &state.legacy, sizeof state.legacy);
    // A refusal holds until it is taken back, also for the next program on the card.
    bool refusing = false;
    for (const SharedRefusal& rule : state.refusals) refusing = refusing || rule.used != 0;
    if (refusing)
        WriteBlock(key, "Refusals", state.refusals, sizeof state.refusals);
    else
        RegDeleteValueA(key, "Refusals");
    RegCloseKey(key);
}

void SharedCard::NoteChanged(Edition edition) {
    const int index = EditionIndex(edition);
    if (index < 0) return;
    memory_->dirty |= 1u << index;
    ArmWriteBack();
}

void SharedCard::NoteRequest() {
    if (memory_->dirty != 0) ArmWriteBack();
}

void SharedCard::ArmWriteBack() {
    // One timer at a time: the changes until it fires share its write-back.
    if (InterlockedCompareExchange(&armed_, 1, 0) != 0) return;
    // The timer that fired last is done with (or finishes on its own).
    if (timer_ != nullptr) DeleteTimerQueueTimer(nullptr, timer_, nullptr);
    timer_ = nullptr;
    if (!CreateTimerQueueTimer(&timer_, nullptr, OnWriteBackTimer, this, kWriteBackDelay, 0,
                               WT_EXECUTEONLYONCE)) {
        // No timer to be had: kept at once, as a card without one would.
        timer_ = nullptr;
        InterlockedExchange(&armed_, 0);
        WriteBackLocked();
    }
}

void CALLBACK SharedCard::OnWriteBackTimer(void* card, BOOLEAN) {
    auto* self = static_cast<SharedCard*>(card);
    InterlockedExchange(&self->armed_, 0);
    Lock lock(self);
    self->WriteBackLocked();
}

void SharedCard::WriteBackLocked() {
    const DWORD dirty = memory_->dirty;
    if (dirty == 0) return;
    for (size_t index = 0; index < kSharedEditions; ++index)
        if (dirty & (1u << index)) Persist(static_cast<int>(index));
    memory_->dirty = 0;
    ++memory_->writeBacks;
}

void SharedCard::WriteBack() {
    Lock lock(this);
    WriteBackLocked();
}

SharedCard::~SharedCard() {
    if (memory_ == nullptr) return;
    // A timer still to fire has nothing left to do once this write-back is
    // made; it is not waited for (at the end of a process its thread may be
    // gone). The handles stay open until the process ends, for a timer that
    // fires all the same.
    if (timer_ != nullptr) DeleteTimerQueueTimer(nullptr, timer_, nullptr);
    timer_ = nullptr;
    WriteBack();
}

}  // namespace sim
