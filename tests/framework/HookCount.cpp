/*
 * Counts the WH_CBT hooks the program sets and removes by overwriting the executable's own import
 * slots for SetWindowsHookExA and UnhookWindowsHookEx with counting wrappers. The constructor
 * finds both slots by walking the PE import directory, saves the original pointers in file-level
 * globals, resets the counts and writes the wrappers in. The destructor writes the saved pointers
 * back. The wrappers call through to the originals and update a set of live handles and a running
 * install count. The globals are shared by every CbtHookCount, and only calls made through the
 * executable's import table pass through the wrappers.
 */
#include "HookCount.h"

#include <windows.h>

#include <cstring>
#include <set>

namespace fwtest {
namespace {

using SetHookFn = HHOOK(WINAPI*)(int, HOOKPROC, HINSTANCE, DWORD);
using UnhookFn = BOOL(WINAPI*)(HHOOK);

// Original entry points read from the slots before they are overwritten. The wrappers call through
// them, and the destructor writes them back.
SetHookFn g_setHook = nullptr;
UnhookFn g_unhook = nullptr;
// Handles of CBT hooks that were set and not yet removed. Erasing a handle that was never
// inserted, such as a non-CBT hook, leaves the set unchanged.
std::set<HHOOK> g_live;
// Never decreased. After set A, unhook A, set B, Installed() is 2 while Live() is 1.
int g_installed = 0;

HHOOK WINAPI CountingSetHook(int kind, HOOKPROC proc, HINSTANCE module, DWORD thread) {
    HHOOK hook = g_setHook(kind, proc, module, thread);
    // Failed calls, which return null, and hooks of any other kind pass through uncounted.
    if (hook != nullptr && kind == WH_CBT) {
        g_live.insert(hook);
        ++g_installed;
    }
    return hook;
}

BOOL WINAPI CountingUnhook(HHOOK hook) {
    BOOL removed = g_unhook(hook);
    // Only a successful removal drops the handle, so a failed unhook leaves it counted as live.
    if (removed) g_live.erase(hook);
    return removed;
}

// The program's import slot of user32's `name`, or null.
void** ImportSlot(const char* name) {
    // A null module name yields the executable's own image base, from which the DOS and NT headers
    // lead to the import directory.
    auto* base = reinterpret_cast<BYTE*>(::GetModuleHandleA(nullptr));
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (dir.VirtualAddress == 0) return nullptr;
    // The descriptor list ends at an entry whose Name is zero.
    for (auto* desc = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); desc->Name != 0; ++desc) {
        // The module name is compared without regard to case, and descriptors for other modules
        // are skipped.
        if (::lstrcmpiA(reinterpret_cast<const char*>(base + desc->Name), "user32.dll") != 0) continue;
        // OriginalFirstThunk lists the imported names, and FirstThunk holds the addresses that
        // calls go through. Both lists are advanced together, so the name at one index belongs to
        // the slot at the same index.
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + desc->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + desc->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            // Imports by ordinal carry no name to compare.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), name) == 0) {
                // Returns the address of the slot rather than the function it holds, so callers
                // can both read the current target and overwrite it.
                return reinterpret_cast<void**>(&slots->u1.Function);
            }
        }
    }
    return nullptr;
}

// Lifts the page's protection only for the one-pointer write, then restores the protection that
// VirtualProtect reported in previous.
void Store(void** slot, void* value) {
    DWORD previous = 0;
    ::VirtualProtect(slot, sizeof(void*), PAGE_READWRITE, &previous);
    *slot = value;
    ::VirtualProtect(slot, sizeof(void*), previous, &previous);
}

}  // namespace

CbtHookCount::CbtHookCount() {
    void** set = ImportSlot("SetWindowsHookExA");
    void** unhook = ImportSlot("UnhookWindowsHookEx");
    // If either slot is missing, nothing is patched and watching_ stays false, so the destructor
    // leaves the slots alone.
    if (set == nullptr || unhook == nullptr) return;
    // Reset before patching, so the counts cover only calls made while this object lives.
    g_live.clear();
    g_installed = 0;
    // The originals must be saved before the slots are overwritten, because the wrappers call
    // through these pointers from their first call.
    g_setHook = reinterpret_cast<SetHookFn>(*set);
    g_unhook = reinterpret_cast<UnhookFn>(*unhook);
    Store(set, reinterpret_cast<void*>(&CountingSetHook));
    Store(unhook, reinterpret_cast<void*>(&CountingUnhook));
    watching_ = true;
}

CbtHookCount::~CbtHookCount() {
    if (!watching_) return;
    // Looks both slots up again by name and puts the saved originals back.
    Store(ImportSlot("SetWindowsHookExA"), reinterpret_cast<void*>(g_setHook));
    Store(ImportSlot("UnhookWindowsHookEx"), reinterpret_cast<void*>(g_unhook));
}

int CbtHookCount::Live() const { return static_cast<int>(g_live.size()); }
int CbtHookCount::Installed() const { return g_installed; }

}  // namespace fwtest
