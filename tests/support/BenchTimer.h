#pragma once
// Timing for the benchmarks on the performance counter: a few calls first so
// caches, lazily loaded DLLs and the registry are warm, then the mean time of
// one call.
#include <functional>

namespace bench {

// Seconds on the performance counter.
double Now();
// Processor time of this process so far (user and kernel), in seconds.
double ProcessSeconds();

// Mean microseconds per call over `rounds` calls, after `warmUp` calls that
// are not counted. `settle` runs once before the clock stops, for work the
// system finishes late (batched GDI calls).
double MicrosecondsPerCall(int rounds, int warmUp, const std::function<void()>& call,
                           const std::function<void()>& settle = {});

// Mean microseconds per call over as many calls (in tens) as last `seconds`,
// after one call that is not counted: for calls whose cost is not known ahead.
double MicrosecondsPerCallFor(double seconds, const std::function<void()>& call);

// Times `rounds` calls after a tenth as many for warm-up and prints one line:
// the label, the rounds, microseconds per call and calls per second.
double Measure(const char* what, int rounds, const std::function<void()>& call);

}  // namespace bench
