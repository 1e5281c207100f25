/*
 * Generates fuzz inputs deterministically and runs them in worker processes under a supervisor
 * that detects crashes and hangs. A run seed and an input index give an input seed (InputSeed),
 * and that seed drives Rng, so Mutator::Generate rebuilds the same bytes from a few seeds in any
 * process, which is what --replay and --dump rely on. Main parses the options and then takes one
 * of three paths: it runs as a worker, runs one input in-process, or becomes the supervisor, which
 * starts copies of this executable with --worker. Each worker takes every workers-th index and
 * reports through its own Progress slot in a named shared mapping. Each worker also gets its own
 * scratch folder and a registry copy that its HKEY_LOCAL_MACHINE is redirected to, while Watch
 * checks its heaps, resource counts and swallowed exceptions.
 */
#include "FuzzEngine.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <psapi.h>

#include "GuiObjectCount.h"
#include "RegistrySnapshot.h"
#include "framework/ExceptionBoundary.h"

namespace fuzz {

// Each call adds a fixed step to the state, then mixes the sum with xor-shifts and
// multiplications, so the output sequence depends only on the seed the Rng was built with.
uint64_t Rng::Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The modulo gives a value in [0, bound); a bound of 0 returns 0 instead of dividing by zero,
// which happens for Below(size) on empty data.
uint32_t Rng::Below(uint32_t bound) {
    return bound == 0 ? 0 : static_cast<uint32_t>(Next() % bound);
}

// The seed of input i depends only on the run seed and i, so any worker, and --replay, can rebuild
// input i without generating the inputs before it; this is the seed printed with each failure.
uint64_t InputSeed(uint64_t runSeed, uint64_t index) {
    Rng rng(runSeed * 0xD1B54A32D192ED03ull + index);
    return rng.Next();
}

// Number texts at the limits of signed and unsigned 32- and 64-bit values in decimal, hex and
// leading-zero forms, plus malformed ones such as a lone sign or "0x"; mutation case 5 puts them
// where digits were.
const std::vector<Bytes>& EdgeNumbers() {
    static const std::vector<Bytes> numbers = {
        "0", "-0", "1", "-1", "2147483647", "2147483648", "-2147483648", "-2147483649", "4294967295",
        "4294967296", "0x7FFFFFFF", "0x80000000", "0xFFFFFFFF", "0x100000000", "017777777777",
        "020000000000", "037777777777", "040000000000", "9223372036854775807", "9223372036854775808",
        "-9223372036854775809", "18446744073709551616", "0x", "-", "+", "00", "1e9", "255", "256", "-129",
        "65535", "65536", "999999999999999999999999999999"};
    return numbers;
}

namespace {

// Raw 32-bit words at the edges, for binary data.
const uint32_t kEdgeWords[] = {0, 1, 0x7F, 0x80, 0xFF, 0x100, 0x7FFF, 0x8000, 0xFFFF, 0x10000,
                               0x7FFFFFFF, 0x80000000, 0xFFFFFFFE, 0xFFFFFFFF};
// Line ends that readers may split differently: LF, CRLF, a lone CR, reversed or doubled pairs,
// blank lines and a NUL.
const char* const kLineEnds[] = {"\n", "\r\n", "\r", "\n\r", "\r\r\n", "\0", "\n\n"};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// An empty seed list gets one empty seed, so Generate and the splice case can always index
// seeds_[Below(size)].
Mutator::Mutator(std::vector<Bytes> seeds, size_t maxSize) : seeds_(std::move(seeds)), maxSize_(maxSize) {
    if (seeds_.empty()) seeds_.emplace_back();
}

// Picks one seed, applies 1 to 8 mutations and caps the length; the same Rng state always yields
// the same bytes.
Bytes Mutator::Generate(Rng& rng) const {
    Bytes data = seeds_[rng.Below(static_cast<uint32_t>(seeds_.size()))];
    const uint32_t count = 1 + rng.Below(8);
    for (uint32_t i = 0; i < count; ++i) MutateOnce(data, rng);
    if (data.size() > maxSize_) data.resize(maxSize_);
    return data;
}

void Mutator::MutateOnce(Bytes& data, Rng& rng) const {
    const uint32_t size = static_cast<uint32_t>(data.size());
    const uint32_t at = rng.Below(size + 1);  // a position, the end included
    // Below(12) yields 0 to 11, so only 11 reaches the default truncation and each of the twelve
    // operations has equal odds.
    switch (rng.Below(12)) {
        case 0:  // bit flip
            // at may equal size, so at % size maps the end position back onto a byte: with 5
            // bytes, at 5 flips a bit of byte 0.
            if (size > 0) data[at % size] = static_cast<char>(data[at % size] ^ (1u << rng.Below(8)));
            break;
        case 1:  // random byte inserted
            data.insert(data.begin() + at, static_cast<char>(rng.Below(256)));
            break;
        case 2: {  // bytes deleted
            if (size == 0) break;
            // Mostly 1 to 8 bytes, otherwise up to the whole size; erase clamps a count past the
            // end, so erasing 8 bytes at position 3 of 5 removes the last 2.
            const uint32_t length = 1 + rng.Below(rng.Percent(80) ? 8 : size);
            data.erase(at % size, length);
            break;
        }
        case 3: {  // splice: a piece of another seed in place of the tail or inserted
            const Bytes& other = seeds_[rng.Below(static_cast<uint32_t>(seeds_.size()))];
            // from may equal other.size(), giving an empty piece, and the length never exceeds
            // what remains after from, so substr cannot throw.
            const uint32_t from = rng.Below(static_cast<uint32_t>(other.size()) + 1);
            const Bytes piece = other.substr(from, rng.Below(static_cast<uint32_t>(other.size() - from) + 1));
            // Half the time everything after at is dropped for the piece, so a splice can shorten
            // the data as well as lengthen it.
            if (rng.Percent(50))
                data = data.substr(0, at) + piece;
            else
                data.insert(at, piece);
            break;
        }
        case 4: {  // a long run of one byte
            static const uint32_t lengths[] = {255, 256, 259, 260, 261, 509, 510, 511, 512, 1024, 5000};
            // Below(11) matches the eleven entries of lengths, so adding a length means changing
            // both.
            const uint32_t length = rng.Percent(50) ? lengths[rng.Below(11)] : 1 + rng.Below(2000);
            // 60% of the time the run repeats a byte already in the data, so a letter or separator
            // of the format gets stretched; otherwise the byte is random.
            const char byte = rng.Percent(60) && size > 0 ? data[at % size] : static_cast<char>(rng.Below(256));
            data.insert(at, length, byte);
            break;
        }
        case 5: {  // a number replaced by one at the edges
            const Bytes& number = EdgeNumbers()[rng.Below(static_cast<uint32_t>(EdgeNumbers().size()))];
            // Scans forward from at to the first digit; if there is none before the end, the
            // number is inserted at at instead.
            uint32_t start = at;
            while (start < size && !IsDigit(data[start])) ++start;
            if (start >= size) {
                data.insert(at, number);
                break;
            }
            // x and X extend the run so a "0x" prefix is replaced with its digits; hex letters A
            // to F end it, so in "0x1F" the F stays.
            uint32_t end = start;
            while (end < size && (IsDigit(data[end]) || data[end] == 'x' || data[end] == 'X')) ++end;
            // A minus sign just before the digits is replaced too, so putting "-1" over "-5" gives
            // "-1", not "--1".
            if (start > 0 && data[start - 1] == '-') --start;
            data.replace(start, end - start, number);
            break;
        }
        case 6: {  // a raw 32-bit word at the edges
            const uint32_t word = kEdgeWords[rng.Below(sizeof kEdgeWords / sizeof kEdgeWords[0])];
            // Low byte first, the order an x86 reads a 32-bit word in.
            const char bytes[4] = {char(word), char(word >> 8), char(word >> 16), char(word >> 24)};
            // Below(size - 3) keeps the 4-byte overwrite inside the data: 4 bytes allow only
            // position 0.
            if (size >= 4 && rng.Percent(50))
                data.replace(rng.Below(size - 3), 4, bytes, 4);
            else
                data.insert(at, bytes, 4);
            break;
        }
        case 7:  // embedded NUL
            if (size > 0 && rng.Percent(50))
                data[at % size] = '\0';
            else
                data.insert(data.begin() + at, '\0');
            break;
        case 8: {  // CR/LF mix: a line end changed or inserted
            const char* end = kLineEnds[rng.Below(sizeof kLineEnds / sizeof kLineEnds[0])];
            // Bytes(end) would stop at the NUL and be empty, so the "\0" entry is built as one NUL
            // byte by hand.
            const Bytes ending = *end == '\0' ? Bytes(1, '\0') : Bytes(end);
            const size_t newline = data.find('\n', at);
            if (newline != Bytes::npos && rng.Percent(60)) {
                // A CR just before the found LF is replaced with it, so a CRLF is swapped as one
                // line end and leaves no stray CR.
                const size_t begin = newline > 0 && data[newline - 1] == '\r' ? newline - 1 : newline;
                data.replace(begin, newline + 1 - begin, ending);
            } else {
                data.insert(at, ending);
            }
            break;
        }
        case 9: {  // a piece of the data repeated
            if (size == 0) break;
            const uint32_t from = rng.Below(size);
            // The piece starts inside the data and substr clamps its length at the end, so near
            // the end it can be shorter than asked.
            const Bytes piece = data.substr(from, 1 + rng.Below(64));
            // 20% of the time up to 200 copies: a 64-byte piece repeated 200 times adds 12800
            // bytes before the cap.
            const uint32_t times = 1 + rng.Below(rng.Percent(20) ? 200 : 4);
            Bytes repeated;
            for (uint32_t i = 0; i < times; ++i) repeated += piece;
            data.insert(at, repeated);
            break;
        }
        case 10:  // a byte set to one of the characters readers split at
            if (size > 0) {
                // sizeof special counts the twelve chars, since the array has no terminator.
                static const char special[] = {' ', '\t', '\\', '/', '-', '=', '[', ']', ';', '"', '\x7f', '\xff'};
                data[at % size] = special[rng.Below(sizeof special)];
            }
            break;
        default:  // truncated
            // at may equal size, so a truncation can leave the data unchanged.
            data.resize(at);
            break;
    }
    // The cap after every mutation keeps each following mutation working on at most maxSize_
    // bytes, so repeated inserts cannot pile up between steps.
    if (data.size() > maxSize_) data.resize(maxSize_);
}

namespace {

// A function-local static shared by the whole process: MakeScratchFolder sets it in the supervisor
// and in replay, and RunWorker sets it from the command line.
std::string& Scratch() {
    static std::string folder;
    return folder;
}

// The folder and everything in it (the inputs' files, one level deep).
void RemoveFolder(const std::string& folder) {
    // Only files are deleted; a subfolder stays, and then RemoveDirectoryA fails, so the
    // supervisor empties each w<slot> folder before the scratch folder itself.
    WIN32_FIND_DATAA found;
    HANDLE search = ::FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
                ::DeleteFileA((folder + "\\" + found.cFileName).c_str());
        } while (::FindNextFileA(search, &found));
        ::FindClose(search);
    }
    ::RemoveDirectoryA(folder.c_str());
}

bool MakeScratchFolder() {
    char temp[MAX_PATH];
    const DWORD length = ::GetTempPathA(sizeof temp, temp);
    // Zero means failure, and a length of at least the buffer size means the path did not fit;
    // both give up instead of using a truncated path.
    if (length == 0 || length >= sizeof temp) return false;
    char folder[MAX_PATH];
    // The process id keeps concurrent runs apart, and a folder left over under the same name is
    // reused.
    std::snprintf(folder, sizeof folder, "%sBravaFuzz-%lu", temp, ::GetCurrentProcessId());
    Scratch() = folder;
    return ::CreateDirectoryA(folder, nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS;
}

constexpr char kCopiesKey[] = "SOFTWARE\\BravaFuzz";

// Where a run's copy of the machine's trees lives: one key per supervisor (or
// replay) process.
std::string MachineCopyPath(const std::string& program, DWORD process) {
    // For program fuzz_x and process 1234 this gives SOFTWARE\BravaFuzz\fuzz_x-1234; each worker
    // adds \w<slot> below it.
    return std::string(kCopiesKey) + "\\" + program + "-" + std::to_string(process);
}

// Deletes the copy's subtree and then its key; the last call removes the shared parent only once
// it has no subkeys, so other runs' copies stay.
void RemoveMachineCopy(const std::string& path) {
    ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, path.c_str());
    ::RegDeleteKeyA(HKEY_LOCAL_MACHINE, path.c_str());
    ::RegDeleteKeyA(HKEY_LOCAL_MACHINE, kCopiesKey);  // only once empty
}

// Copies left by runs that were killed: their process is gone.
void RemoveStaleCopies(const std::string& program) {
    HKEY copies = nullptr;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, kCopiesKey, 0, KEY_READ, &copies) != ERROR_SUCCESS) return;
    std::vector<std::string> stale;
    char name[256];
    for (DWORD index = 0;; ++index) {
        DWORD length = sizeof name;
        if (::RegEnumKeyExA(copies, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        const std::string copy(name, length);
        // The name is split at its last dash, so a program name with dashes of its own still
        // matches; other programs' copies are skipped.
        const size_t dash = copy.rfind('-');
        if (dash == std::string::npos || copy.compare(0, dash, program) != 0) continue;
        // A name with no digits after the dash parses as process 0.
        const DWORD process = static_cast<DWORD>(std::strtoul(copy.c_str() + dash + 1, nullptr, 10));
        HANDLE alive = ::OpenProcess(SYNCHRONIZE, FALSE, process);
        // A copy is kept only while its process can be opened and has not exited; otherwise it
        // counts as stale.
        if (alive != nullptr && ::WaitForSingleObject(alive, 0) == WAIT_TIMEOUT) {
            ::CloseHandle(alive);
            continue;
        }
        if (alive != nullptr) ::CloseHandle(alive);
        // Deletion waits until enumeration ends, since removing keys while enumerating by index
        // would shift the indexes still to come.
        stale.push_back(std::string(kCopiesKey) + "\\" + copy);
    }
    ::RegCloseKey(copies);
    for (const std::string& path : stale) RemoveMachineCopy(path);
}

// Copies the target's trees into `path` (afresh) and points this process's
// HKEY_LOCAL_MACHINE at the copy.
bool UseMachineCopy(const Target& target, const std::string& path) {
    // With no trees to copy, this process keeps the real HKEY_LOCAL_MACHINE.
    if (target.machineTrees.empty()) return true;
    ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, path.c_str());  // a dead worker's copy
    // The snapshot is read before the redirect, so it holds the machine's own values.
    const RegistrySnapshot source(target.machineTrees);
    HKEY root = nullptr;
    if (::RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                          nullptr, &root, nullptr) != ERROR_SUCCESS)
        return false;
    for (const std::string& key : target.volatileKeys) {
        // A key with no backslash has slash npos, so substr(slash + 1) is the whole key, made
        // directly under the copy's root.
        const size_t slash = key.rfind('\\');
        HKEY parent = nullptr;
        HKEY made = nullptr;
        if (::RegCreateKeyExA(root, slash == std::string::npos ? "" : key.substr(0, slash).c_str(), 0, nullptr,
                              REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &parent, nullptr) != ERROR_SUCCESS)
            continue;
        // Each listed key is made volatile under a non-volatile parent path, before Restore writes
        // into the copy.
        if (::RegCreateKeyExA(parent, key.substr(slash + 1).c_str(), 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS,
                              nullptr, &made, nullptr) == ERROR_SUCCESS)
            ::RegCloseKey(made);
        ::RegCloseKey(parent);
    }
    // From here on, every use of HKEY_LOCAL_MACHINE in this process opens the copy.
    const bool redirected = ::RegOverridePredefKey(HKEY_LOCAL_MACHINE, root) == ERROR_SUCCESS;
    ::RegCloseKey(root);
    if (!redirected) return false;
    // A failed redirect returns false before this line, so Restore is not reached while
    // HKEY_LOCAL_MACHINE is still the real key.
    source.Restore();  // now into the copy
    return true;
}

}  // namespace

