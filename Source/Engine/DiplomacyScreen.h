// The in-game diplomacy screen: the other players (at most eight) as buttons, one of them the
// selected player to whom the actions apply: ask for, accept, decline and break alliances, ignore a
// player's requests, give an ally resource units or the selected ships. Keeps a flag per player for
// alliance requests that wait for an answer (the taskbar flashes its diplomacy button while one
// does). Every action leaves as an order of the local player; the screen only reads the players,
// the alliance state and the alliance-event queue. Made by the menu factory for the class
// "DiplomacyScreen"; other code reaches the one screen through ms_screen. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/GameEventSys.h"
#include "Source/UserInterface/NewUIScreen.h"

class Player;

namespace UI {

class NewButton;
class TextButton;

class DiplomacyScreen : public NewUIScreen, public GameEventSys::Listener {
#include "Source/Engine/DiplomacyScreenCommon.h"
    static constexpr int kMaxPlayers = 8;

    void SetupPlayerButton(int slot, const Player* player);

    // Whether the player of that index is listed: it exists, is not the local player, is alive and
    // its game slot (when it has one) is a human's or a computer's.
    static bool IsListed(uint32_t index);

    NewButton* m_playerButtons[kMaxPlayers] = {};
    TextButton* m_actionButtons[A_Count] = {};
    bool m_dirty = true;
    int32_t m_selectedPlayer = -1;
    bool m_requested[kMaxPlayers] = {};
};

}  // namespace UI
