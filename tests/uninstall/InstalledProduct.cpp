/*
 * Sets up and checks, for uninstall tests, what a product install leaves on the machine: files in
 * the system directory, and values and keys under the CurrentVersion key of HKEY_LOCAL_MACHINE.
 * The registry helpers in the anonymous namespace open their own key handle on each call and close
 * it again. The Put methods create data, and the Has, Exists and RetryCommand methods read it
 * back. The only state is lock_, which Lock opens and Clean closes. Clean also deletes the files
 * and registry data, and the destructor calls it, so an object's lifetime bounds what a test
 * leaves behind.
 */
#include "tests/uninstall/InstalledProduct.h"

#include <vector>

#include "ChildProcess.h"

namespace dropkit_test {
namespace {

constexpr char kCurrentVersion[] = "Software\\Microsoft\\Windows\\CurrentVersion";
constexpr char kValue[] = "Brava";

// Joins a subkey onto the CurrentVersion path; Below("Run") gives
// "Software\\Microsoft\\Windows\\CurrentVersion\\Run".
std::string Below(const char* subkey) { return std::string(kCurrentVersion) + "\\" + subkey; }

// Creates every missing key on the path, then writes text as REG_SZ; returns false if either step
// fails.
bool PutString(const std::string& path, const char* name, const std::string& text) {
    HKEY key = nullptr;
    if (::RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                          nullptr) != ERROR_SUCCESS)
        return false;
    // The size counts the terminating null, so "abc" is stored as 4 bytes.
    const LONG status = ::RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                         static_cast<DWORD>(text.size() + 1));
    ::RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

// Returns nullopt when the key or value is missing or cannot be read; the value's registry type
// comes back with its text, so callers can check both.
std::optional<InstalledProduct::Text> GetString(const std::string& path, const char* name) {
    HKEY key = nullptr;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    DWORD type = 0;
    DWORD size = 0;
    std::optional<InstalledProduct::Text> result;
    // The first query passes no buffer and only learns the size. The buffer is then one byte
    // larger and zero-filled, so the text ends in a null even when the stored data lacks one; the
    // string stops at the first null.
    if (::RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
        std::vector<char> bytes(size + 1, '\0');
        if (::RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(bytes.data()), &size) ==
            ERROR_SUCCESS)
            result = InstalledProduct::Text{type, std::string(bytes.data())};
    }
    ::RegCloseKey(key);
    return result;
}

bool KeyExists(const std::string& path) {
    HKEY key = nullptr;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    ::RegCloseKey(key);
    return true;
}

// Does nothing when the key cannot be opened, and ignores the result of the delete, so removing an
// absent value is not an error; Clean relies on this.
void DeleteValue(const std::string& path, const char* name) {
    HKEY key = nullptr;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
    ::RegDeleteValueA(key, name);
    ::RegCloseKey(key);
}

}  // namespace

InstalledProduct::~InstalledProduct() { Clean(); }

std::string InstalledProduct::SystemFile(const char* name) const {
    char directory[MAX_PATH] = {};
    ::GetSystemDirectoryA(directory, sizeof directory);
    return std::string(directory) + "\\" + name;
}

bool InstalledProduct::PutFile(const char* name, bool readOnly) const {
    // The files of the build: the applet and its resource library as the
    // installer puts them into the system directory.
    const std::string built = fwtest::BuildTreePath(std::string(name) == kApplet ? BRAVA_APPLET_CPL : BRAVA_RESOURCE_DLL);
    // Attributes are reset first, so that CopyFileA can overwrite a read-only copy left by an
    // earlier PutFile(name, true).
    const std::string path = SystemFile(name);
    ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!::CopyFileA(built.c_str(), path.c_str(), FALSE)) return false;
    return ::SetFileAttributesA(path.c_str(), readOnly ? FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE
                                                       : FILE_ATTRIBUTE_ARCHIVE) != FALSE;
}

bool InstalledProduct::FileExists(const char* name) const {
    return ::GetFileAttributesA(SystemFile(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool InstalledProduct::Lock(const char* name) {
    // Share mode 0 makes every other open of the file fail until Clean closes lock_.
    lock_ = ::CreateFileA(SystemFile(name).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    return lock_ != INVALID_HANDLE_VALUE;
}

bool InstalledProduct::PutAutostart() const {
    // HasAutostart checks only that the value exists, not this command text.
    return PutString(Below("Run"), kValue, SystemFile("Brava.exe") + " -minimize");
}

bool InstalledProduct::HasAutostart() const { return GetString(Below("Run"), kValue).has_value(); }

// With a subkey of its own: the entry goes as a whole.
bool InstalledProduct::PutUninstallEntry() const {
    const std::string entry = Below("Uninstall\\Brava");
    // The && stops at the first failure, so the Details subkey is written only after DisplayName
    // succeeded.
    return PutString(entry, "DisplayName", "Vox Brava 1024 ControlPanel") &&
           PutString(entry + "\\Details", "Publisher", "Brava");
}

// Checks only that the key opens, not which values it holds.
bool InstalledProduct::HasUninstallEntry() const { return KeyExists(Below("Uninstall\\Brava")); }

std::optional<InstalledProduct::Text> InstalledProduct::RetryCommand() const {
    return GetString(Below("RunOnce"), kValue);
}

void InstalledProduct::Clean() {
    // Resetting the handle lets Clean run twice, once explicitly and once from the destructor,
    // without closing it again.
    if (lock_ != INVALID_HANDLE_VALUE) ::CloseHandle(lock_);
    lock_ = INVALID_HANDLE_VALUE;
    // Read-only is cleared so files from PutFile(name, true) can be deleted. Both results are
    // ignored because the files may already be gone.
    for (const char* name : {kApplet, kResources}) {
        const std::string path = SystemFile(name);
        ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileA(path.c_str());
    }
    DeleteValue(Below("Run"), kValue);
    // RegDeleteTreeA removes the entry together with its Details subkey.
    DeleteValue(Below("RunOnce"), kValue);
    ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, Below("Uninstall\\Brava").c_str());
}

}  // namespace dropkit_test