const std::string& ScratchFolder() { return Scratch(); }

void PumpMessages() {
    MSG message;
    // Takes and dispatches every queued message of this thread without waiting, and returns once
    // the queue is empty.
    while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
    }
}

void CompareFully(RegistrySnapshot& snapshot) {
    static uint64_t calls = 0;
    // The counter is shared by all callers in the process; only every kFullCompareEvery-th call
    // compares, so a mismatch names a window of inputs rather than one input.
    if (++calls % kFullCompareEvery != 0) return;
    if (!snapshot.Matches())
        Fail("the registry copy is no longer as it was after set-up: an input among the last " +
             std::to_string(kFullCompareEvery) + " before this one changed what the restore missed");
}

void Fail(const std::string& message) {
    std::fprintf(stderr, "fuzz: %s\n", message.c_str());
    std::fflush(stderr);
    // Ending by abort instead of returning leaves the worker without done set, so the supervisor
    // reports the input in current as a crash.
    std::abort();
}

namespace {

// What the worker shows the supervisor, in memory both map.
struct Progress {
    volatile LONG64 current;   // index of the input in progress
    volatile LONG64 finished;  // inputs done by this worker
    volatile LONG done;        // 1 when every input has run
    volatile LONG64 processorTime;  // the worker's user and kernel time at its end, in 100 ns
    volatile LONG runFailed;   // 1 when the final check found a fault of the run
    volatile LONG started;     // 1 once the worker's set-up is done and its inputs begin
};

// How long a worker may take to start (process start, set-up) before it
// counts as hung: a loaded machine starts a Wine process slowly, and that
// time belongs to no input.
constexpr ULONGLONG kStartBoundMs = 60000;

// This process's user and kernel time so far, in 100 ns (the wineserver's
// share of its requests is not in it).
LONG64 OwnProcessorTime() {
    FILETIME created, exited, kernel, user;
    if (!::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
    auto ticks = [](const FILETIME& time) {
        // FILETIME holds 100 ns units in two halves, joined here into one 64-bit count; if the
        // query fails the result is 0 and adds nothing to the summary.
        return static_cast<LONG64>((uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime);
    };
    return ticks(kernel) + ticks(user);
}

// Defaults when a flag is absent: 2000 inputs, run seed 1, a 10-second hang bound and one worker.
struct Options {
    uint64_t inputs = 2000;
    uint64_t seed = 1;
    DWORD timeoutMs = 10000;
    bool worker = false;
    uint64_t from = 0;
    uint32_t workers = 1;
    uint32_t slot = 0;
    std::string mapping;
    std::string scratch;
    std::string machineCopy;
    bool replay = false;
    uint64_t replaySeed = 0;
    bool dump = false;
    std::string dumpFile;
};

}  // namespace

bool ParseCount(const char* text, uint64_t& value) {
    // Digits only (decimal, or hexadecimal after 0x), the whole text, and
    // within 64 bits: "12x", "-1" or "" is no count.
    if (text == nullptr || *text == '\0' || *text == '-' || *text == '+' || *text == ' ') return false;
    // A sign or a space is refused here, because strtoull would accept them and turn "-1" into the
    // largest value.
    errno = 0;
    char* end = nullptr;
    // Base 0 also reads a leading 0 as octal, so "010" is 8.
    const unsigned long long parsed = std::strtoull(text, &end, 0);
    // errno catches overflow past 64 bits, end == text means nothing was read, and *end != '\0'
    // catches trailing text such as "12x".
    if (errno != 0 || end == text || *end != '\0') return false;
    value = parsed;
    return true;
}

namespace {

// An unknown flag, or a flag without enough values after it, rejects the whole command line;
// --dump needs two values and --worker six.
bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        uint64_t number = 0;
        if (arg == "--inputs" && hasValue) {
            if (!ParseCount(argv[++i], options.inputs)) return false;
        } else if (arg == "--seed" && hasValue) {
            if (!ParseCount(argv[++i], options.seed)) return false;
        } else if (arg == "--timeout-ms" && hasValue) {
            // The bound keeps the time in a DWORD; zero would count every worker as hung at once.
            if (!ParseCount(argv[++i], number) || number == 0 || number > 0xFFFFFFFEull) return false;
            options.timeoutMs = static_cast<DWORD>(number);
        } else if (arg == "--replay" && hasValue) {
            options.replay = true;
            if (!ParseCount(argv[++i], options.replaySeed)) return false;
        } else if (arg == "--dump" && i + 2 < argc) {
            options.dump = true;
            // --dump and --replay share replaySeed; --dump also takes the output file.
            if (!ParseCount(argv[++i], options.replaySeed)) return false;
            options.dumpFile = argv[++i];
        } else if (arg == "--workers" && hasValue) {
            if (!ParseCount(argv[++i], number) || number < 1 || number > 16) return false;
            options.workers = static_cast<uint32_t>(number);
        } else if (arg == "--worker" && i + 6 < argc) {
            options.worker = true;
            options.mapping = argv[++i];
            uint64_t slot = 0, workers = 0;
            // slot must be below workers because it indexes a Progress array of workers entries.
            if (!ParseCount(argv[++i], slot) || !ParseCount(argv[++i], workers) || workers < 1 || workers > 16 ||
                slot >= workers)
                return false;
            options.slot = static_cast<uint32_t>(slot);
            options.workers = static_cast<uint32_t>(workers);
            options.scratch = argv[++i];
            options.machineCopy = argv[++i];
            if (!ParseCount(argv[++i], options.from)) return false;
        } else {
            return false;
        }
    }
    return true;
}

// A hidden window for the worker's whole life. The system makes a thread's
// helper windows (Wine: the input method's) with its first top-level window
// and destroys them with its last; with this one kept, an input that makes
// and destroys a window no longer pays for them each time.
class IdleWindow {
public:
    IdleWindow()
        : window_(::CreateWindowExA(0, "STATIC", "fuzz idle", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                    ::GetModuleHandleA(nullptr), nullptr)) {}
    ~IdleWindow() {
        if (window_ != nullptr) ::DestroyWindow(window_);
    }
    IdleWindow(const IdleWindow&) = delete;
    IdleWindow& operator=(const IdleWindow&) = delete;

private:
    HWND window_;
};

// A crash in the worker ends it at once with the exception's code, without the
// system's crash handling (which under Wine starts a debugger).
LONG WINAPI EndOnException(EXCEPTION_POINTERS* info) {
    ::TerminateProcess(::GetCurrentProcess(), info->ExceptionRecord->ExceptionCode);
    // The exit code is the exception code, so the supervisor's report shows which exception ended
    // the input.
    return EXCEPTION_EXECUTE_HANDLER;
}

// What inputs may not do without crashing: damage a heap, leave GDI
// objects, windows, handles or memory behind, or throw an exception that the
// framework stops at a window procedure. The heaps are validated every
// kHeapEvery inputs; the counts are taken after the first kWarmUp inputs
// (caches made) and compared every kCountEvery inputs.
class Watch {
public:
    static constexpr uint64_t kWarmUp = 50;
    static constexpr uint64_t kHeapEvery = 100;
    static constexpr uint64_t kCountEvery = 500;

