#pragma once
// Functions of system DLLs that only rare paths need (a file dialog, the real
// card's device look-up): the DLL is loaded on the first call instead of with
// the program, which keeps it and its dependencies out of every start.
#include <windows.h>

namespace fw {

// The address of `name` in the system DLL `dll`, or null when either is missing.
void* LateProcAddress(const char* dll, const char* name);

// One function, typed, looked up once.
template <typename Function>
class LateBound {
public:
    LateBound(const char* dll, const char* name)
        : function_(reinterpret_cast<Function>(LateProcAddress(dll, name))) {}
    explicit operator bool() const { return function_ != nullptr; }
    Function Get() const { return function_; }

private:
    Function function_;
};

}  // namespace fw
