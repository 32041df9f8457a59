// The facade of the in-game controls. Stand-in of what the simulation's services read; the
// in-game interface issue completes it.
#pragma once

#include "Source/Engine/SaveGameData.h"

class Player;
class SensorsManager;

// Registers the interface's tweakable globals in the current script state. Stand-in: reported.
void muiRegisterTweaks();

class MainUI {
public:
    static MainUI* i();
    void attachCurrentPlayer(Player* player) { m_player = player; }
    // The local player's hotkey groups of a loaded game.
    void restoreLocalPlayerHotkeys();
    // Empties the interface selection.
    void clearSelected();
    Player* getCurrentPlayer() const { return m_player; }
    bool isSensorsManagerEnabled() const;

private:
    Player* m_player = nullptr;
};

// The first "Campaign" entry of the game start-up list: the interface's part of a save.
bool muiSavePrepare(SaveGameData* data, SaveType type);
bool muiRestorePrepare(SaveGameData* data);
