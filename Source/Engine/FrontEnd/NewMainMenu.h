// The front end's main menu, the screen "NewMainMenu" (type "MainMenu"): its campaign, tutorial,
// extra and player-versus-computer buttons, the multiplayer button enabled once the main loop
// runs, the version line, and the cancel key that asks whether to quit. Everything else on the
// screen comes from its file. Game thread only.
#pragma once

#include "Source/UserInterface/NewUIScreen.h"

namespace UI {

class NewMainMenu : public NewUIScreen {
public:
    explicit NewMainMenu(const char* name) : NewUIScreen(name) {}

    // Enables or disables "btnMultiplayer" of the loaded screen "NewMainMenu"; nothing (and no
    // warning) without that screen.
    static void EnableMultiplayerButton(bool enable);

    void OnPostLoad() override;
    // Accept does nothing here; cancel asks "ExitMsg" in the yes/no dialog.
    void OnUINavAccept() override {}
    void OnUINavCancel() override;

    static void OnCampaignClicked(InterfaceElement* element);
    static void OnTutorialClicked(InterfaceElement* element);
    static void OnExtraClicked(InterfaceElement* element);
    static void OnPlayerVsCPUClicked(InterfaceElement* element);
    static void OnExitYes(InterfaceElement* element);
    static void OnExitNo(InterfaceElement* element);
};

}  // namespace UI
