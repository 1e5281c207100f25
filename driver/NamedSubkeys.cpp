/*
 * Collects set names from a key's subkeys, leaving out the working set and noting whether a wanted
 * name appears.
 */
#include "driver/NamedSubkeys.h"

#include <cstring>

bool ListNamedSubkeys(const CRegistryKey& key, int count, const char* workingSet, const char* name,
                      bool* found, std::vector<std::string>& names) {
    for (int index = 0; index < count; ++index) {
        char subkey[kMaxSetNameLength + 1] = {};
        if (!key.EnumSubkey(index, subkey, sizeof subkey)) return false;
        // The working set sits beside the named sets and is never listed.
        if (std::strcmp(subkey, workingSet) == 0) continue;
        names.emplace_back(subkey);
        if (name != nullptr && found != nullptr && std::strcmp(subkey, name) == 0) *found = true;
    }
    return true;
}
