#pragma once
// The driver works on the caller's memory through 32-bit addresses carried in
// the request blocks. Like a driver probing user buffers, it checks that the
// whole range is committed and accessible before touching it.
#include <windows.h>

#include <cstddef>
#include <string>

namespace sim {

// The pointer for a block's address field, or null when any byte of the range
// is not accessible (writable, when write is set). Address 0 is never valid.
void* UserPointer(DWORD address, size_t bytes, bool write);
// Same for memory given as a pointer (the blocks themselves).
bool UserRangeAccessible(const void* data, size_t bytes, bool write);
// A zero-terminated string of at most maxChars characters at address.
bool UserString(DWORD address, size_t maxChars, std::string& text);

}  // namespace sim
