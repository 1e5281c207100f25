#pragma once
// Resource ids of the skinned controls' tests.
#define IDB_STENCIL_SQUARE 7101
#define IDB_STENCIL_TOP 7102
#define IDB_KEYED_SQUARE 7103
#define IDB_MISSING 7199
