// Fuzzes the program's command-line records: mutated argument lists (one
// argument per line of the input, so an argument may hold a carriage return,
// a NUL or nothing) parsed argument by argument, and each record compared with
// the rules it follows. The framework's record: "/name" or "-name" is a switch
// valued "TRUE" until a plain argument gives it a value, and the first plain
// argument is the file. The program's start options (CPanelCommandLine) change
// three of them: "-" and a digit is a value, "minimize" takes none, and a
// value taken by a switch is not the preset file. The start options then
// derived from the record ("bgbmp", "bgop" from 0 to 255 only, "spbmp", how
// "minimize" shows the sheet) are checked on a fake sheet.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "FuzzEngine.h"
#include "app/PanelCommandLine.h"
#include "framework/CommandLineInfo.h"
#include "skin/CoolScheme.h"

namespace {

std::unique_ptr<fuzz::Mutator> mutator;

std::vector<std::string> Arguments(const fuzz::Bytes& input) {
    std::vector<std::string> arguments;
    if (input.empty()) return arguments;
    size_t start = 0;
    for (size_t end = input.find('\n'); ; end = input.find('\n', start)) {
        arguments.push_back(input.substr(start, end == fuzz::Bytes::npos ? fuzz::Bytes::npos : end - start));
        if (end == fuzz::Bytes::npos) break;
        start = end + 1;
    }
    return arguments;
}

// What sets a record's rules apart from the framework's.
struct RuleSet {
    bool dashDigitIsValue = false;
    bool minimizeTakesNoValue = false;
    bool valueMayBeFile = true;
};
const RuleSet kFrameworkRules;
const RuleSet kStartOptionRules{true, true, false};

// The rules, applied to the whole list at once.
struct Expected {
    std::map<std::string, std::string> switches;
    std::string pending;
    std::string fileName;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

Expected Rules(const std::vector<std::string>& arguments, const RuleSet& rules) {
    Expected expected;
    bool haveFile = false;
    for (const std::string& argument : arguments) {
        const bool dashDigit = argument.size() >= 2 && argument[0] == '-' && IsDigit(argument[1]);
        if (!argument.empty() && (argument[0] == '/' || argument[0] == '-') &&
            !(rules.dashDigitIsValue && dashDigit)) {
            const std::string name = argument.substr(1);
            expected.switches[name] = "TRUE";
            expected.pending = rules.minimizeTakesNoValue && name == "minimize" ? std::string() : name;
            continue;
        }
        if (!expected.pending.empty()) {
            expected.switches[expected.pending] = argument;
            expected.pending.clear();
            if (!rules.valueMayBeFile) continue;
        }
        // An empty first plain argument names no file; the next one may.
        if (!haveFile && !argument.empty()) {
            expected.fileName = argument;
            haveFile = true;
        }
    }
    return expected;
}

template <class Record>
void RunRecord(const std::vector<std::string>& arguments, const RuleSet& rules, Record& record) {
    record.Parse(arguments);
    const Expected expected = Rules(arguments, rules);
    if (record.Switches() != expected.switches) fuzz::Fail("switches differ from the rules");
    if (record.PendingSwitch() != expected.pending) fuzz::Fail("pending switch \"" + record.PendingSwitch() + "\"");
    if (record.FileName() != expected.fileName) fuzz::Fail("file name \"" + record.FileName() + "\"");
    for (const auto& [name, value] : expected.switches) {
        if (!record.HasSwitch(name) || record.SwitchValue(name) != value) fuzz::Fail("look-up of \"" + name + "\"");
    }
    for (const char* name : {"minimize", "bgbmp", "spbmp", "bgop"}) {
        if (record.HasSwitch(name) != (expected.switches.count(name) != 0)) fuzz::Fail(std::string("switch ") + name);
    }
}

// The sheet as the start options see it: what they set, nothing more.
class FakeSheet : public IStartOptionTarget {
public:
    FakeSheet(int opacity, int style, bool pictureReadable)
        : opacity(opacity), style(style), pictureReadable_(pictureReadable) {}
    std::vector<std::string> pictures;
    int opacity;
    int style;
    bool SetBackgroundBitmap(const std::string& file) override {
        pictures.push_back(file);
        return pictureReadable_;
    }
    int GetOpacity() const override { return opacity; }
    void SetOpacity(int value) override { opacity = value; }
    int GetStyle() const override { return style; }
    void SetStyle(int value) override { style = value; }
    bool TrayFlag() const override { return false; }

private:
    bool pictureReadable_;
};

// The ordinary decimal conversion, written out: blanks, a sign, digits. Far
// past 255 is all the same here.
long Decimal(const std::string& text) {
    size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    long value = 0;
    for (; at < text.size() && IsDigit(text[at]); ++at) value = std::min(value * 10 + (text[at] - '0'), 1000000L);
    return negative ? -value : value;
}

void CheckStartOptions(const CPanelCommandLine& record, const Expected& expected, fuzz::Rng& rng) {
    const int opacity = static_cast<int>(rng.Below(0x10000));
    const int style = static_cast<int>(rng.Below(16));
    const bool readable = rng.Percent(50);
    FakeSheet sheet(opacity, style, readable);
    const StartPictures applied = ApplyPictureOptions(record, sheet);
    const std::string& speakerPicture = applied.speakerPicture;

    std::vector<std::string> pictures;
    int wantedOpacity = opacity;
    int wantedStyle = style;
    const auto bitmap = expected.switches.find("bgbmp");
    if (bitmap != expected.switches.end()) {
        // Readable or not, the picture brings opacity 180 and the translucent style.
        pictures.push_back(bitmap->second);
        wantedOpacity = (wantedOpacity & ~0xFF) | 180;
        wantedStyle |= COOL_TRANSLUCENT;
    }
    const auto bgop = expected.switches.find("bgop");
    if (bgop != expected.switches.end()) {
        const long value = Decimal(bgop->second);
        if (value >= 0 && value <= 255) wantedOpacity = (wantedOpacity & ~0xFF) | static_cast<int>(value);
    }
    const auto speaker = expected.switches.find("spbmp");
    if (sheet.pictures != pictures) fuzz::Fail("background pictures differ");
    if (sheet.opacity != wantedOpacity)
        fuzz::Fail("opacity " + std::to_string(sheet.opacity) + ", not " + std::to_string(wantedOpacity));
    if (sheet.style != wantedStyle) fuzz::Fail("style " + std::to_string(sheet.style));
    if (speakerPicture != (speaker != expected.switches.end() ? speaker->second : std::string()))
        fuzz::Fail("speaker picture \"" + speakerPicture + "\"");
    // Only a picture the sheet could not load is left for start-up to report.
    if (applied.unreadableBackground != (pictures.empty() || readable ? std::string() : pictures[0]))
        fuzz::Fail("unreadable picture \"" + applied.unreadableBackground + "\"");

    const bool minimize = expected.switches.count("minimize") != 0;
    for (const bool tray : {false, true}) {
        const int wanted = !minimize ? SW_SHOWNORMAL : tray ? SW_HIDE : SW_SHOWMINIMIZED;
        if (StartShowCommand(record.HasSwitch("minimize"), tray) != wanted) fuzz::Fail("show command");
    }
}

void SetUp() {
    // The tests' command lines and the program's own uses (the autostart
    // value's "/minimize", pictures, opacity, a preset file).
    const std::vector<fuzz::Bytes> seeds = {
        "/minimize",
        "-minimize",
        "preset.msp",
        "preset.msp\n/minimize",
        "/bgbmp\nback.bmp\n/bgop\n40",
        "first.msp\n/spbmp\nsp.bmp\nsecond.msp",
        "/bgop\n/minimize",
        "/bgop\n1\n/bgop\n2",
        "/Minimize\n//x",
        "-bgbmp\nC:\\Program Files\\Brava\\back ground.bmp\n-bgop\n300\n-spbmp\nC:\\s.bmp\nC:\\Presets\\Live.msp",
        "/bgop\n-1",
        "/\n-\n\n",
        // The start options' own cases.
        "/minimize\nlive.msp",
        "/bgbmp\nback.bmp\nlive.msp",
        "/bgop\n-0\n-5\n/bgop\n 40",
        "/bgop\n255\n/bgop\n256\n/spbmp\n-3",
        "-bgop\n+12x\n/minimize\n/bgbmp\n\nx.msp",
    };
    mutator = std::make_unique<fuzz::Mutator>(seeds, 8 * 1024);
}

fuzz::Bytes MakeInput(uint64_t seed) {
    fuzz::Rng rng(seed);
    return mutator->Generate(rng);
}

void Run(uint64_t seed) {
    fuzz::Rng rng(seed);
    const std::vector<std::string> arguments = Arguments(mutator->Generate(rng));
    fw::CommandLineInfo framework;
    RunRecord(arguments, kFrameworkRules, framework);
    CPanelCommandLine startOptions;
    RunRecord(arguments, kStartOptionRules, startOptions);
    CheckStartOptions(startOptions, Rules(arguments, kStartOptionRules), rng);
}

}  // namespace

int main(int argc, char** argv) {
    fuzz::Target target;
    target.name = "fuzz_command_line";
    target.setUp = SetUp;
    target.run = Run;
    target.describe = [](uint64_t seed) {
        SetUp();
        return MakeInput(seed);
    };
    target.tearDown = [] { mutator.reset(); };
    return fuzz::Main(argc, argv, target);
}
