#pragma once
// The engine every fuzz program shares: a seeded generator, the mutations
// (bit flips, byte insertion and deletion, splicing, long runs, numbers at the
// edges of 32 bits, embedded NULs, CR/LF mixes), and a supervisor that runs the
// inputs in a worker process with a time bound per input, so that a crash or a
// hang is counted, named by its input seed and skipped, and the run goes on.
//
// Input i of a run is generated from its own seed, derived from the run's seed
// and i alone; every input starts from the same state (the target resets what
// it touches), so `--replay <input seed>` reproduces one input by itself.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace fuzz {

using Bytes = std::string;

// splitmix64: small, fast and the same on every build.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t Next();
    // Uniform in [0, bound); 0 when bound is 0.
    uint32_t Below(uint32_t bound);
    bool Percent(uint32_t chance) { return Below(100) < chance; }

private:
    uint64_t state_;
};

// The seed of input `index` of a run.
uint64_t InputSeed(uint64_t runSeed, uint64_t index);

// Texts that make readers of numbers and lines stumble.
const std::vector<Bytes>& EdgeNumbers();

// Turns a seed into an input: one to eight mutations, the result at most
// maxSize bytes. Splicing draws its pieces from the other seeds.
class Mutator {
public:
    Mutator(std::vector<Bytes> seeds, size_t maxSize);
    const std::vector<Bytes>& Seeds() const { return seeds_; }
    // A seed, mutated.
    Bytes Generate(Rng& rng) const;
    // One mutation applied in place.
    void MutateOnce(Bytes& data, Rng& rng) const;

private:
    std::vector<Bytes> seeds_;
    size_t maxSize_;
};

// What a fuzz program plugs into the engine.
struct Target {
    std::string name;
    // Once per process, before the first input (worker and replay).
    std::function<void()> setUp;
    // Builds the input of this seed and runs the reader on it. A broken
    // expectation calls Fail() (which aborts: counted as a crash).
    std::function<void(uint64_t inputSeed)> run;
    // The input of this seed as bytes, for --dump (kept as a test case).
    std::function<Bytes(uint64_t inputSeed)> describe;
    // Once per process after the last input.
    std::function<void()> tearDown;
    // After the last input, before tearDown: what the run as a whole left
    // wrong, empty when nothing. A fault found only here belongs to no one
    // input: it fails the run (exit code 1) without naming an input.
    std::function<std::string()> finalCheck;
    // Registry trees below HKEY_LOCAL_MACHINE that the inputs read and may
    // change. The inputs run on a copy of them: before setUp the worker (or a
    // replay) copies them into a key of the run's own and points
    // HKEY_LOCAL_MACHINE there for its process alone. The code under test
    // reads and writes the same paths as ever, the machine's own keys are
    // never changed, and nothing outside the copy is seen: a path the input
    // names that lies elsewhere is simply missing. The supervisor removes the
    // copy at the end; a worker that follows a crash starts on a fresh one.
    std::vector<std::string> machineTrees;
    // Keys of the copy made volatile, as the system has them (no non-volatile
    // key can be made below one).
    std::vector<std::string> volatileKeys;
};

// A folder of this run for the files the inputs are written to; the run
// removes it at its end, also after a crash.
const std::string& ScratchFolder();

// Handles the messages the reader's windows were sent, so none pile up.
void PumpMessages();

class RegistrySnapshot;

// Called once per input right after the registry copy was restored: every
// kFullCompareEvery calls the copy is compared with the snapshot in full, so
// a change the cheap restore missed is found within that many inputs (and
// fails the input then, naming the stretch) instead of only at the end.
constexpr uint64_t kFullCompareEvery = 200;
void CompareFully(RegistrySnapshot& snapshot);

// A reader did something it must not: prints the message and aborts.
[[noreturn]] void Fail(const std::string& message);

// A count or seed of the command line: the whole text a number (decimal, or
// hexadecimal after 0x) within 64 bits. False for anything else ("12x", "-1",
// "", "ten"), which the program refuses instead of running 0 inputs.
bool ParseCount(const char* text, uint64_t& value);

// The program's main:
//   --inputs N       inputs to run (default 2000)
//   --seed S         the run's seed (default 1)
//   --timeout-ms T   time bound of one input (default 10000)
//   --workers W      worker processes side by side (default 1), each taking
//                    every W-th input, with a scratch folder and a registry
//                    copy of its own
//   --replay SEED    run the one input of this input seed in this process
//   --dump SEED FILE write the input of this input seed to FILE
// Exit code 0 when no input crashed or hung.
int Main(int argc, char** argv, const Target& target);

}  // namespace fuzz
