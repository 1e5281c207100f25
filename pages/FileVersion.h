#pragma once
// Product versions from the version resources of files: the program's own
// and the card driver's, as the About text shows them.
#include <string>
#include <vector>

enum class VersionLookup {
    kFound,         // text holds "a.b.c.d"
    kNotInstalled,  // no file, or no version resource in it
    kUnreadable,    // a version resource whose fixed part cannot be read
};

struct FileVersion {
    VersionLookup result = VersionLookup::kNotInstalled;
    std::string text;
};

// The product version of the fixed part of `path`'s version resource.
FileVersion ReadProductVersion(const std::string& path);

// Where the driver file is looked for, in this order: by the system's file
// search, then in the system directory, its "drivers" folder, and the
// "drivers" folder of the system directory with "32" appended (a system
// directory "C:\WINDOWS\SYSTEM" gives "C:\WINDOWS\SYSTEM32\drivers\..."). A
// path longer than the system's path limit is left out.
std::vector<std::string> DriverFileCandidates(const std::string& systemDirectory, const std::string& fileName);

// The first candidate that has a version resource decides.
FileVersion FindDriverVersion(const std::string& systemDirectory, const std::string& fileName);

// The version of this process's executable.
FileVersion ProgramVersion();