    Watch() {
        // A damaged heap ends the process at once instead of going on.
        ::HeapSetInformation(nullptr, HeapEnableTerminationOnCorruption, nullptr, 0);
        // An exception that the framework stops at a window procedure becomes a Fail, ending the
        // process so the current input is reported.
        fw::SetExceptionBoundaryHook([](const char* where) { Fail(std::string("an exception stopped at ") + where); });
    }
    // Cleared on destruction, so the hook does not outlive this Watch.
    ~Watch() { fw::SetExceptionBoundaryHook(nullptr); }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    // After `run` inputs of this worker, the last of them `index`.
    void After(uint64_t run, uint64_t index) {
        // run counts this worker's inputs from 1, so heaps are checked after its 100th, 200th, ...
        // input, whatever their indexes.
        if (run % kHeapEvery == 0) CheckHeaps(index);
        // The baseline is taken once, after the 50th input; later counts are compared with that
        // same baseline, so slow growth adds up until it passes the slack.
        if (run == kWarmUp) {
            baseline_ = Take();
            baselineIndex_ = index;
        } else if (run > kWarmUp && run % kCountEvery == 0) {
            const Counts now = Take();
            // Growth within the slack passes, such as 32 GDI objects or 64 MiB of private bytes; a
            // drop never fails.
            Compare("GDI objects", baseline_.gdi, now.gdi, 32, index);
            Compare("windows", baseline_.windows, now.windows, 4, index);
            Compare("handles", baseline_.handles, now.handles, 64, index);
            Compare("private bytes", baseline_.privateBytes, now.privateBytes, 64ull << 20, index);
        }
    }

private:
    struct Counts {
        uint64_t gdi = 0;
        uint64_t windows = 0;
        uint64_t handles = 0;
        uint64_t privateBytes = 0;
    };
    static Counts Take() {
        Counts counts;
        counts.gdi = static_cast<uint64_t>(fwtest::GdiObjectCount());
        counts.windows = static_cast<uint64_t>(fwtest::ThreadWindowCount());
        DWORD handles = 0;
        // A failed query leaves that count at 0.
        if (::GetProcessHandleCount(::GetCurrentProcess(), &handles)) counts.handles = handles;
        PROCESS_MEMORY_COUNTERS_EX memory{};
        if (::GetProcessMemoryInfo(::GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                                   sizeof memory))
            counts.privateBytes = memory.PrivateUsage;
        return counts;
    }
    void Compare(const char* what, uint64_t before, uint64_t now, uint64_t slack, uint64_t index) const {
        if (now <= before + slack) return;
        Fail(std::string(what) + " grew from " + std::to_string(before) + " to " + std::to_string(now) +
             " between inputs " + std::to_string(baselineIndex_) + " and " + std::to_string(index));
    }
    static void CheckHeaps(uint64_t index) {
        HANDLE heaps[64];
        // GetProcessHeaps returns the total count, which may be above 64; the loop's second bound
        // stays inside the array, so heaps past the first 64 go unchecked.
        const DWORD count = ::GetProcessHeaps(64, heaps);
        for (DWORD i = 0; i < count && i < 64; ++i) {
            if (!::HeapValidate(heaps[i], 0, nullptr))
                Fail("a heap is damaged (found after input " + std::to_string(index) + ")");
        }
    }

