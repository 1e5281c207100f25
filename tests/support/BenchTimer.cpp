/*
 * Wall-clock time from the performance counter and process CPU time from GetProcessTimes. Two
 * loops give the mean cost of one call: a fixed number of rounds, or as many as fill a span of
 * seconds.
 */
#include "BenchTimer.h"

#include <windows.h>

#include <cstdio>

namespace bench {

double Now() {
    // The counter's frequency is read once, on the first call, and kept for every later one.
    static const double frequency = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / frequency;
}

double ProcessSeconds() {
    FILETIME created, exited, kernel, user;
    ::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user);
    auto seconds = [](const FILETIME& t) {
        // FILETIME counts 100-nanosecond ticks in two 32-bit halves, so 10,000,000 ticks make one
        // second.
        return static_cast<double>((ULONGLONG(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}

double MicrosecondsPerCall(int rounds, int warmUp, const std::function<void()>& call,
                           const std::function<void()>& settle) {
    for (int i = 0; i < warmUp; ++i) call();
    const double start = Now();
    for (int i = 0; i < rounds; ++i) call();
    // settle runs inside the timed span, so work it waits for is counted against the calls.
    if (settle) settle();
    return (Now() - start) * 1e6 / rounds;
}

double MicrosecondsPerCallFor(double seconds, const std::function<void()>& call) {
    call();
    long calls = 0;
    const double start = Now();
    double elapsed = 0;
    do {
        // The clock is read only every ten calls, so that reading it adds little. For example, 0.5
        // s over 2,000 calls gives 250 us each.
        for (int i = 0; i < 10; ++i) call();
        calls += 10;
        elapsed = Now() - start;
    } while (elapsed < seconds);
    return elapsed * 1e6 / calls;
}

double Measure(const char* what, int rounds, const std::function<void()>& call) {
    // Warm-up is a tenth of the rounds, rounded down: 1,000 rounds give 100 untimed calls first.
    const double us = MicrosecondsPerCall(rounds, rounds / 10, call);
    std::printf("%-32s %7d rounds  %9.1f us each  %9.0f per second\n", what, rounds, us, 1e6 / us);
    return us;
}

}  // namespace bench
