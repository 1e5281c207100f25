#pragma once
// The colour setup dialog's texts in the program's string table: every place
// that opens the dialog hands these in, so that it speaks the user's language.
#include "skin/ColorSetupDialog.h"

ColorSetupTexts ProgramColorSetupTexts();
