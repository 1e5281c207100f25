// Fuzzes the uninstaller's description file DROPKIT.INI and the paths built
// from it: mutated files in the run's scratch folder, read by the
// uninstaller's own steps (Source, the install root, PATH) and turned into the
// silent retry's command. Nothing is removed and nothing is scheduled: only
// the steps that read the file and build the command run.
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "FuzzEngine.h"
#include "uninstall/Uninstaller.h"

namespace {

std::unique_ptr<fuzz::Mutator> mutator;
std::string windowsDirectory;
std::string systemDirectory;
// How far the inputs of this worker got: no Source, unknown Source, a retry
// refused, a retry command built.
int reached[4] = {};

std::string Description(const std::string& source, const std::string& path) {
    return "[Launch]\r\nSource=" + source + "\r\nPATH=" + path + "\r\n";
}

std::string InputPath() { return fuzz::ScratchFolder() + "\\DROPKIT.INI"; }

void SetUp() {
    char buffer[MAX_PATH];
    windowsDirectory.assign(buffer, ::GetWindowsDirectoryA(buffer, sizeof buffer));
    systemDirectory.assign(buffer, ::GetSystemDirectoryA(buffer, sizeof buffer));
    // The tests' descriptions, and what an installer writes.
    std::vector<fuzz::Bytes> seeds = {
        Description("WINSYS", ""),
        Description("WIN", "Brava"),
        Description("BOOT", "Program Files\\Vox Brava 1024"),
        Description("win", ""),
        Description("", "x"),
        Description("WINSYS", std::string(240, 'p')),
        "[Launch]\nSource = WIN ; comment\nPATH=\"quoted path\"\n",
        "; installer\r\n[Other]\r\nSource=BOOT\r\n\r\n[Launch]\r\nPATH=a\\b\r\nSource=WINSYS\r\n",
        "[Launch]\r\nSource=WINSYS\r\nPATH=" + std::string(300, 'q') + "\r\n",
        "[launch]\r\nsource=WIN\r\npath=sub\r\n",
    };
    mutator = std::make_unique<fuzz::Mutator>(std::move(seeds), 16 * 1024);
}

// The value as the system reads it, with room to spare: the reference the
// uninstaller's bounded reads are checked against.
std::string Profile(const char* key) {
    std::vector<char> buffer(64 * 1024, '\0');
    const DWORD length = ::GetPrivateProfileStringA("Launch", key, "", buffer.data(),
                                                    static_cast<DWORD>(buffer.size()), InputPath().c_str());
    return std::string(buffer.data(), length);
}

void Run(uint64_t seed) {
    fuzz::Rng rng(seed);
    const fuzz::Bytes input = mutator->Generate(rng);
    FILE* file = std::fopen(InputPath().c_str(), "wb");
    if (file == nullptr) fuzz::Fail("cannot write the description");
    std::fwrite(input.data(), 1, input.size(), file);
    std::fclose(file);
    // The system caches profile files: the next read must see this one.
    ::WritePrivateProfileStringA(nullptr, nullptr, nullptr, InputPath().c_str());

    Uninstaller uninstaller("-s");
    const int code = uninstaller.ReadDescription(InputPath());
    std::string command;
    const bool retry = code == Uninstaller::kDone && uninstaller.RetryCommand(command);

    // What the description says, read without bounds.
    const std::string source = Profile("Source");
    int expected = Uninstaller::kDone;
    std::string root;
    if (source.empty())
        expected = Uninstaller::kNoSource;
    else if (source.size() >= MAX_PATH)
        expected = Uninstaller::kUnknownSource;  // too long for its buffer: no known word
    else if (source == "BOOT")
        root = windowsDirectory.substr(0, 2);
    else if (source == "WIN")
        root = windowsDirectory;
    else if (source == "WINSYS")
        root = systemDirectory;
    else
        expected = Uninstaller::kUnknownSource;
    if (code != expected) fuzz::Fail("exit code " + std::to_string(code) + " for Source \"" + source + "\"");
    if (code != Uninstaller::kDone) {
        ++reached[code == Uninstaller::kNoSource ? 0 : 1];
        return;
    }
    ++reached[retry ? 3 : 2];

    const std::string path = Profile("PATH");
    std::string wanted;
    bool fits = path.size() < MAX_PATH;
    if (fits) {
        wanted = "\"" + root + (path.empty() ? "" : "\\" + path) + "\\dropkit.exe\" -s";
        fits = wanted.size() < MAX_PATH;
    }
    if (retry != fits) fuzz::Fail("retry command " + std::string(retry ? "built" : "refused") + " for PATH \"" + path + "\"");
    if (retry && command != wanted) fuzz::Fail("retry command \"" + command + "\", not \"" + wanted + "\"");
    if (command.size() >= MAX_PATH) fuzz::Fail("retry command longer than its buffer");
}

}  // namespace

int main(int argc, char** argv) {
    fuzz::Target target;
    target.name = "fuzz_dropkit_description";
    target.setUp = SetUp;
    target.run = Run;
    target.describe = [](uint64_t seed) {
        SetUp();
        fuzz::Rng rng(seed);
        return mutator->Generate(rng);
    };
    target.tearDown = [] {
        std::printf("fuzz_dropkit_description: this worker's inputs: %d without Source, %d with an unknown one, "
                    "%d retries refused, %d retry commands built\n",
                    reached[0], reached[1], reached[2], reached[3]);
        mutator.reset();
    };
    return fuzz::Main(argc, argv, target);
}
