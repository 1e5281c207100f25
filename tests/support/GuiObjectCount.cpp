/*
 * Gives tests two leak counters. GdiObjectCount asks GetGuiResources for the process's GDI object
 * count and, when that answers zero, scans the GDI handle table whose pointer it reads from the
 * PEB. ThreadWindowCount enumerates this thread's top-level windows and, through a second
 * callback, each one's descendants, adding into one int passed as the LPARAM.
 */
#include "GuiObjectCount.h"

#include <winternl.h>

#include <cstdint>

namespace fwtest {
namespace {

// One entry of the GDI handle table (GDI_HANDLE_ENTRY / GDICELL), 64-bit layout.
struct GdiHandleEntry {
    std::uint64_t kernelObject;
    std::uint32_t owner;
    std::uint16_t unique;
    std::uint8_t type;
    std::uint8_t flags;
    std::uint64_t userObject;
};
static_assert(sizeof(GdiHandleEntry) == 24, "64-bit GDI handle entry");
constexpr int kGdiHandleCount = 0x10000;
constexpr std::size_t kPebGdiSharedHandleTable = 0xF8;  // offset in the 64-bit PEB

int CountHandleTable() {
    PROCESS_BASIC_INFORMATION process{};
    if (NtQueryInformationProcess(::GetCurrentProcess(), ProcessBasicInformation, &process,
                                  sizeof process, nullptr) != 0) {
        return -1;
    }
    auto* peb = reinterpret_cast<std::uint8_t*>(process.PebBaseAddress);
    const auto* table = *reinterpret_cast<GdiHandleEntry* const*>(peb + kPebGdiSharedHandleTable);
    if (table == nullptr) return -1;
    int count = 0;
    // A slot counts as used when its type byte is non-zero, and all 0x10000 slots are read on each
    // call.
    for (int i = 0; i < kGdiHandleCount; ++i) count += table[i].type != 0 ? 1 : 0;
    return count;
}

BOOL CALLBACK CountChild(HWND, LPARAM counter) {
    ++*reinterpret_cast<int*>(counter);
    return TRUE;
}

BOOL CALLBACK CountTopLevel(HWND window, LPARAM counter) {
    ++*reinterpret_cast<int*>(counter);
    ::EnumChildWindows(window, &CountChild, counter);  // all descendants
    return TRUE;
}

}  // namespace

int GdiObjectCount() {
    DWORD reported = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
    // A real count of zero is treated like no answer and goes to the table scan, which gives -1
    // when it cannot reach the table.
    return reported != 0 ? static_cast<int>(reported) : CountHandleTable();
}

int ThreadWindowCount() {
    int count = 0;
    ::EnumThreadWindows(::GetCurrentThreadId(), &CountTopLevel, reinterpret_cast<LPARAM>(&count));
    return count;
}

}  // namespace fwtest
