// Fuzzes the program's command-line record: mutated argument lists (one
// argument per line of the input, so an argument may hold a carriage return,
// a NUL or nothing) parsed argument by argument, and the record compared with
// the rules it follows: "/name" or "-name" is a switch valued "TRUE" until a
// plain argument gives it a value, and the first plain argument is the file.
//
// The record is a template argument: the program's start options, built on
// the same record, are fuzzed by instantiating RunRecord with their type.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FuzzEngine.h"
#include "framework/CommandLineInfo.h"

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

// The rules, applied to the whole list at once.
struct Expected {
    std::map<std::string, std::string> switches;
    std::string pending;
    std::string fileName;
};

Expected Rules(const std::vector<std::string>& arguments) {
    Expected expected;
    bool haveFile = false;
    for (const std::string& argument : arguments) {
        if (!argument.empty() && (argument[0] == '/' || argument[0] == '-')) {
            expected.switches[argument.substr(1)] = "TRUE";
            expected.pending = argument.substr(1);
            continue;
        }
        if (!expected.pending.empty()) {
            expected.switches[expected.pending] = argument;
            expected.pending.clear();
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
void RunRecord(const std::vector<std::string>& arguments) {
    Record record;
    record.Parse(arguments);
    const Expected expected = Rules(arguments);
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
    };
    mutator = std::make_unique<fuzz::Mutator>(seeds, 8 * 1024);
}

fuzz::Bytes MakeInput(uint64_t seed) {
    fuzz::Rng rng(seed);
    return mutator->Generate(rng);
}

void Run(uint64_t seed) { RunRecord<fw::CommandLineInfo>(Arguments(MakeInput(seed))); }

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
