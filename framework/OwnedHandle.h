#pragma once
// A move-only owner of one Win32 handle: the type says who frees it.
// `Traits` gives the handle type and the function that frees it.
#include <utility>

namespace fw {

template <class Traits>
class OwnedHandle {
public:
    using Handle = typename Traits::Handle;

    OwnedHandle() = default;
    explicit OwnedHandle(Handle handle) : handle_(handle) {}
    ~OwnedHandle() { Reset(); }
    OwnedHandle(OwnedHandle&& other) noexcept : handle_(other.Release()) {}
    OwnedHandle& operator=(OwnedHandle&& other) noexcept {
        if (this != &other) Reset(other.Release());
        return *this;
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;

    Handle Get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    // Gives the handle up without freeing it.
    Handle Release() { return std::exchange(handle_, nullptr); }
    // Frees the current handle and takes `handle`.
    void Reset(Handle handle = nullptr) {
        if (handle_ != nullptr && handle_ != handle) Traits::Free(handle_);
        handle_ = handle;
    }

private:
    Handle handle_ = nullptr;
};

}  // namespace fw
