/*
 * Parses the arguments in order with one piece of state carried between them: a switch that takes
 * a value stays pending until the next plain argument fills it. Plain arguments also go to
 * ParseStandard, which keeps the first of them as the file name.
 */
#include "framework/CommandLineInfo.h"

#include <cstdlib>

namespace fw {

void CommandLineInfo::Parse(const std::vector<std::string>& arguments) {
    for (std::size_t i = 0; i < arguments.size(); ++i) ParseParam(arguments[i], i + 1 == arguments.size());
}

void CommandLineInfo::ParseProcessCommandLine() {
    std::vector<std::string> arguments;
    // Starts at 1 to skip the program name; a null entry becomes an empty argument.
    for (int i = 1; i < __argc; ++i) arguments.emplace_back(__argv[i] != nullptr ? __argv[i] : "");
    Parse(arguments);
}

bool CommandLineInfo::IsSwitch(const std::string& argument) const {
    return !argument.empty() && (argument[0] == '/' || argument[0] == '-');
}

void CommandLineInfo::ParseParam(const std::string& argument, bool /*isLast*/) {
    const bool isSwitch = IsSwitch(argument);
    bool isValue = false;
    if (isSwitch) {
        std::string name = argument.substr(1);
        switches_[name] = "TRUE";
        // A new switch replaces a pending one, which keeps the value TRUE: "/a /b x" gives a=TRUE,
        // b=x, and x also becomes the file name.
        pendingSwitch_ = TakesValue(name) ? name : std::string();
    } else if (!pendingSwitch_.empty()) {
        switches_[pendingSwitch_] = argument;
        pendingSwitch_.clear();
        isValue = true;
    }
    if (isValue && !SwitchValueMayBeFileName()) return;
    ParseStandard(argument, isSwitch);
}

void CommandLineInfo::ParseStandard(const std::string& argument, bool isSwitch) {
    if (!isSwitch && fileName_.empty()) fileName_ = argument;
}

std::string CommandLineInfo::SwitchValue(const std::string& name) const {
    auto found = switches_.find(name);
    return found != switches_.end() ? found->second : std::string();
}

}  // namespace fw
