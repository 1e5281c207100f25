// The fuzz programs' supervisor, on a target that misbehaves on chosen
// inputs: each crash, abort, uncaught exception, exception stopped at a
// window procedure and hang is counted with its input and seed, the run goes
// on to its end and fails, and the replay line reproduces the input alone.
#include <gtest/gtest.h>

#include <windows.h>

#include <cinttypes>
#include <cstdio>
#include <string>

#include "ChildProcess.h"
#include "FuzzEngine.h"

namespace {

// Formats a seed as "0x" and sixteen upper-case hex digits, e.g. 255 gives "0x00000000000000FF";
// the probe parses this text from the environment, and the expected report lines below are built
// in the same form.
std::string Hex(uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%016" PRIX64, value);
    return text;
}

class SupervisorTest : public ::testing::Test {
protected:
    // Matches "--seed 7" in the first test; each chosen input seed is derived from it and the
    // input's index through fuzz::InputSeed.
    static constexpr uint64_t kRunSeed = 7;
    struct Chosen {
        const char* variable;
        uint64_t index;
        const char* kind;
    };
    // Indices 1, 3, 4, 6 and 8 of a ten-input run: four crash kinds and one hang, which gives the
    // "4 crashes, 1 hangs" total checked below; index 2 is none of them, so it serves as the
    // passing replay.
    static constexpr Chosen kChosen[] = {{"BRAVA_PROBE_CRASH", 1, "crash"},
                                         {"BRAVA_PROBE_ABORT", 3, "crash"},
                                         {"BRAVA_PROBE_THROW", 4, "crash"},
                                         {"BRAVA_PROBE_WINDOW", 6, "crash"},
                                         {"BRAVA_PROBE_HANG", 8, "hang"}};

    // The variables are set in this process before each test so the probe run can find them.
    void SetUp() override {
        for (const Chosen& chosen : kChosen) {
            ::SetEnvironmentVariableA(chosen.variable, Hex(fuzz::InputSeed(kRunSeed, chosen.index)).c_str());
        }
    }
    // A null value deletes each variable, so no later test sees a leftover choice.
    void TearDown() override {
        for (const Chosen& chosen : kChosen) ::SetEnvironmentVariableA(chosen.variable, nullptr);
    }
    static fwtest::CapturedRun Probe(const std::string& arguments) {
        return fwtest::RunCapturingOutput(fwtest::BuildTreePath(PROBE_EXE), arguments, 120000);
    }
};

TEST_F(SupervisorTest, EveryFailureIsCountedWithItsSeedAndTheRunFails) {
    // The 3000 ms per-input timeout is what turns the endless sleep at input 8 into a reported
    // hang instead of a stalled run.
    const fwtest::CapturedRun run = Probe("--inputs 10 --seed 7 --timeout-ms 3000");
    EXPECT_EQ(run.exitCode, 1u) << run.output;
    for (const Chosen& chosen : kChosen) {
        const std::string line = std::string("fuzz_supervisor_probe: ") + chosen.kind + " at input " +
                                 std::to_string(chosen.index) + ", input seed " +
                                 Hex(fuzz::InputSeed(kRunSeed, chosen.index));
        EXPECT_NE(run.output.find(line), std::string::npos) << chosen.variable << "\n" << run.output;
    }
    // The window-procedure case must also be named in its own wording, besides its generic crash
    // line.
    EXPECT_NE(run.output.find("exception stopped at a window procedure"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("fuzz_supervisor_probe: 10 inputs, 4 crashes, 1 hangs"), std::string::npos)
        << run.output;
}

TEST_F(SupervisorTest, ReplayReproducesOneInputAlone) {
    struct Case {
        uint64_t index;
        bool fails;
    };
    for (const Case& c : {Case{3, true}, Case{6, true}, Case{2, false}}) {
        SCOPED_TRACE(c.index);
        // Only the input seed is passed, with no --inputs or --seed, so the input has to fail or
        // pass by itself; a failing replay must not print "ran to its end", a passing one must.
        const fwtest::CapturedRun run = Probe("--replay " + Hex(fuzz::InputSeed(kRunSeed, c.index)));
        if (c.fails) {
            EXPECT_NE(run.exitCode, 0u) << run.output;
            EXPECT_EQ(run.output.find("ran to its end"), std::string::npos) << run.output;
        } else {
            EXPECT_EQ(run.exitCode, 0u) << run.output;
            EXPECT_NE(run.output.find("ran to its end"), std::string::npos) << run.output;
        }
    }
}

TEST_F(SupervisorTest, ACountThatIsNoNumberIsRefused) {
    // Plain words, trailing letters, a negative sign, a quoted empty string and a bare hex prefix
    // must each be refused with exit code 2 and the usage text.
    for (const char* count : {"ten", "12x", "-1", "\"\"", "0x"}) {
        SCOPED_TRACE(count);
        const fwtest::CapturedRun run = Probe(std::string("--inputs ") + count);
        EXPECT_EQ(run.exitCode, 2u) << run.output;
        EXPECT_NE(run.output.find("usage:"), std::string::npos) << run.output;
    }
}

}  // namespace
