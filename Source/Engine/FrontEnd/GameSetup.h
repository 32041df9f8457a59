// The game setup screen, "GameSetup": a game against computer players on the front end's default
// level, started with its start button "m_btnStart". Game thread only.
#pragma once

#include "Source/UserInterface/NewUIScreen.h"

namespace UI {

// stand-in: qv_lobby
class GameSetup : public NewUIScreen {
public:
    explicit GameSetup(const char* name) : NewUIScreen(name) {}

    void OnPostLoad() override;
    // Fresh game settings under the default rules on the default level (the catalogue's first),
    // slot 0 the local human and every other slot a computer player, races from the level, as a
    // level started from the command line. False when there are no rules or no level.
    bool InitializeSkirmish();
    // Requests the game start from the application.
    static void OnStartClicked(InterfaceElement* element);
};

}  // namespace UI
