#pragma once
// The registry trees the card's stores and its driver write, saved for a test
// and put back after it.
#include <memory>
#include <vector>

#include "RegistryTree.h"

namespace testreg {

// The driver's service key, the Sensaura switches, the driver's own
// enumeration, the hardware keys the speaker configuration goes to and the
// device classes.
std::vector<std::unique_ptr<SavedTree>> SaveCardTrees();

}  // namespace testreg
