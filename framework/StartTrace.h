#pragma once
// Stamps of a program's start-up, for finding where its time goes. Off unless
// Begin() finds its environment variable naming a file; then every Mark() is
// kept with the time since the process was created and End() writes them
// there, one "milliseconds<TAB>what" line each. Costs nothing when off.
namespace fw {

class StartTrace {
public:
    // Switches the trace on when `variable` names a file; the first stamp is
    // the process's creation.
    static void Begin(const char* variable);
    static bool On();
    // `what` must outlive the trace (a literal).
    static void Mark(const char* what);
    // Writes the stamps and switches the trace off.
    static void End();
};

}  // namespace fw