    Counts baseline_;
    uint64_t baselineIndex_ = 0;
};

// Order matters: exception handling first, then the Progress slot, then the registry redirect
// before setUp so set-up writes land in the copy, then the inputs, the final check and tearDown,
// and done last.
int RunWorker(const Options& options, const Target& target) {
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    ::SetUnhandledExceptionFilter(EndOnException);
    Watch watch;
    HANDLE mapping = ::OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, options.mapping.c_str());
    // Exit code 2 before any input tells the supervisor the worker never began, which it treats as
    // a broken run, not a crash.
    if (mapping == nullptr || options.workers < 1 || options.slot >= options.workers) return 2;
    auto* shown = static_cast<Progress*>(
        ::MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(Progress) * options.workers));
    if (shown == nullptr) return 2;
    // Each worker writes only its own slot of the shared array.
    Progress* progress = shown + options.slot;
    Scratch() = options.scratch;
    if (!UseMachineCopy(target, options.machineCopy)) return 2;
    const IdleWindow idle;
    if (target.setUp) target.setUp();
    // The supervisor starts timing the first input only once started is set, so set-up time counts
    // against the start bound, not the input's.
    progress->started = 1;
    uint64_t run = 0;
    // With 3 workers and from 1, this worker runs inputs 1, 4, 7, ... up to options.inputs.
    for (uint64_t index = options.from; index < options.inputs; index += options.workers) {
        // current is written before the input runs, so after a crash or hang it names the input
        // that failed.
        progress->current = static_cast<LONG64>(index);
        target.run(InputSeed(options.seed, index));
        watch.After(++run, index);
        progress->finished = progress->finished + 1;
    }
    // A fault found by the final check is reported but the worker still ends normally; the
    // supervisor counts it through runFailed.
    const std::string fault = target.finalCheck ? target.finalCheck() : std::string();
    if (!fault.empty()) {
        std::printf("%s: the run failed: %s\n", target.name.c_str(), fault.c_str());
        progress->runFailed = 1;
    }
    if (target.tearDown) target.tearDown();
    // processorTime is written before done, so once done is set it holds the final time.
    progress->processorTime = OwnProcessorTime();
    progress->done = 1;
    std::fflush(stdout);
    return 0;
}

