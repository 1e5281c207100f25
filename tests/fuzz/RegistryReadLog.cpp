/*
 * Records which registry values below HKEY_LOCAL_MACHINE this process reads, and which keys it
 * starts listing, while a log is open. The constructor finds this executable's own import slots
 * for RegQueryValueExA and RegEnumKeyExA and repoints them at recording functions, which report to
 * the open log through a file-level pointer and then call the saved originals; the destructor puts
 * the originals back. Key handles become paths through NtQueryKey: the kernel name of HKLM\SYSTEM,
 * less "\SYSTEM", gives the root that MachinePath strips from every name. Only calls made through
 * this module's own import table are seen.
 */
#include "RegistryReadLog.h"

#include <algorithm>
#include <cstring>

namespace fuzz {
namespace {

using QueryValue = LONG(WINAPI*)(HKEY, LPCSTR, LPDWORD, LPDWORD, LPBYTE, LPDWORD);
using EnumKey = LONG(WINAPI*)(HKEY, DWORD, LPSTR, LPDWORD, LPDWORD, LPSTR, LPDWORD, PFILETIME);
using QueryKey = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);  // ntdll's NtQueryKey
// The information class asking NtQueryKey for a key's full name; the reply is a ULONG byte length
// followed by that many bytes of UTF-16 text, as FullName reads it.
constexpr int kKeyNameInformation = 3;

// The log the recorders report to; null when none is open, in which case they only forward the
// call.
RegistryReadLog* open = nullptr;
// The originals returned by Swap: the recorders call them, and the destructor writes them back
// into the slots.
QueryValue realQueryValue = nullptr;
EnumKey realEnumKey = nullptr;
QueryKey queryKey = nullptr;

// The read is recorded before forwarding, so it is logged even when the call fails, e.g. for a
// value that does not exist.
LONG WINAPI RecordingQueryValue(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size) {
    if (open != nullptr) open->RecordRead(key, name);
    return realQueryValue(key, name, reserved, type, data, size);
}

LONG WINAPI RecordingEnumKey(HKEY key, DWORD index, LPSTR name, LPDWORD length, LPDWORD reserved, LPSTR className,
                             LPDWORD classLength, PFILETIME written) {
    // Every argument goes to the original unchanged; recording has no effect on the caller's
    // result.
    if (open != nullptr) open->RecordListing(key, index);
    return realEnumKey(key, index, name, length, reserved, className, classLength, written);
}

// The import slot of `function` from advapi32.dll in this program's own
// import table, or null.
void** ImportSlot(const char* function) {
    // The executable's module handle is its load base; the NT headers sit at the offset held in
    // e_lfanew.
    auto* base = reinterpret_cast<BYTE*>(::GetModuleHandleA(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (directory.VirtualAddress == 0) return nullptr;
    for (auto* module = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
         module->Name != 0; ++module) {
        // Descriptors end at one whose Name is zero; only the advapi32.dll entry, compared without
        // case, is searched.
        if (::lstrcmpiA(reinterpret_cast<const char*>(base + module->Name), "advapi32.dll") != 0) continue;
        // The name list and the slot list run in parallel, so stepping both together pairs each
        // imported name with its slot.
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + module->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + module->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            // An import by ordinal carries no name to compare, so it is skipped.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) == 0)
                return reinterpret_cast<void**>(&slots->u1.Function);
        }
    }
    return nullptr;
}

// Points the slot at `to`; the old target comes back.
void* Swap(void** slot, void* to) {
    DWORD protection = 0;
    // The slot's page may not be writable: it is made so for the one pointer store and its old
    // protection put back; on failure the slot is untouched and null comes back.
    if (!::VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection)) return nullptr;
    void* before = *slot;
    *slot = to;
    ::VirtualProtect(slot, sizeof *slot, protection, &protection);
    return before;
}

bool FullName(HANDLE key, std::string& name) {
    union {
        ULONG length;
        BYTE bytes[4096];
    } info;
    ULONG returned = 0;
    // Any nonzero status, such as a name longer than the 4096-byte buffer, gives false.
    if (queryKey(key, kKeyNameInformation, &info, sizeof info, &returned) != 0) return false;
    const auto* text = reinterpret_cast<const wchar_t*>(info.bytes + sizeof(ULONG));
    const int characters = static_cast<int>(info.length / sizeof(wchar_t));
    char converted[2048];
    // The name is converted to the ANSI code page into a 2048-byte buffer; nothing written gives
    // false.
    const int written = ::WideCharToMultiByte(CP_ACP, 0, text, characters, converted, sizeof converted, nullptr, nullptr);
    if (written <= 0) return false;
    name.assign(converted, static_cast<size_t>(written));
    return true;
}

}  // namespace

