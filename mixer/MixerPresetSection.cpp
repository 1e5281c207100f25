/*
 * Writes and reads the mixer section of a preset file. The writer prints a boundary line with the
 * device identity, then one line per control that IsSavedInPresets accepts, then a closing
 * boundary. The reader searches for the start line and applies each following line until the end
 * line. ApplyLine checks each line's id and value count against the live control map and then
 * writes it to the device.
 */
#include "mixer/MixerPresetSection.h"

#include <cstdarg>
#include <cstring>
#include <vector>

#include "mixer/MixerBase.h"

namespace {

const char kBegin[] = "Begin settings";
const char kEnd[] = "End settings";

bool StartsWith(const char* line, const char* prefix) {
    return std::strncmp(line, prefix, std::strlen(prefix)) == 0;
}

// Splits at spaces and tabs; the line buffer is bounded, so are the tokens.
std::vector<const char*> Tokens(char* line) {
    // Each token points into line, which strtok cuts apart in place, so the tokens last only as
    // long as that buffer.
    std::vector<const char*> tokens;
    for (char* token = std::strtok(line, " \t"); token != nullptr; token = std::strtok(nullptr, " \t")) {
        tokens.push_back(token);
    }
    return tokens;
}

bool ParseHexId(const char* token, DWORD& id) {
    char* end = nullptr;
    const unsigned long long value = std::strtoull(token, &end, 16);
    // The whole token must parse as hex and fit in 32 bits, e.g. "1A" gives 26, while "1AZ" is
    // refused because end stops at 'Z'.
    if (end == token || *end != '\0' || value > 0xFFFFFFFFull) return false;
    id = static_cast<DWORD>(value);
    return true;
}

// One control line: "<id hex> <count> <value>... (<name>)".
void ApplyLine(CMixerBase& mixer, char* line) {
    // For example, "A 2 100 200 (Vol)" gives id 10 and count 2, then values 100 and 200. The loop
    // stops once read reaches 2, so "(Vol)" is never parsed.
    const std::vector<const char*> tokens = Tokens(line);
    if (tokens.size() < 2) return;
    DWORD id = 0;
    MixerControlRecord* record = nullptr;
    if (!ParseHexId(tokens[0], id) || !mixer.LookupControl(id, record)) return;
    long count = 0;
    // A saved count that differs from the control's current valueCount drops the whole line.
    if (!CPresetReader::ParseInteger(tokens[1], count) || count < 0 ||
        static_cast<DWORD>(count) != record->valueCount) {
        return;
    }
    // This check also makes sure every write below stays inside values.
    if (!IsSavedInPresets(*record) || record->values.size() < record->valueCount) return;
    DWORD read = 0;
    for (size_t t = 2; t < tokens.size() && read < record->valueCount; ++t, ++read) {
        long value = 0;
        if (!CPresetReader::ParseInteger(tokens[t], value)) break;
        // With fewer value tokens than the count, e.g. "A 2 100", only values[0] changes and
        // values[1] keeps its earlier value. Both are then sent.
        record->values[read] = value;
    }
    if (read == 0) return;
    mixer.SetControlDetails(*record);
    // Listeners are told the description changed, so they read the control again.
    mixer.Notify(id, true);
}

bool FindSectionStart(CPresetReader& reader) {
    CPresetReader::Line line;
    while (reader.ReadLine(line)) {
        // Only the prefix is compared, so the device identity printed after "Begin settings" is
        // not checked.
        if (StartsWith(line, kBegin)) return true;
    }
    return false;
}

}  // namespace

bool IsSavedInPresets(const MixerControlRecord& record) {
    if (IsMeterType(record.control.dwControlType)) return false;
    return (record.kind & (kValueBoolean | kValueSigned | kValueUnsigned)) != 0;
}

bool WritePresetBoundary(const CMixerBase& mixer, FILE* file, const char* prefix) {
    const MIXERCAPSA& caps = mixer.Capabilities();
    // szPname need not end in a NUL. Copying it into a zeroed buffer one byte longer guarantees
    // the string ends.
    char name[sizeof caps.szPname + 1] = {};
    std::memcpy(name, caps.szPname, sizeof caps.szPname);
    return PrintPresetText(file, "%s: %s\t%i\t%i %i\n", prefix, name, static_cast<int>(caps.vDriverVersion),
                           static_cast<int>(caps.wMid), static_cast<int>(caps.wPid));
}

bool WriteMixerSection(CMixerBase& mixer, FILE* file, bool notifyListeners) {
    if (!WritePresetBoundary(mixer, file, kBegin)) return false;
    for (const auto& entry : mixer.ControlMap()) {
        const MixerControlRecord& record = *entry.second;
        if (!IsSavedInPresets(record)) continue;
        bool written =
            PrintPresetText(file, "%X\t%i\t", static_cast<unsigned>(entry.first), static_cast<int>(record.valueCount));
        for (DWORD i = 0; written && i < record.valueCount && i < record.values.size(); ++i) {
            written = PrintPresetText(file, " %i", static_cast<int>(record.values[i]));
        }
        char name[sizeof record.control.szName + 1] = {};
        std::memcpy(name, record.control.szName, sizeof record.control.szName);
        if (!written || !PrintPresetText(file, "\t(%s)\n", name)) return false;
        // Listeners hear after the control's own line is written, not after the whole section.
        if (notifyListeners) mixer.Notify(entry.first, true);
    }
    return WritePresetBoundary(mixer, file, kEnd);
}

bool PrintPresetText(FILE* file, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    const int printed = std::vfprintf(file, format, arguments);
    va_end(arguments);
    // A negative vfprintf result or a sticky error flag from any earlier write both count as
    // failure.
    return printed >= 0 && std::ferror(file) == 0;
}

bool PresetWriteComplete(FILE* file) { return std::fflush(file) == 0 && std::ferror(file) == 0; }

bool SavePresetFile(CMixerBase& mixer, const char* path) {
    if (path == nullptr) return false;
    FILE* file = std::fopen(path, "w");
    if (file == nullptr) return false;
    const bool saved = mixer.SaveSettings(file);
    // Closing writes what is still buffered: its failure is a failed save too.
    const bool closed = std::fclose(file) == 0;
    // fclose runs even when SaveSettings fails, so the file is always closed.
    return saved && closed;
}

bool ReadMixerSection(CMixerBase& mixer, CPresetReader& reader, bool searchFromStart) {
    // A reader already at its end skips the forward search and goes straight to the rewind, if one
    // is allowed.
    bool found = !reader.AtEnd() && FindSectionStart(reader);
    if (!found && searchFromStart) {
        reader.Rewind();
        found = FindSectionStart(reader);
    }
    // A file with no mixer section is not an error; the device is left unchanged.
    if (!found) return true;
    CPresetReader::Line line;
    while (reader.ReadLine(line)) {
        // Without an end line, every remaining line of the file is applied.
        if (StartsWith(line, kEnd)) break;
        ApplyLine(mixer, line);
    }
    return true;
}
