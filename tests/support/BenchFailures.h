#pragma once
// Rows of a benchmark that could not be measured: printed and counted, so that
// the program's exit code tells a script that its figures are incomplete.
namespace bench {

// Prints the line (a line end is added) and counts a failed row.
void Fail(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Answers every message box of the program with OK, prints its text and
// counts it as a failed row: a benchmark shows none when all goes well.
void FailOnMessageBoxes();

int FailureCount();

// What a benchmark's main returns: 0 when every row was measured, 1 otherwise
// (after a last line that says how many failed).
int ExitCode();

}  // namespace bench
