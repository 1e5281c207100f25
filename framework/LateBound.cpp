#include "framework/LateBound.h"

namespace fw {

void* LateProcAddress(const char* dll, const char* name) {
    // Only from the system directory: never a DLL of the same name elsewhere.
    HMODULE module = ::GetModuleHandleA(dll);
    if (module == nullptr) module = ::LoadLibraryExA(dll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (module == nullptr) return nullptr;
    return reinterpret_cast<void*>(::GetProcAddress(module, name));
}

}  // namespace fw
