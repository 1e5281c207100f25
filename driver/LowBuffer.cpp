#include <cstdint>
#include <cstdlib>

#include "driver/PropertyChannel.h"

#ifdef _WIN64
extern "C" {
// ntdll's allocator: its ZeroBits argument, given as a mask, keeps the pages
// below an address limit, which VirtualAlloc cannot promise.
LONG NTAPI NtAllocateVirtualMemory(HANDLE process, void** base, ULONG_PTR zeroBits, SIZE_T* size,
                                   ULONG type, ULONG protect);
LONG NTAPI NtFreeVirtualMemory(HANDLE process, void** base, SIZE_T* size, ULONG type);
}

namespace {

// Below 2 GiB: the driver's 32-bit address then reads the same whether it is
// taken as signed or unsigned.
constexpr ULONG_PTR kLowAddressMask = 0x7FFFFFFF;

bool EndsBelow4GiB(const void* data, size_t bytes) {
    return reinterpret_cast<uintptr_t>(data) + bytes <= 0x100000000ull;
}

}  // namespace

CLowBuffer::CLowBuffer(size_t bytes) : size_(bytes) {
    void* base = nullptr;
    SIZE_T regionSize = bytes ? bytes : 1;
    if (NtAllocateVirtualMemory(GetCurrentProcess(), &base, kLowAddressMask, &regionSize,
                                MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE) == 0) {
        if (EndsBelow4GiB(base, bytes)) {
            data_ = base;
            return;
        }
        SIZE_T none = 0;
        NtFreeVirtualMemory(GetCurrentProcess(), &base, &none, MEM_RELEASE);
    }
    size_ = 0;
}

CLowBuffer::~CLowBuffer() {
    if (data_) {
        SIZE_T none = 0;
        NtFreeVirtualMemory(GetCurrentProcess(), &data_, &none, MEM_RELEASE);
    }
}

#else
// Every address of a 32-bit process fits the blocks' pointer fields.
CLowBuffer::CLowBuffer(size_t bytes) : data_(std::calloc(bytes ? bytes : 1, 1)), size_(bytes) {
    if (!data_) size_ = 0;
}

CLowBuffer::~CLowBuffer() { std::free(data_); }
#endif

DWORD CLowBuffer::Address() const {
    return static_cast<DWORD>(reinterpret_cast<uintptr_t>(data_));
}
