#pragma once
// Which registry values this process reads and which keys it lists, while a
// log is open: the program's own imports of RegQueryValueExA and
// RegEnumKeyExA (every read and listing of the stores goes through them) are
// pointed at recorders and put back when the log closes. A key is named by
// its path below HKEY_LOCAL_MACHINE as the process sees it (through an
// override of HKEY_LOCAL_MACHINE, the path below the override's key); keys
// elsewhere (the user's) are left out. One log at a time, on one thread.
#include <windows.h>

#include <string>
#include <vector>

namespace fuzz {

class RegistryReadLog {
public:
    RegistryReadLog();
    ~RegistryReadLog();
    RegistryReadLog(const RegistryReadLog&) = delete;
    RegistryReadLog& operator=(const RegistryReadLog&) = delete;

    // False when the imports or the key names could not be had: nothing is
    // recorded then.
    bool Active() const { return active_; }

    struct Read {
        std::string key;
        std::string name;
    };
    const std::vector<Read>& Reads() const { return reads_; }
    // The keys whose subkeys were listed.
    const std::vector<std::string>& ListedKeys() const { return listed_; }

    // The recorders' way in; not for callers.
    void RecordRead(HKEY key, const char* name);
    void RecordListing(HKEY key, DWORD index);

private:
    // The key's path below HKEY_LOCAL_MACHINE; false when it lies elsewhere.
    bool MachinePath(HKEY key, std::string& path) const;

    bool active_ = false;
    std::string root_;  // the full name of HKEY_LOCAL_MACHINE as this process sees it
    std::vector<Read> reads_;
    std::vector<std::string> listed_;
};

}  // namespace fuzz
