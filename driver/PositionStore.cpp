#include "driver/PositionStore.h"

#include <cstring>

#include "driver/NamedSubkeys.h"
#include "driver/SettingValue.h"
#include "framework/RegistryKey.h"

namespace {

const char kPositioningKey[] =
    "SYSTEM\\CurrentControlSet\\Services\\vodeduv\\CS461x\\Algorithms\\Source Positioning";
const char kCurrentScheme[] = "CurrentScheme";
const DWORD kTableBytes = CPositionStore::kSources;
// Where a source sits when no scheme can be read: centred, at the front.
const BYTE kFallbackBalance = 64;
const BYTE kFallbackFader = 0;

}  // namespace

CPositionStore::CPositionStore(CPropertyChannel& channel) : channel_(channel) {}

std::string CPositionStore::GetSchemeName(int index) const {
    if (index < 0 || index >= GetSchemeCount()) return std::string();
    return schemeNames_[index];
}

void CPositionStore::StorePositionScheme(const BYTE* balance, const BYTE* fader, int size, const char* name) {
    if (size != kSources) return;
    // A name the listing cannot read back (empty, or longer than it reads)
    // would hide this scheme and end the listing of every scheme after it.
    if (name != nullptr && (*name == '\0' || std::strlen(name) > kMaxSetNameLength)) return;
    CRegistryKey key = MachineKey(kPositioningKey);
    bool nameWritten = true;  // also when there is no named scheme to write
    if (name != nullptr) {
        key.CreateKey(name);
        bool balanceWritten = true;
        if (balance != nullptr) balanceWritten = key.SetBinary("BalanceTable", balance, kTableBytes, name);
        if (balanceWritten && fader != nullptr) key.SetBinary("FaderTable", fader, kTableBytes, name);
        nameWritten = key.SetString("Name", name, kCurrentScheme);
    }
    if (balance != nullptr) {
        if (key.SetBinary("BalanceTable", balance, kTableBytes, kCurrentScheme) && fader != nullptr)
            key.SetBinary("FaderTable", fader, kTableBytes, kCurrentScheme);
    } else if (fader != nullptr && nameWritten) {
        key.SetBinary("FaderTable", fader, kTableBytes, kCurrentScheme);
    }
}

int CPositionStore::LoadPositionScheme(BYTE* balance, BYTE* fader, int size, const char* name) {
    if (size != kSources || balance == nullptr || fader == nullptr) return 0;
    CRegistryKey key = MachineKey(kPositioningKey);
    // Read into tables that start at the fallback so that a stored table
    // shorter than 19 bytes still leaves every entry defined.
    BYTE balances[kSources];
    BYTE faders[kSources];
    std::memset(balances, kFallbackBalance, sizeof balances);
    std::memset(faders, kFallbackFader, sizeof faders);
    bool loaded = false;
    if (name != nullptr) {
        loaded = key.QueryBinary("BalanceTable", balances, kTableBytes, name) &&
                 key.QueryBinary("FaderTable", faders, kTableBytes, name);
        if (loaded) {
            key.SetBinary("BalanceTable", balances, kTableBytes, kCurrentScheme);
            key.SetBinary("FaderTable", faders, kTableBytes, kCurrentScheme);
            loaded = key.SetString("Name", name, kCurrentScheme);
        }
    } else {
        loaded = key.QueryBinary("BalanceTable", balances, kTableBytes, kCurrentScheme) &&
                 key.QueryBinary("FaderTable", faders, kTableBytes, kCurrentScheme);
        char stored[256];
        if (loaded && ReadSettingText(key, "Name", stored, sizeof stored, kCurrentScheme))
            currentSchemeName_ = stored;
        else
            currentSchemeName_.clear();
    }
    if (!loaded) {
        std::memset(balance, kFallbackBalance, kTableBytes);
        std::memset(fader, kFallbackFader, kTableBytes);
        return 0;
    }
    std::memcpy(balance, balances, kTableBytes);
    std::memcpy(fader, faders, kTableBytes);
    return 1;
}

bool CPositionStore::ListPositionSchemes(const char* name, bool* found) {
    if (found != nullptr) *found = false;
    // The name is copied before the list it may point into is emptied.
    const std::string wanted = name != nullptr ? name : "";
    schemeNames_.clear();
    CRegistryKey key = MachineKey(kPositioningKey);
    const int count = key.GetSubkeyCount();
    if (count < 2) return false;
    return ListNamedSubkeys(key, count, kCurrentScheme, name != nullptr ? wanted.c_str() : nullptr, found,
                            schemeNames_);
}

bool CPositionStore::ReloadPositionSchemes(const char* name) {
    if (name != nullptr) {
        const std::string scheme = name;  // before the list is rebuilt
        const bool listed = ListPositionSchemes();
        currentSchemeName_ = scheme;
        return listed;
    }
    const bool listed = ListPositionSchemes();
    char stored[127];
    if (ReadSettingText(MachineKey(kPositioningKey), "Name", stored, sizeof stored, kCurrentScheme)) {
        currentSchemeName_ = stored;
    } else if (!schemeNames_.empty()) {
        currentSchemeName_ = schemeNames_.front();
    } else {
        currentSchemeName_ = "Default";
    }
    return listed;
}

bool CPositionStore::DeletePositionScheme(const char* name) {
    if (name == nullptr) return false;
    // Only a listed scheme: the working scheme, a nested path ("a\\b") or a
    // name the listing cannot read would delete keys the page never shows.
    const std::string scheme = name;
    bool found = false;
    ListPositionSchemes(scheme.c_str(), &found);
    if (!found) return false;
    CRegistryKey key = MachineKey(kPositioningKey);
    const bool deleted = key.DeleteKey(scheme.c_str());
    ListPositionSchemes();
    return deleted;
}

// An unreadable value on either side counts as "not saved": nothing proves the
// working positions are kept in the scheme, and the page then offers to save.
bool CPositionStore::IsCurrentSchemeSaved() const {
    if (currentSchemeName_.empty()) return true;
    const char* scheme = currentSchemeName_.c_str();
    CRegistryKey key = MachineKey(kPositioningKey);
    const char* const tables[] = {"BalanceTable", "FaderTable"};
    for (const char* table : tables) {
        BYTE working[kSources] = {};
        BYTE stored[kSources] = {};
        if (!key.QueryBinary(table, working, kTableBytes, kCurrentScheme) ||
            !key.QueryBinary(table, stored, kTableBytes, scheme) ||
            std::memcmp(working, stored, kTableBytes) != 0)
            return false;
    }
    DWORD workingFlags = 0;
    DWORD storedFlags = 0;
    return ReadSettingWord(key, "Flags", &workingFlags, kCurrentScheme) &&
           ReadSettingWord(key, "Flags", &storedFlags, scheme) && workingFlags == storedFlags;
}

bool CPositionStore::SetPositionFlags(DWORD flags, const char* name) {
    CRegistryKey key = MachineKey(kPositioningKey);
    bool written = key.SetDWORD("Flags", flags, kCurrentScheme);
    if (name != nullptr) written = key.SetDWORD("Flags", flags, name);
    return written;
}

bool CPositionStore::GetPositionFlags(DWORD* flags) const {
    if (flags == nullptr) return false;
    return ReadSettingWord(MachineKey(kPositioningKey), "Flags", flags, kCurrentScheme);
}

void CPositionStore::SendSourcePosition(int index, int balance, int fader) {
    channel_.Command(SFCMD_SOURCE_POSITION, static_cast<DWORD>(index), static_cast<DWORD>(balance) & 0xFF,
                     static_cast<DWORD>(fader) & 0xFF);
}
