/*
 * Checks caller memory with VirtualQuery before it is touched. A range is walked region by region,
 * jumping to each region's end: every region must be committed, not guarded or no-access, and
 * readable or writable as asked. UserPointer and UserString build on this for 32-bit addresses.
 */
#include "sim/UserMemory.h"

#include <cstdint>

namespace sim {

namespace {

bool Accessible(const MEMORY_BASIC_INFORMATION& region, bool write) {
    if (region.State != MEM_COMMIT || (region.Protect & (PAGE_GUARD | PAGE_NOACCESS))) return false;
    const DWORD writable =
        PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    const DWORD readable = writable | PAGE_READONLY | PAGE_EXECUTE_READ;
    return (region.Protect & (write ? writable : readable)) != 0;
}

// End of the accessible region holding address, or 0 when it is not accessible.
uintptr_t AccessibleEnd(uintptr_t address, bool write) {
    MEMORY_BASIC_INFORMATION region = {};
    if (!VirtualQuery(reinterpret_cast<void*>(address), &region, sizeof(region))) return 0;
    if (!Accessible(region, write)) return 0;
    return reinterpret_cast<uintptr_t>(region.BaseAddress) + region.RegionSize;
}

}  // namespace

bool UserRangeAccessible(const void* data, size_t bytes, bool write) {
    uintptr_t at = reinterpret_cast<uintptr_t>(data);
    if (!at) return false;
    // A range that wraps past the top of the address space is refused.
    const uintptr_t end = at + bytes;
    if (end < at) return false;
    while (at < end) {
        uintptr_t regionEnd = AccessibleEnd(at, write);
        if (!regionEnd) return false;
        at = regionEnd;
    }
    return true;
}

void* UserPointer(DWORD address, size_t bytes, bool write) {
    void* pointer = reinterpret_cast<void*>(static_cast<uintptr_t>(address));
    // A zero byte count is checked as one byte, so address 0 or an inaccessible address is still
    // refused.
    return UserRangeAccessible(pointer, bytes ? bytes : 1, write) ? pointer : nullptr;
}

bool UserString(DWORD address, size_t maxChars, std::string& text) {
    text.clear();
    uintptr_t at = address;
    if (!at) return false;
    while (text.size() <= maxChars) {
        uintptr_t regionEnd = AccessibleEnd(at, false);
        if (!regionEnd) return false;
        for (; at < regionEnd; ++at) {
            char c = *reinterpret_cast<const char*>(at);
            if (c == '\0') return true;
            // maxChars counts characters before the terminator: with maxChars 3, "abc" then zero
            // passes, while "abcd" fails when the fourth character would be added.
            if (text.size() == maxChars) return false;
            text += c;
        }
    }
    return false;
}

}  // namespace sim
