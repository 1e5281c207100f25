/*
 * Saves a fixed list of registry trees, in list order, and hands the saves back to the caller.
 */
#include "CardTrees.h"

namespace testreg {
namespace {

const char* const kWrittenTrees[] = {
    "SYSTEM\\CurrentControlSet\\Services\\vodeduv\\CS461x",
    "Software\\Sensaura",
    "SYSTEM\\CurrentControlSet\\Services\\cwcwdm\\Enum",
    "SYSTEM\\CurrentControlSet\\Hardware Profiles\\Current\\System\\CurrentControlSet\\Enum",
    "SYSTEM\\CurrentControlSet\\Services\\Class",
};

}  // namespace

std::vector<std::unique_ptr<SavedTree>> SaveCardTrees() {
    std::vector<std::unique_ptr<SavedTree>> trees;
    // Each SavedTree is built from its path; the caller holds the returned owners for as long as
    // the trees should stay saved.
    for (const char* path : kWrittenTrees) trees.push_back(std::make_unique<SavedTree>(path));
    return trees;
}

}  // namespace testreg
