#include <windows.h>

#include "app/PanelApp.h"
#include "sim/SimCard.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // The simulated card only when BRAVA_SIMULATED_CARD names an edition;
    // otherwise the system's mixer and the card's real driver.
    if (sim::EditionFromEnvironment() != sim::Edition::None) sim::InstallFromEnvironment();
    // The main sheet is plugged in here once it exists; until then start-up
    // ends after the single-instance test.
    CPanelApp app(nullptr);
    app.SetInstance(instance);
    return app.Run();
}
