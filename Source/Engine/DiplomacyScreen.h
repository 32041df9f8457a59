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
public:
    static constexpr int kMaxPlayers = 8;
    // The action buttons, in this order.
    enum Action {
        A_RequestAlliance = 0,
        A_BreakAlliance,
        A_IgnoreAlliance,
        A_TransferShips,
        A_Donate500,
        A_Donate1000,
        A_Donate5000,
        A_DonateAll,
        A_Count
    };
    static const char* const kActionNames[A_Count];

    explicit DiplomacyScreen(const char* name);
    ~DiplomacyScreen() override;
    void Update(unsigned int ms) override;
    void OnActivate(bool active) override;
    void OnPostLoad() override;
    void OnEvent(const GameEventSys::Event& event) override;

    void HandleAllianceEvents();
    void SelectPlayer(int32_t index);
    void SetupPlayerButton(int slot, const Player* player);
    // Whether any alliance request waits for an answer.
    bool IsAllianceRequested() const;

    // Button handlers: each acts on the loaded "DiplomacyScreen" and does nothing without a
    // selected player.
    static void OnPlayerSelect(InterfaceElement* button);
    static void OnRequestAlliance(InterfaceElement*);
    static void OnBreakAlliance(InterfaceElement*);
    static void OnIgnoreAlliance(InterfaceElement*);
    static void OnTransferShips(InterfaceElement*);
    static void OnTransfer500RUs(InterfaceElement*);
    static void OnTransfer1000RUs(InterfaceElement*);
    static void OnTransfer5000RUs(InterfaceElement*);
    static void OnTransferAllRUs(InterfaceElement*);

    // Whether the player of that index is listed: it exists, is not the local player, is alive and
    // its game slot (when it has one) is a human's or a computer's.
    static bool IsListed(uint32_t index);

    static DiplomacyScreen* ms_screen;

    NewButton* m_playerButtons[kMaxPlayers] = {};
    TextButton* m_actionButtons[A_Count] = {};
    bool m_dirty = true;
    int32_t m_selectedPlayer = -1;
    bool m_requested[kMaxPlayers] = {};

private:
    static DiplomacyScreen* Loaded();
    static void Transfer(int32_t amount);
};

}  // namespace UI
