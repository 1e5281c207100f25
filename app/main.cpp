#include <windows.h>

#include <memory>

#include "app/PanelApp.h"
#include "app/QVP4Sheet.h"
#include "sim/SimCard.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // The simulated card only when BRAVA_SIMULATED_CARD names an edition;
    // otherwise the system's mixer and the card's real driver.
    if (sim::EditionFromEnvironment() != sim::Edition::None) sim::InstallFromEnvironment();
    CPanelApp app([](const std::string& caption, CCardMixer& mixer) -> std::unique_ptr<IPanelSheet> {
        return std::make_unique<CQVP4Sheet>(caption, mixer);
    });
    app.SetInstance(instance);
    return app.Run();
}