RegistryReadLog::RegistryReadLog() {
    // While another log is open this one stays inactive: it hooks nothing, and its destructor does
    // nothing, since the file-level pointer is not this object.
    if (open != nullptr) return;
    queryKey = reinterpret_cast<QueryKey>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "NtQueryKey")));
    void** querySlot = ImportSlot("RegQueryValueExA");
    void** enumSlot = ImportSlot("RegEnumKeyExA");
    // The predefined key itself has no name to ask for: its SYSTEM key has.
    const std::string child = "\\SYSTEM";
    HKEY system = nullptr;
    if (queryKey == nullptr || querySlot == nullptr || enumSlot == nullptr ||
        ::RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SYSTEM", 0, KEY_READ, &system) != ERROR_SUCCESS)
        return;
    // The name must end in "\SYSTEM" without regard to case and be longer than it; e.g.
    // "\REGISTRY\MACHINE\SYSTEM" leaves the root "\REGISTRY\MACHINE".
    const bool named = FullName(system, root_) && root_.size() > child.size() &&
                       ::lstrcmpiA(root_.c_str() + root_.size() - child.size(), child.c_str()) == 0;
    ::RegCloseKey(system);
    if (!named) return;
    root_.resize(root_.size() - child.size());
    realQueryValue = reinterpret_cast<QueryValue>(Swap(querySlot, reinterpret_cast<void*>(&RecordingQueryValue)));
    realEnumKey = reinterpret_cast<EnumKey>(Swap(enumSlot, reinterpret_cast<void*>(&RecordingEnumKey)));
    active_ = realQueryValue != nullptr && realEnumKey != nullptr;
    // The pointer is set even when active_ ends up false, so the destructor still puts back any
    // slot that was swapped.
    open = this;
}

RegistryReadLog::~RegistryReadLog() {
    // The pointer is cleared before the slots are restored, so a recorder running meanwhile
    // forwards without touching this object.
    if (open != this) return;
    open = nullptr;
    // The slots are found again by name; they now point at the recorders.
    if (realQueryValue != nullptr) Swap(ImportSlot("RegQueryValueExA"), reinterpret_cast<void*>(realQueryValue));
    if (realEnumKey != nullptr) Swap(ImportSlot("RegEnumKeyExA"), reinterpret_cast<void*>(realEnumKey));
}

bool RegistryReadLog::MachinePath(HKEY key, std::string& path) const {
    // HKEY_LOCAL_MACHINE itself has the empty path.
    if (key == HKEY_LOCAL_MACHINE) {
        path.clear();
        return true;
    }
    std::string full;
    // The full name must be the root plus a backslash and more, the root compared without case;
    // e.g. root "\REGISTRY\MACHINE" and key "\REGISTRY\MACHINE\SOFTWARE\X" give "SOFTWARE\X". Any
    // other key gives false and is not recorded.
    if (!FullName(key, full) || full.size() <= root_.size() || full[root_.size()] != '\\' ||
        ::CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, full.c_str(), static_cast<int>(root_.size()),
                         root_.c_str(), static_cast<int>(root_.size())) != CSTR_EQUAL)
        return false;
    path = full.substr(root_.size() + 1);
    return true;
}

void RegistryReadLog::RecordRead(HKEY key, const char* name) {
    Read read;
    if (!MachinePath(key, read.key)) return;
    // A null value name, the key's default value, is recorded as the empty string.
    read.name = name != nullptr ? name : "";
    reads_.push_back(read);
}

void RegistryReadLog::RecordListing(HKEY key, DWORD index) {
    std::string path;
    // A listing walks indices 0, 1, 2 and on; recording only index 0 logs each listing once.
    if (index != 0 || !MachinePath(key, path)) return;
    listed_.push_back(path);
}

}  // namespace fuzz
