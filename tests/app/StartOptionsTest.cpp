// The program's command line and what its switches do to the main sheet.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/PanelCommandLine.h"
#include "skin/CoolScheme.h"

namespace {

struct LineCase {
    std::vector<std::string> arguments;
    std::map<std::string, std::string> switches;
    std::string fileName;
};

TEST(PanelCommandLine, SwitchesValuesAndThePresetFile) {
    const std::vector<LineCase> cases = {
        {{"/minimize"}, {{"minimize", "TRUE"}}, ""},
        // "minimize" takes no value, so the preset after it stays the preset.
        {{"-minimize", "live.msp"}, {{"minimize", "TRUE"}}, "live.msp"},
        {{"live.msp", "/minimize"}, {{"minimize", "TRUE"}}, "live.msp"},
        // A value taken by a switch is not also the preset file.
        {{"/bgbmp", "back.bmp", "/bgop", "40"}, {{"bgbmp", "back.bmp"}, {"bgop", "40"}}, ""},
        {{"/bgbmp", "back.bmp", "live.msp"}, {{"bgbmp", "back.bmp"}}, "live.msp"},
        {{"/spbmp", "sp.bmp", "a.msp", "b.msp"}, {{"spbmp", "sp.bmp"}}, "a.msp"},
        // "-" and a digit is a number, not a switch.
        {{"/bgop", "-1"}, {{"bgop", "-1"}}, ""},
        {{"/bgop", "-", "x.msp"}, {{"bgop", "TRUE"}, {"", "TRUE"}}, "x.msp"},
        {{"-5"}, {}, "-5"},
        {{"/bgop"}, {{"bgop", "TRUE"}}, ""},
        {{"/Minimize"}, {{"Minimize", "TRUE"}}, ""},
    };
    for (const LineCase& c : cases) {
        std::string line;
        for (const std::string& a : c.arguments) line += a + " ";
        SCOPED_TRACE(line);
        CPanelCommandLine commandLine;
        commandLine.Parse(c.arguments);
        EXPECT_EQ(commandLine.Switches(), c.switches);
        EXPECT_EQ(commandLine.FileName(), c.fileName);
    }
}

// The sheet as the start options see it.
class FakeSheet : public IStartOptionTarget {
public:
    std::vector<std::string> pictures;
    int opacity = 0x1200 | 255;  // bits above the low byte belong to the sheet
    int style = COOL_REFLECTIONS;
    bool SetBackgroundBitmap(const std::string& file) override {
        pictures.push_back(file);
        return false;
    }
    int GetOpacity() const override { return opacity; }
    void SetOpacity(int value) override { opacity = value; }
    int GetStyle() const override { return style; }
    void SetStyle(int value) override { style = value; }
    bool TrayFlag() const override { return false; }
};

struct OptionCase {
    std::vector<std::string> arguments;
    std::vector<std::string> pictures;
    int opacityByte;
    bool translucent;
    std::string speakerPicture;
};

TEST(StartOptions, PictureAndOpacitySwitchesChangeTheSheet) {
    const std::vector<OptionCase> cases = {
        {{}, {}, 255, false, ""},
        // An unreadable picture still changes opacity and style.
        {{"/bgbmp", "missing.bmp"}, {"missing.bmp"}, 180, true, ""},
        {{"/bgbmp", "back.bmp", "/bgop", "40"}, {"back.bmp"}, 40, true, ""},
        {{"/bgop", "40", "/bgbmp", "back.bmp"}, {"back.bmp"}, 40, true, ""},
        {{"/bgop", "300"}, {}, 255, false, ""},
        {{"/bgop", "-1"}, {}, 255, false, ""},
        {{"/bgop", "99999999999999"}, {}, 255, false, ""},
        {{"/bgop", "0"}, {}, 0, false, ""},
        {{"/bgop", "255"}, {}, 255, false, ""},
        // Without a value the switch reads "TRUE", which converts to 0.
        {{"/bgop"}, {}, 0, false, ""},
        {{"/spbmp", "speakers.bmp"}, {}, 255, false, "speakers.bmp"},
        {{"/BGOP", "10"}, {}, 255, false, ""},
    };
    for (const OptionCase& c : cases) {
        std::string line;
        for (const std::string& a : c.arguments) line += a + " ";
        SCOPED_TRACE(line);
        CPanelCommandLine commandLine;
        commandLine.Parse(c.arguments);
        FakeSheet sheet;
        const StartPictures pictures = ApplyPictureOptions(commandLine, sheet);
        EXPECT_EQ(pictures.speakerPicture, c.speakerPicture);
        // The fake sheet reads no picture.
        EXPECT_EQ(pictures.unreadableBackground, c.pictures.empty() ? "" : c.pictures[0]);
        EXPECT_EQ(sheet.pictures, c.pictures);
        EXPECT_EQ(sheet.opacity, 0x1200 | c.opacityByte);
        EXPECT_EQ(sheet.style, COOL_REFLECTIONS | (c.translucent ? COOL_TRANSLUCENT : 0));
    }
}

TEST(StartOptions, MinimizeHidesInTheTrayOrMinimizes) {
    EXPECT_EQ(StartShowCommand(false, false), SW_SHOWNORMAL);
    EXPECT_EQ(StartShowCommand(false, true), SW_SHOWNORMAL);
    EXPECT_EQ(StartShowCommand(true, true), SW_HIDE);
    EXPECT_EQ(StartShowCommand(true, false), SW_SHOWMINIMIZED);
}

}  // namespace
