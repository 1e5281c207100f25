#pragma once
// The named sets a store keeps as subkeys of one key (equalizer presets,
// position schemes), beside the working set's own subkey.
#include <string>
#include <vector>

#include "framework/RegistryKey.h"

// Longest set name, terminator excluded: names are read back through a
// buffer of this many characters plus one.
constexpr size_t kMaxSetNameLength = 99;

// Appends the names of the first count subkeys of key's base path to names,
// leaving out workingSet, and sets *found when one equals name. False when a
// name cannot be read (one longer than kMaxSetNameLength, say): the names
// read before it are kept.
bool ListNamedSubkeys(const CRegistryKey& key, int count, const char* workingSet, const char* name,
                      bool* found, std::vector<std::string>& names);
