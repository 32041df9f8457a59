/*
 * Binds the screen's buttons to players and orders, and redraws them from the game state whenever
 * the dirty flag is set. OnPostLoad looks up the controls, connects the handlers and registers for
 * game events. Alliance events, game events and selection changes then set m_dirty, and the next
 * Update rebuilds the buttons in one pass. Listed players fill the buttons in slot order, so a
 * slot number is not a player index; a filled button carries its player's index in m_customData,
 * while the request flags are held by player index.
 */
#include "Source/Engine/DiplomacyScreen.h"

#include <cstdio>
#include <string>
#include <strings.h>

#include "Source/Engine/Alliance.h"
#include "Source/Engine/DiplomacyScreenPlayers.h"
#include "Source/Engine/Graphics/TeamColour.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/SharedGraphicFactory.h"
#include "src/Shared/Cross/Localizer/Localizer.h"

namespace UI {

namespace {

constexpr const char* kFallbackEmblem = "DATA:badges/Aldessan.tga";

// Maps 0 to 1 onto 0 to 255 by truncation: 0.5 gives 127.95 and so 127, and 1 gives 255.
uint8_t ColourByte(float channel) { return static_cast<uint8_t>(static_cast<int>(channel * 255.9f)); }

void ShowChild(InterfaceElement* parent, const char* name, bool visible)
{
    if (InterfaceElement* child = parent != nullptr ? parent->FindNamedElement(name) : nullptr)
        child->SetVisible(visible);
}

void SetActionText(TextButton* button, int32_t stringId)
{
    if (button != nullptr)
        button->SetText(Localizer::GetString(stringId).c_str(), false);
}

}  // namespace

bool DiplomacyScreen::IsListed(uint32_t index)
{
    const Player* player = DiplomacyPlayerAt(static_cast<int32_t>(index));
    if (player == nullptr || static_cast<int32_t>(index) == DiplomacyLocalPlayer() || !player->m_playerAlive)
        return false;
    // Only humans (0) and computer players (1) take part in diplomacy.
    if (GameSettings::Started())
        if (const GamePlayerInfo* info = GameSettings::Instance()->GetGPInfoFromPlayerID(index))
            return info->slotType < 2;
    // Reached before the game settings start, or when the player has no slot entry: being alive
    // and not local is then enough.
    return true;
}

void DiplomacyScreen::OnPostLoad()
{
    // Slots 0 to 7 look for elements "player1" to "player8". A missing element, or one of another
    // type, leaves a null pointer, which later code tests before use.
    for (int slot = 0; slot < kMaxPlayers; ++slot) {
        char name[16];
        std::snprintf(name, sizeof name, "player%d", slot + 1);
        m_playerButtons[slot] = dynamic_cast<NewButton*>(FindNamedElement(name));
        if (NewButton* button = m_playerButtons[slot]) {
            button->m_clickSignal.Connect(&DiplomacyScreen::OnPlayerSelect);
            button->SetEnabled(false);
        }
    }
    // Same order as the Action enum and kActionNames, because one index picks both the button and
    // its handler: index 3 pairs "transferShips" with OnTransferShips.
    void (*const handlers[A_Count])(InterfaceElement*) = {
        &OnRequestAlliance, &OnBreakAlliance,   &OnIgnoreAlliance,  &OnTransferShips,
        &OnTransfer500RUs,  &OnTransfer1000RUs, &OnTransfer5000RUs, &OnTransferAllRUs};
    for (int a = 0; a < A_Count; ++a) {
        m_actionButtons[a] = dynamic_cast<TextButton*>(FindNamedElement(kActionNames[a]));
        if (m_actionButtons[a] != nullptr)
            m_actionButtons[a]->m_clickSignal.Connect(handlers[a]);
    }
    int slot = 0;
    bool selectedListed = false;
    for (uint32_t index = 0; index < DiplomacyPlayerCount() && slot < kMaxPlayers; ++index) {
        if (!IsListed(index))
            continue;
        if (NewButton* button = m_playerButtons[slot]) {
            button->SetEnabled(true);
            button->m_customData = index;
            button->m_customData2 = 0;
            SetupPlayerButton(slot, DiplomacyPlayerAt(static_cast<int32_t>(index)));
        }
        selectedListed = selectedListed || static_cast<int32_t>(index) == m_selectedPlayer;
        // Advances for a listed player even when its button is missing; Update counts the same
        // way, so both give a player the same slot.
        ++slot;
    }
    if (!selectedListed)
        m_selectedPlayer = -1;
    // The later call wins, so player 0 is preferred and player 1 is taken when 0 is refused, as
    // when it is the local player. If both are refused, the selection stays as it was.
    SelectPlayer(1);
    SelectPlayer(0);
    if (GameEventSys* events = GameEventSys::Instance())
        if (!events->IsClientRegistered(this))
            events->RegisterClient(this);
}

// Runs again for the listed players on a full refresh, so what it sets is simply overwritten. The
// name comes first and shows even when a missing colour registry ends the method early.
void DiplomacyScreen::SetupPlayerButton(int slot, const Player* player)
{
    NewButton* button = slot >= 0 && slot < kMaxPlayers ? m_playerButtons[slot] : nullptr;
    if (button == nullptr || player == nullptr)
        return;
    if (auto* name = dynamic_cast<NewTextLabel*>(button->FindNamedElement("name"))) {
        name->SetText(player->m_name.c_str(), false);
        name->SetVisible(true);
    }
    const TeamColourRegistry* registry = TeamColourRegistry::Instance();
    if (registry == nullptr)
        return;
    const TeamColour& colours = registry->GetTeamColour(player->m_teamColourHandle);
    if (InterfaceElement* teamColour = button->FindNamedElement("teamcolor")) {
        const vector4& base = colours.getTeamBaseColour();
        teamColour->SetVisible(true);
        teamColour->m_backgroundColor = Color_4b{ColourByte(base.x), ColourByte(base.y), ColourByte(base.z), 255};
    }
    if (InterfaceElement* stripe = button->FindNamedElement("teamstripe"); stripe != nullptr && stripe->m_backgroundGraphic) {
        const vector4& c = colours.getTeamStripeColour();
        stripe->m_backgroundGraphic = SharedGraphicFactory::Create(stripe->m_backgroundGraphic);
        if (stripe->m_backgroundGraphic)
            stripe->m_backgroundGraphic->SetColor(Color_4b{ColourByte(c.x), ColourByte(c.y), ColourByte(c.z), 255});
    }
    if (InterfaceElement* emblem = button->FindNamedElement("emblem"); emblem != nullptr && emblem->m_backgroundGraphic) {
        emblem->m_backgroundGraphic = SharedGraphicFactory::Create(emblem->m_backgroundGraphic);
        if (Graphic* graphic = emblem->m_backgroundGraphic.get()) {
            // The fallback emblem is loaded when the badge name is empty or its texture fails to
            // load.
            const std::string& badge = colours.getBadgeTextureName();
            if (badge.empty() || !graphic->TryLoad(badge.c_str()))
                graphic->TryLoad(kFallbackEmblem);
        }
    }
}

void DiplomacyScreen::Update(unsigned int ms)
{
    // Events are read before the dirty test, so a request that has arrived is shown in this same
    // call.
    if (Alliance* alliance = Alliance::instance(); alliance != nullptr && alliance->hasAllianceEvent()) {
        HandleAllianceEvents();
        m_dirty = true;
    }
    if (!m_dirty) {
        NewUIScreen::Update(ms);
        return;
    }
    const Alliance* alliance = Alliance::instance();
    bool allied = false, alive = false, requested = false, ignored = false;
    bool selectedListed = false;
    int slot = 0;
    for (uint32_t index = 0; index < DiplomacyPlayerCount() && slot < kMaxPlayers; ++index) {
        if (!IsListed(index))
            continue;
        const bool isAllied = Alliance::isAllied(static_cast<int32_t>(index));
        const bool isIgnored = alliance != nullptr && alliance->isPlayerIgnored(index);
        // An alliance or an ignored player settles a waiting request, so its flag is dropped
        // before it is read below. The bound is needed because index can reach 8 while slot is
        // still 7: the local player takes an index but no slot.
        if (index < static_cast<uint32_t>(kMaxPlayers) && (isAllied || isIgnored))
            m_requested[index] = false;
        const bool hasRequest = index < static_cast<uint32_t>(kMaxPlayers) && m_requested[index];
        const bool selected = static_cast<int32_t>(index) == m_selectedPlayer;
        if (selected) {
            selectedListed = true;
            allied = isAllied;
            alive = DiplomacyPlayerAt(static_cast<int32_t>(index))->m_playerAlive;
            requested = hasRequest;
            ignored = isIgnored;
        }
        if (NewButton* button = m_playerButtons[slot]) {
            button->SetEnabled(true);
            button->m_customData = index;
            button->m_customData2 = 0;
            SetupPlayerButton(slot, DiplomacyPlayerAt(static_cast<int32_t>(index)));
            ShowChild(button, "iconallies", isAllied);
            button->SetPressed(selected);
            if (hasRequest) {
                // The timer restarts only when a flash begins; resetting it on each refresh would
                // disturb one that is running.
                if (button->m_flashCount == 0)
                    button->m_flashTimer = 0;
                button->m_flashCount = -1;
            } else if (button->m_flashCount != 0) {
                button->StopFlash();
            }
            ShowChild(button, "iconrequest", hasRequest);
        }
        ++slot;
    }
    if (!selectedListed)
        m_selectedPlayer = -1;
    // A dead local player gets no actions: with alive false, the enabling block below is skipped
    // whole.
    const Player* local = DiplomacyPlayerAt(DiplomacyLocalPlayer());
    if (local == nullptr || !local->m_playerAlive)
        allied = alive = requested = ignored = false;
    std::string lockTeams = "no";
    if (GameSettings::Started())
        lockTeams = GameSettings::Instance()->getSetting("lockteams", "no");
    // Only "yes", in any letter case, locks the teams; other values and a missing setting leave
    // them open.
    const bool locked = strcasecmp(lockTeams.c_str(), "yes") == 0;
    if (m_selectedPlayer >= 0 && static_cast<uint32_t>(m_selectedPlayer) >= DiplomacyPlayerCount())
        m_selectedPlayer = -1;
    for (; slot < kMaxPlayers; ++slot) {
        NewButton* button = m_playerButtons[slot];
        if (button == nullptr)
            continue;
        button->SetEnabled(false);
        // All bits set marks an unused button; OnPlayerSelect ignores a click that carries it.
        button->m_customData = static_cast<uint64_t>(-1);
        button->m_customData2 = static_cast<uint32_t>(-1);
        button->SetPressed(false);
        for (const char* child : {"iconallies", "iconrequest", "teamcolor", "name"})
            ShowChild(button, child, false);
    }
    // Captions are reset first, since the request case below replaces two of them and they would
    // otherwise stay for the next player selected.
    SetActionText(m_actionButtons[A_RequestAlliance], 2901);
    SetActionText(m_actionButtons[A_BreakAlliance], 2902);
    SetActionText(m_actionButtons[A_IgnoreAlliance], ignored ? 2904 : 2903);
    for (TextButton* button : m_actionButtons)
        if (button != nullptr)
            button->SetEnabled(false);
    const auto enable = [&](Action action) {
        if (m_actionButtons[action] != nullptr)
            m_actionButtons[action]->SetEnabled(true);
    };
    if (m_selectedPlayer >= 0 && alive) {
        if (allied) {
            if (!locked)
                enable(A_BreakAlliance);
            // Gifts need an alliance but do not depend on the team lock.
            for (Action a : {A_TransferShips, A_Donate500, A_Donate1000, A_Donate5000, A_DonateAll})
                enable(a);
        } else if (!locked) {
            // With a request waiting, the request button accepts it and the break button declines
            // it, under other captions.
            if (requested) {
                SetActionText(m_actionButtons[A_RequestAlliance], 2911);
                SetActionText(m_actionButtons[A_BreakAlliance], 2912);
                enable(A_BreakAlliance);
            }
            // For an ignored player only the ignore button is enabled, so ignoring has to be
            // switched off before asking for an alliance.
            if (!ignored)
                enable(A_RequestAlliance);
            enable(A_IgnoreAlliance);
        }
    }
    m_dirty = false;
    NewUIScreen::Update(ms);
}

}  // namespace UI
