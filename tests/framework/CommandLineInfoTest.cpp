#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "framework/CommandLineInfo.h"

namespace {

struct CommandLineCase {
    std::vector<std::string> arguments;
    std::map<std::string, std::string> switches;
    std::string fileName;
    std::string pending;
};

TEST(CommandLineInfo, TableOfCommandLines) {
    const std::vector<CommandLineCase> cases = {
        {{}, {}, "", ""},
        {{"/minimize"}, {{"minimize", "TRUE"}}, "", "minimize"},
        {{"-minimize"}, {{"minimize", "TRUE"}}, "", "minimize"},
        {{"preset.msp"}, {}, "preset.msp", ""},
        {{"preset.msp", "/minimize"}, {{"minimize", "TRUE"}}, "preset.msp", "minimize"},
        // A plain argument after a switch is its value and, being the first, also the file name.
        {{"/bgbmp", "back.bmp", "/bgop", "40"}, {{"bgbmp", "back.bmp"}, {"bgop", "40"}}, "back.bmp", ""},
        {{"first.msp", "/spbmp", "sp.bmp", "second.msp"}, {{"spbmp", "sp.bmp"}}, "first.msp", ""},
        // A switch without a value keeps "TRUE"; a later one with the same name wins.
        {{"/bgop", "/minimize"}, {{"bgop", "TRUE"}, {"minimize", "TRUE"}}, "", "minimize"},
        {{"/bgop", "1", "/bgop", "2"}, {{"bgop", "2"}}, "1", ""},
        // Names are case-sensitive and everything after the first character counts.
        {{"/Minimize", "//x"}, {{"Minimize", "TRUE"}, {"/x", "TRUE"}}, "", "/x"},
    };
    for (const CommandLineCase& c : cases) {
        fw::CommandLineInfo info;
        info.Parse(c.arguments);
        std::string line;
        for (const std::string& a : c.arguments) line += a + " ";
        EXPECT_EQ(info.Switches(), c.switches) << line;
        EXPECT_EQ(info.FileName(), c.fileName) << line;
        EXPECT_EQ(info.PendingSwitch(), c.pending) << line;
    }
}

TEST(CommandLineInfo, LookupOfSwitches) {
    fw::CommandLineInfo info;
    info.Parse({"/bgop", "300", "/minimize"});
    EXPECT_TRUE(info.HasSwitch("minimize"));
    EXPECT_FALSE(info.HasSwitch("MINIMIZE"));
    EXPECT_EQ(info.SwitchValue("bgop"), "300");
    EXPECT_EQ(info.SwitchValue("minimize"), "TRUE");
    EXPECT_EQ(info.SwitchValue("spbmp"), "");
}

}  // namespace
