/*
 * Counts failed benchmark rows in one file-level counter. Fail prints each row, and ExitCode turns
 * the count into the program's result.
 */
#include "BenchFailures.h"

#include <cstdarg>
#include <cstdio>

#include "framework/MessageBox.h"

namespace bench {
namespace {

int failures = 0;

}  // namespace

void Fail(const char* format, ...) {
    ++failures;
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::printf("\n");
    std::fflush(stdout);
}

void FailOnMessageBoxes() {
    // Each message box reports OK at once, so the benchmark goes on instead of waiting on it.
    fw::SetMessageBoxObserver([](const fw::MessageBoxRequest& box) {
        Fail("message box: %s", box.text.c_str());
        return IDOK;
    });
}

int FailureCount() { return failures; }

int ExitCode() {
    if (failures == 0) return 0;
    // Reached only with failures; the count is printed before the result 1.
    std::printf("%d failure(s) (rows not measured, message boxes): the figures above are incomplete\n", failures);
    return 1;
}

}  // namespace bench
