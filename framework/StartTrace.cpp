/*
 * Keeps start-up stamps in one global record and writes them to a file named by an environment
 * variable. Begin reads that variable, sets the counter frequency and estimates when the process
 * was created on the performance-counter scale. Mark appends a counter reading, up to 128 of them.
 * End prints each one as milliseconds since that creation, so Begin must come first.
 */
#include "framework/StartTrace.h"

#include <windows.h>

#include <cstdio>

namespace fw {
namespace {

constexpr int kMaxMarks = 128;

struct Stamp {
    LONGLONG counter;
    const char* what;
};

struct Trace {
    bool on = false;
    char file[MAX_PATH] = {};
    LONGLONG created = 0;  // the process's creation in counter ticks
    LONGLONG frequency = 1;
    int count = 0;
    Stamp stamps[kMaxMarks];
};

Trace g_trace;

LONGLONG Counter() {
    LARGE_INTEGER now{};
    ::QueryPerformanceCounter(&now);
    return now.QuadPart;
}

// The process's creation time on the performance counter's scale: the
// counter now, less how long ago the process was created by the clock.
LONGLONG CreationCounter(LONGLONG frequency) {
    FILETIME creation{}, exit{}, kernel{}, user{}, now{};
    const LONGLONG counter = Counter();
    ::GetSystemTimePreciseAsFileTime(&now);
    // If the process times cannot be read, creation counts as now, and times are measured from
    // Begin.
    if (!::GetProcessTimes(::GetCurrentProcess(), &creation, &exit, &kernel, &user)) return counter;
    auto ticks = [](const FILETIME& t) {
        return static_cast<LONGLONG>((static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
    };
    const LONGLONG ago = ticks(now) - ticks(creation);  // 100 ns units
    // Converts 100 ns units to counter ticks: 0.5 s ago is 5,000,000 units, which at 10,000,000
    // ticks per second is 5,000,000 ticks back.
    return ago > 0 ? counter - ago * frequency / 10000000 : counter;
}

}  // namespace

void StartTrace::Begin(const char* variable) {
    const DWORD length = ::GetEnvironmentVariableA(variable, g_trace.file, sizeof g_trace.file);
    // Zero means unset or empty; a larger length means the path does not fit. In both cases the
    // trace stays off.
    if (length == 0 || length >= sizeof g_trace.file) return;
    LARGE_INTEGER frequency{};
    ::QueryPerformanceFrequency(&frequency);
    // Keeps End's division away from zero.
    g_trace.frequency = frequency.QuadPart > 0 ? frequency.QuadPart : 1;
    g_trace.created = CreationCounter(g_trace.frequency);
    g_trace.count = 0;
    g_trace.on = true;
    Mark("main entered");
}

bool StartTrace::On() { return g_trace.on; }

void StartTrace::Mark(const char* what) {
    // Stamps past the 128th are dropped.
    if (!g_trace.on || g_trace.count >= kMaxMarks) return;
    g_trace.stamps[g_trace.count++] = Stamp{Counter(), what};
}

void StartTrace::End() {
    if (!g_trace.on) return;
    // Switched off first, so later Marks are ignored and a second End writes nothing.
    g_trace.on = false;
    std::FILE* out = std::fopen(g_trace.file, "a");
    if (out == nullptr) return;
    std::fprintf(out, "%8.2f\tprocess created\n", 0.0);
    for (int i = 0; i < g_trace.count; ++i) {
        const Stamp& stamp = g_trace.stamps[i];
        std::fprintf(out, "%8.2f\t%s\n",
                     static_cast<double>(stamp.counter - g_trace.created) * 1000.0 / static_cast<double>(g_trace.frequency),
                     stamp.what);
    }
    std::fputs("\n", out);
    std::fclose(out);
}

}  // namespace fw
