/*
 * Fills the colour setup dialog's texts with identifiers from the program's string table: the
 * captions and demo labels in the order the dialog takes them, the two buttons, the text shown
 * while the dialog works, and one name per preset scheme.
 */
#include "pages/ColorSetupTexts.h"

#include "resources/resource.h"

ColorSetupTexts ProgramColorSetupTexts() {
    ColorSetupTexts texts;
    texts.captions = {IDS_COLOR_SETTINGS,  IDS_COLOR_PRESETS,   IDS_COLOR_BACKGROUND, IDS_COLOR_TEXT,
                      IDS_COLOR_STATIC_CONTROLS, IDS_COLOR_METER_HIGH, IDS_COLOR_METER_LOW, IDS_REFLECTIONS_OFF,
                      IDS_DEMO_CONTROLS,   IDS_DEMO_BUTTON,     IDS_DEMO_CHECKBOX,    IDS_DEMO_STATIC,
                      IDS_DEMO_SLIDER};
    texts.ok = IDS_OK;
    texts.cancel = IDS_CANCEL;
    texts.working = IDS_COLOR_WORKING;
    texts.presets = {IDS_SCHEME_DEFAULT, IDS_SCHEME_RANDOM,      IDS_SCHEME_WINDOWS, IDS_SCHEME_GREEN,
                     IDS_SCHEME_GREY_1,  IDS_SCHEME_BLACK_WHITE, IDS_SCHEME_GREY_2,  IDS_SCHEME_HOT_METAL};
    return texts;
}