struct Failure {
    const char* kind;
    uint64_t index;
    uint64_t inputSeed;
    DWORD code;
};

// Starts this same executable with the worker flags and returns only its process handle; the
// standard handles are inherited, so worker output reaches the supervisor's console.
HANDLE StartWorker(const Options& options, const std::string& mapping, uint32_t slot, const std::string& scratch,
                   const std::string& machineCopy, uint64_t from) {
    char exe[MAX_PATH];
    if (::GetModuleFileNameA(nullptr, exe, sizeof exe) == 0) return nullptr;
    char line[2048];
    std::snprintf(line, sizeof line,
                  "\"%s\" --inputs %" PRIu64 " --seed %" PRIu64 " --worker %s %u %u \"%s\" \"%s\" %" PRIu64, exe,
                  options.inputs, options.seed, mapping.c_str(), slot, options.workers, scratch.c_str(),
                  machineCopy.c_str(), from);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process = {};
    // Inheriting handles is required for the STARTF_USESTDHANDLES handles to reach the child.
    if (!::CreateProcessA(nullptr, line, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
        return nullptr;
    ::CloseHandle(process.hThread);
    return process.hProcess;
}

// One worker of the run: it takes the inputs from, from + workers, ... and
// has its own progress, scratch folder and registry copy.
struct WorkerSlot {
    HANDLE process = nullptr;
    uint64_t from = 0;
    // The last current index read from this slot's Progress.
    LONG64 seen = 0;
    // The tick count when seen last changed, or when the worker's set-up ended; the hang bound is
    // measured from it.
    uint64_t changedAt = 0;
    bool startSeen = false;
};

int RunSupervisor(const Options& options, const Target& target, const char* program) {
    const uint64_t startTicks = ::GetTickCount64();
    const uint32_t workers = options.workers;
    char mappingName[64];
    // The worker opens the mapping by this name, which includes the supervisor's process id.
    std::snprintf(mappingName, sizeof mappingName, "BravaFuzz-%lu", ::GetCurrentProcessId());
    const DWORD mappingSize = static_cast<DWORD>(sizeof(Progress) * workers);
    HANDLE mapping = ::CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, mappingSize, mappingName);
    if (mapping == nullptr) {
        std::fprintf(stderr, "%s: no shared memory\n", target.name.c_str());
        return 2;
    }
    auto* progress = static_cast<Progress*>(::MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, mappingSize));
    if (!MakeScratchFolder()) {
        std::fprintf(stderr, "%s: no scratch folder\n", target.name.c_str());
        return 2;
    }
    const std::string scratch = ScratchFolder();
    // Copies left by killed runs of this program are removed before this run's copy is named.
    RemoveStaleCopies(target.name);
    const std::string machineCopy = MachineCopyPath(target.name, ::GetCurrentProcessId());

    std::vector<Failure> failures;
    uint64_t runFailures = 0;
    uint64_t ran = 0;
    double workerSeconds = 0;
    bool broken = false;
    std::vector<WorkerSlot> slots(workers);
    // Resets the slot's shared Progress first, so values of the previous worker in the slot are
    // not read as the new one's.
    auto start = [&](uint32_t slot, uint64_t from) {
        WorkerSlot& worker = slots[slot];
        Progress& shown = progress[slot];
        shown.current = static_cast<LONG64>(from);
        shown.finished = 0;
        shown.done = 0;
        shown.processorTime = 0;
        shown.runFailed = 0;
        shown.started = 0;
        worker.startSeen = false;
        worker.from = from;
        worker.seen = shown.current;
        worker.changedAt = ::GetTickCount64();
        worker.process = nullptr;
        // An index at or past the end leaves the slot empty, which is how a slot finishes after a
        // failure near its last input.
        if (from >= options.inputs) return;
        // The replacement worker in a slot reuses the w<slot> folder and registry path;
        // UseMachineCopy deletes the old tree before copying.
        const std::string folder = scratch + "\\w" + std::to_string(slot);
        ::CreateDirectoryA(folder.c_str(), nullptr);
        worker.process = StartWorker(options, mappingName, slot, folder, machineCopy + "\\w" + std::to_string(slot),
                                     from);
        if (worker.process == nullptr) {
            std::fprintf(stderr, "%s: cannot start the worker\n", target.name.c_str());
            broken = true;
        }
    };
    // Slot s starts at index s, so the slots split the inputs by index modulo the worker count.
    for (uint32_t slot = 0; slot < workers && !broken; ++slot) start(slot, slot);

    while (!broken) {
        std::vector<HANDLE> running;
        for (const WorkerSlot& worker : slots)
            if (worker.process != nullptr) running.push_back(worker.process);
        // The wait below returns when any worker exits, or after 20 ms so that progress can be
        // checked for hangs.
        if (running.empty()) break;
        ::WaitForMultipleObjects(static_cast<DWORD>(running.size()), running.data(), FALSE, 20);
        for (uint32_t slot = 0; slot < workers && !broken; ++slot) {
            WorkerSlot& worker = slots[slot];
            Progress& shown = progress[slot];
            if (worker.process == nullptr) continue;
            bool hung = false;
            if (::WaitForSingleObject(worker.process, 0) == WAIT_TIMEOUT) {
                if (!worker.startSeen) {
                    // The time bound of the first input runs from its start.
                    if (shown.started) {
                        worker.startSeen = true;
                        worker.changedAt = ::GetTickCount64();
                    } else if (::GetTickCount64() - worker.changedAt <= std::max<ULONGLONG>(kStartBoundMs, options.timeoutMs)) {
                        continue;
                    }
                }
                // Any change of current restarts the hang clock.
                const LONG64 now = shown.current;
                if (now != worker.seen) {
                    worker.seen = now;
                    worker.changedAt = ::GetTickCount64();
                    continue;
                }
                // A hang is an input index unchanged for longer than timeoutMs, 10 s by default.
                if (::GetTickCount64() - worker.changedAt <= options.timeoutMs) continue;
                hung = true;
                ::TerminateProcess(worker.process, 0xDEAD);
                ::WaitForSingleObject(worker.process, INFINITE);
            }
            DWORD code = 0;
            ::GetExitCodeProcess(worker.process, &code);
            // processorTime is 0 unless the worker reached its end, so only workers that finished
            // add to the total.
            workerSeconds += static_cast<double>(shown.processorTime) / 1e7;
            ::CloseHandle(worker.process);
            worker.process = nullptr;
            // finished counts only inputs that completed; the failing one is added below.
            ran += static_cast<uint64_t>(shown.finished);
            // A clean end needs all three: not killed, exit code 0 and done set.
            if (!hung && code == 0 && shown.done) {
                if (shown.runFailed) ++runFailures;
                continue;
            }
            const uint64_t index = static_cast<uint64_t>(shown.current);
            // Exit code 2 with nothing finished at the first index is a failed set-up, which every
            // replacement worker would repeat, so the run stops as broken.
            if (!hung && shown.finished == 0 && index == worker.from && code == 2) {
                std::fprintf(stderr, "%s: the worker did not start its inputs\n", target.name.c_str());
                broken = true;
                break;
            }
            // current still holds the failing input's index, and its seed comes from InputSeed
            // again; the slot is then restarted one stride further on.
            failures.push_back({hung ? "hang" : "crash", index, InputSeed(options.seed, index), code});
            ++ran;  // the failing input counts as run
            std::printf("%s: %s at input %" PRIu64 ", input seed 0x%016" PRIX64 " (exit code 0x%lX); replay: %s --replay 0x%016" PRIX64 "\n",
                        target.name.c_str(), hung ? "hang" : "crash", index, failures.back().inputSeed, code, program,
                        failures.back().inputSeed);
            std::fflush(stdout);
            // The next worker starts on a fresh copy of the registry trees.
            start(slot, index + workers);
        }
    }
    // Processes are left here only when the run broke; they are killed so that their registry copy
    // and folders can be removed.
    for (WorkerSlot& worker : slots) {
        if (worker.process == nullptr) continue;
        ::TerminateProcess(worker.process, 0xDEAD);
        ::WaitForSingleObject(worker.process, INFINITE);
        ::CloseHandle(worker.process);
    }
    // The worker copies sit below this key, so one subtree delete removes all of them.
    RemoveMachineCopy(machineCopy);
    // The workers' folders go first, since RemoveFolder deletes only files and the scratch folder
    // must be empty to be removed.
    for (uint32_t slot = 0; slot < workers; ++slot) RemoveFolder(scratch + "\\w" + std::to_string(slot));
    RemoveFolder(scratch);
    ::UnmapViewOfFile(progress);
    ::CloseHandle(mapping);

    uint64_t crashes = 0;
    uint64_t hangs = 0;
    // The kind string decides which tally a failure goes to.
    for (const Failure& failure : failures) (std::strcmp(failure.kind, "hang") == 0 ? hangs : crashes)++;
    const double seconds = static_cast<double>(::GetTickCount64() - startTicks) / 1000.0;
    std::printf("%s: %" PRIu64 " inputs, %" PRIu64 " crashes, %" PRIu64 " hangs (run seed %" PRIu64 ", %u worker%s, %.1f s, the workers' own processor time %.1f s)\n",
                target.name.c_str(), ran, crashes, hangs, options.seed, workers, workers == 1 ? "" : "s", seconds,
                workerSeconds);
    if (runFailures != 0) std::printf("%s: the run itself failed (see above)\n", target.name.c_str());
    std::fflush(stdout);
    if (broken) return 2;
    // 2 for a broken run, 1 for any crash, hang or failed final check, 0 otherwise.
    return failures.empty() && runFailures == 0 ? 0 : 1;
}

}  // namespace

