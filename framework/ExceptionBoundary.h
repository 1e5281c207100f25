#pragma once
// The places where the framework stops a C++ exception before it would unwind
// through the system's code (window and dialog procedures) report it here.
// The program sets no hook: the message's answer is then 0 and work goes on.
// A test harness sets one to count such an exception as a failure.

namespace fw {

using ExceptionBoundaryHook = void (*)(const char* where);

// The hook called for every exception stopped at a boundary; null: none.
void SetExceptionBoundaryHook(ExceptionBoundaryHook hook);
// Called by the boundaries, inside their catch.
void ReportStoppedException(const char* where);

}  // namespace fw
