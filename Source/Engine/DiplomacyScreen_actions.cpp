// The diplomacy screen's members both editions share: making and ending it, the selection, the
// alliance-event queue's reading, the game-event entry (a player killed or an alliance changed marks
// the screen dirty and, while hidden, updates it at once), the activation and the button handlers,
// each sending the local player's order to the selected player.
#include "Source/Engine/DiplomacyScreen.h"

#include "Source/Engine/Alliance.h"
#include "Source/Engine/DiplomacyScreenPlayers.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/NewTaskbar.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SquadronList.h"
#include "Source/UserInterface/NewUIScreenManager.h"

namespace UI {

DiplomacyScreen* DiplomacyScreen::ms_screen = nullptr;

// Element names in the layout, indexed by Action; OnPostLoad looks the buttons up by them.
const char* const DiplomacyScreen::kActionNames[A_Count] = {"requestAlliance", "breakAlliance", "ignoreAlliance",
                                                              "transferShips",   "donate500",     "donate1000",
                                                              "donate5000",      "donateAll"};

DiplomacyScreen::DiplomacyScreen(const char* name) : NewUIScreen(name) { ms_screen = this; }

DiplomacyScreen::~DiplomacyScreen()
{
    if (GameEventSys* events = GameEventSys::Instance())
        if (events->IsClientRegistered(this))
            events->UnregisterClient(this);
    // Only the current screen clears the pointer: if a newer screen has already taken it over,
    // destroying the older one leaves it alone.
    if (ms_screen == this)
        ms_screen = nullptr;
}

// A refused index leaves the earlier selection in place. The slot type is not tested here as it is
// in IsListed; the next dirty Update drops a selection that is not listed.
void DiplomacyScreen::SelectPlayer(int32_t index)
{
    if (index < 0 || static_cast<uint32_t>(index) >= DiplomacyPlayerCount())
        return;
    const Player* player = DiplomacyPlayerAt(index);
    if (player == nullptr || index == DiplomacyLocalPlayer() || !player->m_playerAlive)
        return;
    if (index != m_selectedPlayer) {
        m_selectedPlayer = index;
        m_dirty = true;
    }
}

bool DiplomacyScreen::IsAllianceRequested() const
{
    for (bool requested : m_requested)
        if (requested)
            return true;
    return false;
}

// Empties the queue into the request flags. It does not set m_dirty; Update does so after the
// call.
void DiplomacyScreen::HandleAllianceEvents()
{
    Alliance* alliance = Alliance::instance();
    AllianceEvent event{};
    while (alliance != nullptr && alliance->popAllianceEvent(&event)) {
        // The flag belongs to the other side: with local player 2, actor 5 and target 2 give 5,
        // and so do actor 2 and target 5.
        const uint32_t other = static_cast<int32_t>(event.target) == DiplomacyLocalPlayer() ? event.actor : event.target;
        if (other >= static_cast<uint32_t>(kMaxPlayers))
            continue;
        // Kind 0 raises the flag and kinds 1, 3 and 4 lower it; any other kind leaves it as it is.
        if (event.kind == 0)
            m_requested[other] = true;
        else if (event.kind == 1 || event.kind == 3 || event.kind == 4)
            m_requested[other] = false;
    }
}

void DiplomacyScreen::OnEvent(const GameEventSys::Event& event)
{
    if (event.m_kind != GameEventKind::PlayerKilled && event.m_kind != GameEventKind::PlayerAlliance)
        return;
    m_dirty = true;
    // Kept current while hidden, so the request flags and the taskbar's button are.
    if (!IsActive())
        Update(0);
}

void DiplomacyScreen::OnActivate(bool active)
{
    if (NewTaskbar* taskbar = NewTaskbar::ms_taskbar)
        taskbar->SetMenuButtonPressed(NewTaskbar::TB_Diplomacy, active);
    if (!active)
        return;
    // Tries the waiting request with the lowest player index and looks no further.
    for (int index = 0; index < kMaxPlayers; ++index) {
        if (m_requested[index]) {
            SelectPlayer(index);
            break;
        }
    }
    if (NewUIScreenManager* manager = NewUIScreenManager::i())
        manager->DeactivateScreen("ObjectivesList");
}

// Null without a selection as well as without a screen, so the handlers need one test before they
// use m_selectedPlayer as an index.
DiplomacyScreen* DiplomacyScreen::Loaded()
{
    NewUIScreenManager* manager = NewUIScreenManager::i();
    auto* screen = manager != nullptr ? dynamic_cast<DiplomacyScreen*>(manager->FindScreen("DiplomacyScreen", false)) : nullptr;
    return screen != nullptr && screen->m_selectedPlayer >= 0 ? screen : nullptr;
}

void DiplomacyScreen::OnPlayerSelect(InterfaceElement* button)
{
    // Loaded() will not do here: it returns null while nothing is selected, and this click may be
    // the one that makes the first selection.
    NewUIScreenManager* manager = NewUIScreenManager::i();
    auto* screen = manager != nullptr ? dynamic_cast<DiplomacyScreen*>(manager->FindScreen("DiplomacyScreen", false)) : nullptr;
    if (screen != nullptr && button != nullptr && button->m_customData != static_cast<uint64_t>(-1))
        screen->SelectPlayer(static_cast<int32_t>(button->m_customData));
}

void DiplomacyScreen::OnRequestAlliance(InterfaceElement*)
{
    // Also the way to accept a waiting request. The flag is not cleared here; Update drops it once
    // the two are allied.
    if (DiplomacyScreen* screen = Loaded())
        sendAlliance(AOA_Form, static_cast<uint32_t>(DiplomacyLocalPlayer()), static_cast<uint32_t>(screen->m_selectedPlayer));
}

void DiplomacyScreen::OnBreakAlliance(InterfaceElement*)
{
    DiplomacyScreen* screen = Loaded();
    if (screen == nullptr)
        return;
    // The same button declines a request, so the waiting flag goes before the order is sent. The
    // bound is needed because a player index can lie beyond the flag array.
    if (screen->m_selectedPlayer < kMaxPlayers)
        screen->m_requested[screen->m_selectedPlayer] = false;
    sendAlliance(AOA_Break, static_cast<uint32_t>(DiplomacyLocalPlayer()), static_cast<uint32_t>(screen->m_selectedPlayer));
}

void DiplomacyScreen::OnIgnoreAlliance(InterfaceElement*)
{
    DiplomacyScreen* screen = Loaded();
    Alliance* alliance = Alliance::instance();
    if (screen == nullptr || alliance == nullptr)
        return;
    const auto player = static_cast<uint32_t>(screen->m_selectedPlayer);
    const bool ignore = !alliance->isPlayerIgnored(player);
    alliance->ignorePlayer(player, ignore);
    // Ignoring is switched directly on the alliance object rather than by an order, so the handler
    // marks the screen dirty itself.
    screen->m_dirty = true;
    // Starting to ignore also breaks an alliance or declines a request; stopping sends nothing.
    if (ignore)
        sendAlliance(AOA_Break, static_cast<uint32_t>(DiplomacyLocalPlayer()), player);
}

void DiplomacyScreen::OnTransferShips(InterfaceElement*)
{
    DiplomacyScreen* screen = Loaded();
    Alliance* alliance = Alliance::instance();
    if (screen == nullptr || alliance == nullptr || !MainUI::isCreated())
        return;
    // The selection is converted first, since the transfer takes a squadron list.
    SquadronList squadrons;
    squadrons.convert(MainUI::i()->selector().getSelected());
    alliance->transferSquadrons(static_cast<uint32_t>(screen->m_selectedPlayer), &squadrons);
}

void DiplomacyScreen::Transfer(int32_t amount)
{
    DiplomacyScreen* screen = Loaded();
    Alliance* alliance = Alliance::instance();
    if (screen != nullptr && alliance != nullptr)
        alliance->transferRUs(static_cast<uint32_t>(screen->m_selectedPlayer), amount);
}

void DiplomacyScreen::OnTransfer500RUs(InterfaceElement*) { Transfer(500); }
void DiplomacyScreen::OnTransfer1000RUs(InterfaceElement*) { Transfer(1000); }
void DiplomacyScreen::OnTransfer5000RUs(InterfaceElement*) { Transfer(5000); }

void DiplomacyScreen::OnTransferAllRUs(InterfaceElement*)
{
    // The amount is read at the click: 3200 units in store make this Transfer(3200).
    const Player* local = DiplomacyPlayerAt(DiplomacyLocalPlayer());
    if (local != nullptr)
        Transfer(local->getNumResourceUnits());
}

}  // namespace UI
