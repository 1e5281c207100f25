#pragma once
// The requests a simulated driver refuses: a fixed table of rules, kept in
// the shared card (so a tool in one process makes the card refuse the
// requests of another) or in a process of its own. Every rule counts the
// requests it matches, so "only the n-th" counts across processes too.
#include <windows.h>

#include "sim/SharedCard.h"

namespace sim {

// One request as the table sees it.
struct RefusalKey {
    DWORD device = 0;      // RefusalDevice
    DWORD code = 0;        // control code, or the legacy message device's property
    DWORD command = 0;     // WDM command code's command (0 for other requests)
    bool hasArguments = false;  // the request carries the four arguments below
    DWORD arguments[4] = {};
};

// False when every entry is taken.
bool AddRefusal(SharedRefusal (&table)[kSharedRefusals], const SharedRefusal& rule);
// Empties the table, or only the rules of one device kind (0: all).
void ClearRefusals(SharedRefusal (&table)[kSharedRefusals], DWORD device = 0);
// Counts the request on every rule it matches (counted: whether any did);
// the first rule that refuses it, or null.
const SharedRefusal* MatchRefusal(SharedRefusal (&table)[kSharedRefusals], const RefusalKey& key,
                                  bool* counted = nullptr);
// Rules in use.
size_t RefusalCount(const SharedRefusal (&table)[kSharedRefusals]);

}  // namespace sim
