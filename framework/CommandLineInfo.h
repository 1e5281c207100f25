#pragma once
// The program's command line, argument by argument: "/name" or "-name" is a
// switch (value "TRUE" until a plain argument follows it and becomes its
// value); the first plain argument is also the file name to open.
#include <map>
#include <string>
#include <vector>

namespace fw {

class CommandLineInfo {
public:
    virtual ~CommandLineInfo() = default;

    // Hands each argument after the program name to ParseParam.
    void Parse(const std::vector<std::string>& arguments);
    // The process's own arguments (the C runtime's __argc/__argv).
    void ParseProcessCommandLine();

    // One argument; `isLast` is true for the last one.
    virtual void ParseParam(const std::string& argument, bool isLast);

    // Whether a switch was given (names are compared exactly), and its value.
    bool HasSwitch(const std::string& name) const { return switches_.count(name) != 0; }
    std::string SwitchValue(const std::string& name) const;

    const std::map<std::string, std::string>& Switches() const { return switches_; }
    // The switch still waiting for its value, empty when none is pending.
    const std::string& PendingSwitch() const { return pendingSwitch_; }
    const std::string& FileName() const { return fileName_; }

protected:
    // Whether an argument is a switch: by default any that begins with "/" or "-".
    virtual bool IsSwitch(const std::string& argument) const;
    // Whether a plain argument taken as a switch's value may also be the file
    // name (by default it may, when it is the first plain argument).
    virtual bool SwitchValueMayBeFileName() const { return true; }
    // Whether the plain argument after this switch is its value (by default
    // every switch takes one).
    virtual bool TakesValue(const std::string& /*name*/) const { return true; }

private:
    // The standard handling: the first plain argument is the file name.
    void ParseStandard(const std::string& argument, bool isSwitch);

    std::map<std::string, std::string> switches_;
    std::string pendingSwitch_;
    std::string fileName_;
};

}  // namespace fw
