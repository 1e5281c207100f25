/*
 * Keeps a fixed array of refusal rules in which the used flag marks taken entries. A rule goes
 * into the first free entry with its match count zeroed. Each request raises the count of every
 * rule it fits, and a rule refuses when its nth is 0 or its count has just reached nth.
 */
#include "sim/RefusalTable.h"

namespace sim {

bool AddRefusal(SharedRefusal (&table)[kSharedRefusals], const SharedRefusal& rule) {
    for (SharedRefusal& entry : table) {
        if (entry.used) continue;
        entry = rule;
        entry.used = 1;
        entry.matched = 0;
        return true;
    }
    return false;
}

void ClearRefusals(SharedRefusal (&table)[kSharedRefusals], DWORD device) {
    for (SharedRefusal& entry : table)
        if (device == 0 || entry.device == device) entry = SharedRefusal{};
}

const SharedRefusal* MatchRefusal(SharedRefusal (&table)[kSharedRefusals], const RefusalKey& key,
                                  bool* counted) {
    const SharedRefusal* refusing = nullptr;
    if (counted != nullptr) *counted = false;
    for (SharedRefusal& rule : table) {
        if (!rule.used || rule.device != key.device || rule.code != key.code) continue;
        if (rule.command != 0 && rule.command != key.command) continue;
        // An argument index of 1 to 4 selects arguments[0..3]; any other index matches any
        // arguments.
        if (rule.argument >= 1 && rule.argument <= 4 &&
            (!key.hasArguments || key.arguments[rule.argument - 1] != rule.argumentValue))
            continue;
        ++rule.matched;
        if (counted != nullptr) *counted = true;
        // Counting goes on past the refusing rule, so later rules still advance. For example, with
        // nth 2 the first match passes and the second is refused.
        if ((rule.nth == 0 || rule.matched == rule.nth) && refusing == nullptr) refusing = &rule;
    }
    return refusing;
}

size_t RefusalCount(const SharedRefusal (&table)[kSharedRefusals]) {
    size_t count = 0;
    for (const SharedRefusal& entry : table) count += entry.used ? 1 : 0;
    return count;
}

}  // namespace sim
