#pragma once
// What the product's installer leaves behind and dropkit.exe removes: the
// applet files in the system directory, the "Brava" autostart value and the
// "Brava" uninstall entry. Also reads back what dropkit.exe left, and cleans
// everything (including a scheduled retry) so no test leaks into the next.
#include <windows.h>

#include <optional>
#include <string>

namespace dropkit_test {

class InstalledProduct {
public:
    static constexpr const char* kApplet = "brava.cpl";
    static constexpr const char* kResources = "bravares.dll";

    ~InstalledProduct();

    bool PutFile(const char* name, bool readOnly = false) const;
    bool FileExists(const char* name) const;
    // Holds the file open without any sharing, as a running program would.
    bool Lock(const char* name);

    bool PutAutostart() const;
    bool HasAutostart() const;
    bool PutUninstallEntry() const;
    bool HasUninstallEntry() const;

    struct Text {
        DWORD type;
        std::string value;
    };
    // The scheduled retry command, if any.
    std::optional<Text> RetryCommand() const;

    void Clean();

private:
    std::string SystemFile(const char* name) const;

    HANDLE lock_ = INVALID_HANDLE_VALUE;
};

}  // namespace dropkit_test
