#pragma once
// Counts of the process's GDI objects and of this thread's windows, for tests
// that check that nothing leaks.
//
// GetGuiResources is a stub in Wine 8 (it always answers 0), so where it gives
// nothing the GDI count comes from the process's GDI handle table, which
// Windows and Wine both publish in the PEB (GdiSharedHandleTable): every used
// entry has a non-zero type. Windows are counted by enumerating them.
#include <windows.h>

namespace fwtest {

int GdiObjectCount();
// Top-level windows of this thread and all their descendants.
int ThreadWindowCount();

}  // namespace fwtest