// A worker runs its share of the inputs, --dump writes one input's bytes to a file, --replay runs
// one input in this process, and anything else starts the supervisor.
int Main(int argc, char** argv, const Target& target) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: %s [--inputs N] [--seed S] [--timeout-ms T] [--workers W] | --replay INPUTSEED | --dump INPUTSEED FILE\n",
                     argv[0]);
        return 2;
    }
    if (options.worker) return RunWorker(options, target);
    if (options.dump || options.replay) {
        // One input in this process: a crash shows here, with its own message.
        if (!MakeScratchFolder()) return 2;
        RemoveStaleCopies(target.name);
        const std::string machineCopy = MachineCopyPath(target.name, ::GetCurrentProcessId());
        // Replay and dump use their own registry copy under this process's id, set up before the
        // input as in a worker.
        if (!UseMachineCopy(target, machineCopy)) return 2;
        int result = 0;
        if (options.dump) {
            // describe rebuilds the input from its seed, as run would, without running it.
            const Bytes input = target.describe(options.replaySeed);
            FILE* file = std::fopen(options.dumpFile.c_str(), "wb");
            if (file != nullptr) {
                std::fwrite(input.data(), 1, input.size(), file);
                std::fclose(file);
            } else {
                result = 2;
            }
        } else {
            // No After calls are made here, so only heap corruption and exceptions at window
            // procedures are checked.
            const Watch watch;  // the heap's and the window procedures' checks, for this one input
            if (target.setUp) target.setUp();
            target.run(options.replaySeed);
            if (target.finalCheck) {
                const std::string fault = target.finalCheck();
                if (!fault.empty()) Fail(fault);
            }
            if (target.tearDown) target.tearDown();
            std::printf("%s: input seed 0x%016" PRIX64 " ran to its end\n", target.name.c_str(), options.replaySeed);
        }
        ::RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
        // The override was removed just above, so this deletes the copy under the real
        // HKEY_LOCAL_MACHINE and not a key inside the copy.
        RemoveMachineCopy(machineCopy);
        RemoveFolder(ScratchFolder());
        return result;
    }
    return RunSupervisor(options, target, argv[0]);
}

}  // namespace fuzz
