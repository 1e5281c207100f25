/*
 * Holds one process-wide hook and calls it for each stopped exception; nothing happens while none
 * is set.
 */
#include "framework/ExceptionBoundary.h"

namespace fw {

namespace {
ExceptionBoundaryHook g_hook = nullptr;
}  // namespace

void SetExceptionBoundaryHook(ExceptionBoundaryHook hook) { g_hook = hook; }

void ReportStoppedException(const char* where) {
    if (g_hook != nullptr) g_hook(where);
}

}  // namespace fw
