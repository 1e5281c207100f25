#include "framework/LateBound.h"

#include <string>

namespace fw {

void* LateProcAddress(const char* dll, const char* name) {
    HMODULE module = ::GetModuleHandleA(dll);
    if (module == nullptr) {
        // Only from the system directory, never a DLL of the same name
        // elsewhere; by its full path, which every Windows version takes
        // (the loader's own system-directory flag is newer than some of the
        // systems the 32-bit build runs on).
        char folder[MAX_PATH] = {};
        const UINT length = ::GetSystemDirectoryA(folder, MAX_PATH);
        if (length == 0 || length >= MAX_PATH) return nullptr;
        const std::string path = std::string(folder, length) + "\\" + dll;
        module = ::LoadLibraryA(path.c_str());
    }
    if (module == nullptr) return nullptr;
    return reinterpret_cast<void*>(::GetProcAddress(module, name));
}

}  // namespace fw
