// This program's in-game diplomacy screen: the other players of a multiplayer game (at most five)
// as buttons, one of them the selected player to whom the actions apply: ask for, accept, decline
// and break alliances, ignore a player's requests, give an ally resource units or the selected
// ships. Keeps a byte per player index for alliance requests that wait for an answer (the taskbar
// flashes its diplomacy button while one does). Every action leaves as an order of the local
// player; the screen only reads the players, the game settings' slots, the alliance state and the
// alliance-event queue. Outside a multiplayer game every update closes it. Made by the menu factory
// for the class "DiplomacyScreen"; other code reaches the one screen through ms_screen. Game thread
// only.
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
    // The players of a game (the request flags read by the activation and the taskbar), the
    // player buttons (every other player) and the request bytes (one per player index).
    static constexpr int kMaxPlayers = 6;
    static constexpr int kPlayerButtons = 5;
    static constexpr int kRequestFlags = 8;

    // Whether the player of that index is listed: it exists, is not the local player and its game
    // slot is a human's or a computer's. Alive or not: a dead listed player keeps its button, free.
    static bool IsListed(uint32_t index);

    NewButton* m_playerButtons[kPlayerButtons] = {};
    TextButton* m_actionButtons[A_Count] = {};
    bool m_dirty = true;
    int32_t m_selectedPlayer = -1;
    bool m_requested[kRequestFlags] = {};
};

}  // namespace UI
