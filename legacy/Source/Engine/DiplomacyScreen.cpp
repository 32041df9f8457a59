// This program's diplomacy screen: the player buttons filled after loading and the update
// (DiplomacyScreen.h); the members both editions share are in DiplomacyScreen_actions.cpp.
#include "Source/Engine/DiplomacyScreen.h"

#include <cstdio>
#include <string>
#include <strings.h>

#include "Source/Engine/Alliance.h"
#include "Source/Engine/DiplomacyScreenPlayers.h"
#include "Source/Engine/Graphics/TeamColour.h"
#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/SharedGraphicFactory.h"
#include "src/Shared/Cross/Localizer/Localizer.h"

namespace UI {

namespace {

constexpr const char* kDiplomacyFallbackBadge = "DATA:badges/Aldessan.tga";

// A colour component (0 to 1) as a byte, as the team colours are shown.
uint8_t DiplomacyColourByte(float channel) { return static_cast<uint8_t>(static_cast<int>(channel * 255.9f)); }

// A null parent or a child the layout lacks is passed over.
void DiplomacyShowChild(InterfaceElement* parent, const char* name, bool visible)
{
    if (InterfaceElement* child = parent != nullptr ? parent->FindNamedElement(name) : nullptr)
        child->SetVisible(visible);
}

// The button itself must not be null; only a missing or differently typed label is tolerated.
void DiplomacySetName(InterfaceElement* button, const wchar_t* text)
{
    if (auto* name = dynamic_cast<NewTextLabel*>(button->FindNamedElement("name")))
        name->SetText(text, true);
}

void DiplomacySetText(TextButton* button, int32_t stringId)
{
    if (button != nullptr)
        button->SetText(Localizer::GetString(stringId).c_str(), true);
}

// The player's name, team colour, stripe and badge on its button.
void DiplomacyFillButton(NewButton* button, const Player* player, uint32_t index)
{
    DiplomacySetName(button, player->m_name.c_str());
    button->SetEnabled(true);
    // The button carries its player's index here; -1, written elsewhere in this file, marks a
    // button without a player.
    button->m_customData = index;
    const TeamColourRegistry* registry = TeamColourRegistry::Instance();
    // Without the registry the button still works, with its name but no team colours or badge.
    if (registry == nullptr)
        return;
    const TeamColour& colours = registry->GetTeamColour(player->m_teamColourHandle);
    if (InterfaceElement* teamColour = button->FindNamedElement("teamcolor")) {
        const vector4& base = colours.getTeamBaseColour();
        teamColour->SetVisible(true);
        // The scale of 255.9 with truncation turns 1.0 into 255 and 0.5 into 127. The alpha is
        // always opaque.
        teamColour->m_backgroundColor = Color_4b{DiplomacyColourByte(base.x), DiplomacyColourByte(base.y),
                                                 DiplomacyColourByte(base.z), 255};
    }
    if (InterfaceElement* stripe = button->FindNamedElement("teamstripe"); stripe != nullptr && stripe->m_backgroundGraphic) {
        const vector4& c = colours.getTeamStripeColour();
        // The graphic the factory returns replaces the element's own before it is coloured, and it
        // may be null.
        stripe->m_backgroundGraphic = SharedGraphicFactory::Instance()->Create(stripe->m_backgroundGraphic);
        if (stripe->m_backgroundGraphic)
            stripe->m_backgroundGraphic->SetColor(
                Color_4b{DiplomacyColourByte(c.x), DiplomacyColourByte(c.y), DiplomacyColourByte(c.z), 255});
    }
    if (InterfaceElement* emblem = button->FindNamedElement("emblem"); emblem != nullptr && emblem->m_backgroundGraphic) {
        emblem->m_backgroundGraphic = SharedGraphicFactory::Instance()->Create(emblem->m_backgroundGraphic);
        if (Graphic* graphic = emblem->m_backgroundGraphic.get()) {
            // An empty name and a badge that fails to load both lead to the fallback badge; if
            // that fails too, nothing more is tried.
            const std::string& badge = colours.getBadgeTextureName();
            if (badge.empty() || !graphic->TryLoad(badge.c_str()))
                graphic->TryLoad(kDiplomacyFallbackBadge);
        }
    }
}

// Settings that have not started count as not multiplayer, so Update then closes the screen.
bool DiplomacyMultiplayer()
{
    const GameSettings* settings = GameSettings::Started() ? GameSettings::Instance() : nullptr;
    return settings != nullptr && settings->getGameRubric() == GameSettings::GR_MULTIPLAYER;
}

}  // namespace

// Decides which players take up a button. OnPostLoad and Update both count slots by this test, so
// they agree on which button belongs to whom. It says nothing about being alive, which both test
// separately.
bool DiplomacyScreen::IsListed(uint32_t index)
{
    const Player* player = DiplomacyPlayerAt(static_cast<int32_t>(index));
    if (player == nullptr || static_cast<int32_t>(index) == DiplomacyLocalPlayer())
        return false;
    // Only humans (0) and computer players (1) take part in diplomacy; a player beyond the
    // settings' six slots has none.
    if (GameSettings::Started())
        return index < GameSettings::kSavedSlots && GameSettings::Instance()->getPlayerType(index) < 2;
    // Without settings there are no player types to ask about, so every player but the local one
    // is listed.
    return true;
}

void DiplomacyScreen::OnPostLoad()
{
    // Slot 0 is the element "player1". Buttons start disabled and are enabled when filled; one
    // missing from the layout stays null, but its slot is still counted.
    for (int slot = 0; slot < kPlayerButtons; ++slot) {
        char name[16];
        std::snprintf(name, sizeof name, "player%d", slot + 1);
        m_playerButtons[slot] = dynamic_cast<NewButton*>(FindNamedElement(name));
        if (NewButton* button = m_playerButtons[slot]) {
            button->m_buttonClickedCallbacks.push_back(&DiplomacyScreen::OnPlayerSelect);
            button->SetEnabled(false);
        }
    }
    // Paired by position with kActionNames and the Action values, so all three must keep the same
    // order or a button runs another's action.
    void (*const handlers[A_Count])(InterfaceElement*) = {
        &OnRequestAlliance, &OnBreakAlliance,   &OnIgnoreAlliance,  &OnTransferShips,
        &OnTransfer500RUs,  &OnTransfer1000RUs, &OnTransfer5000RUs, &OnTransferAllRUs};
    for (int a = 0; a < A_Count; ++a) {
        m_actionButtons[a] = dynamic_cast<TextButton*>(FindNamedElement(kActionNames[a]));
        if (m_actionButtons[a] != nullptr)
            m_actionButtons[a]->m_buttonClickedCallbacks.push_back(handlers[a]);
    }
    // A listed player that is not alive keeps its slot, free, as every update counts it: the
    // buttons then show the same players after loading as after each update.
    int slot = 0;
    bool selectedShown = false;
    // Players beyond the last button are not shown.
    for (uint32_t index = 0; index < DiplomacyPlayerCount() && slot < kPlayerButtons; ++index) {
        if (!IsListed(index))
            continue;
        const Player* player = DiplomacyPlayerAt(static_cast<int32_t>(index));
        if (player->m_playerAlive) {
            if (NewButton* button = m_playerButtons[slot])
                DiplomacyFillButton(button, player, index);
            // The earlier selection survives only if its player is alive and has a slot.
            selectedShown = selectedShown || static_cast<int32_t>(index) == m_selectedPlayer;
        } else if (NewButton* button = m_playerButtons[slot]) {
            button->m_customData = static_cast<uint64_t>(-1);
        }
        ++slot;
    }
    if (!selectedShown)
        m_selectedPlayer = -1;
    SelectPlayer(1);
    SelectPlayer(0);
    if (GameEventSys* events = GameEventSys::Instance())
        if (!events->IsClientRegistered(this))
            events->RegisterClient(this);
}

// Rebuilds the buttons only after an alliance event or when m_dirty is set; otherwise only the
// base class's update runs. A rebuild goes through the players first, noting the selected one's
// standing, then blanks unused buttons and finally sets the action buttons from that standing.
void DiplomacyScreen::Update(unsigned int ms)
{
    // Alliances are a multiplayer game's: in any other game the screen closes (the update goes on).
    if (!DiplomacyMultiplayer())
        if (NewUIScreenManager* screens = NewUIScreenManager::i())
            screens->DeactivateScreen(this);
    if (Alliance* alliance = Alliance::instance(); alliance != nullptr && alliance->hasAllianceEvent()) {
        HandleAllianceEvents();
        m_dirty = true;
    } else if (!m_dirty) {
        NewUIScreen::Update(ms);
        return;
    }
    const Alliance* alliance = Alliance::instance();
    bool allied = false, alive = false, requested = false, ignored = false;
    // Marks the slots with a living player; the others are blanked after the loop.
    bool used[kPlayerButtons] = {};
    int slot = 0;
    for (uint32_t index = 0; index < DiplomacyPlayerCount() && slot < kPlayerButtons; ++index) {
        const auto j = static_cast<int32_t>(index);
        if (!IsListed(index)) {
            if (j == m_selectedPlayer)
                m_selectedPlayer = -1;
            continue;
        }
        const Player* player = DiplomacyPlayerAt(j);
        NewButton* button = m_playerButtons[slot];
        if (player->m_playerAlive) {
            used[slot] = true;
            const bool isAllied = Alliance::isAllied(j);
            const bool isIgnored = alliance != nullptr && alliance->isPlayerIgnored(index);
            // Request flags exist only for the first kRequestFlags players; a later one simply
            // never shows a request.
            const bool hasFlag = index < static_cast<uint32_t>(kRequestFlags);
            // An alliance or an ignore settles a pending request. Both tests must come before
            // hasRequest is read, or the icon would flash once more for a settled one.
            if (isAllied && hasFlag)
                m_requested[index] = false;
            if (isIgnored && hasFlag)
                m_requested[index] = false;
            const bool hasRequest = hasFlag && m_requested[index];
            if (button != nullptr) {
                DiplomacyShowChild(button, "iconallies", isAllied);
                button->SetPressed(j == m_selectedPlayer);
                if (hasRequest) {
                    // The timer is reset only when no flash is running. The count of -1 set below
                    // is not 0, so later rebuilds leave the running flash in step.
                    if (button->m_flashCount == 0)
                        button->m_flashTimer = 0;
                    button->m_flashCount = -1;
                } else {
                    button->StopFlash();
                }
                DiplomacyShowChild(button, "iconrequest", hasRequest);
            }
            if (j == m_selectedPlayer) {
                allied = isAllied;
                alive = true;
                requested = hasRequest;
                ignored = isIgnored;
            }
        }
        // A dead player is counted as well: if the second of three listed players dies, the third
        // stays on the third button and the second goes blank.
        ++slot;
    }
    const Player* local = DiplomacyPlayerAt(DiplomacyLocalPlayer());
    // With no living local player everything is cleared, which leaves all the action buttons
    // disabled below.
    if (local == nullptr || !local->m_playerAlive)
        allied = alive = requested = ignored = false;
    // The rules' choice "lockteams" (or the text set under that name), "no" when neither is.
    const std::string* lockTeams = GameSettings::Started() ? GameSettings::Instance()->getGameSetting("lockteams") : nullptr;
    // Compared without regard to case, so "YES" locks too; a missing setting means unlocked.
    const bool locked = lockTeams != nullptr && strcasecmp(lockTeams->c_str(), "yes") == 0;
    // The loop above only drops a selection it comes across, so an index past the last player is
    // caught here.
    if (m_selectedPlayer >= 0 && static_cast<uint32_t>(m_selectedPlayer) >= DiplomacyPlayerCount())
        m_selectedPlayer = -1;
    for (int k = 0; k < kPlayerButtons; ++k) {
        NewButton* button = m_playerButtons[k];
        if (used[k] || button == nullptr)
            continue;
        button->SetEnabled(false);
        button->m_customData = static_cast<uint64_t>(-1);
        button->SetPressed(false);
        for (const char* child : {"iconallies", "iconrequest", "teamcolor"})
            DiplomacyShowChild(button, child, false);
        DiplomacySetName(button, L"");
    }
    // The plain texts are put back on each rebuild, because an earlier one may have left the texts
    // for a pending request on the first two buttons.
    DiplomacySetText(m_actionButtons[A_RequestAlliance], 2901);
    DiplomacySetText(m_actionButtons[A_BreakAlliance], 2902);
    DiplomacySetText(m_actionButtons[A_IgnoreAlliance], ignored ? 2904 : 2903);
    // Everything is disabled first, so the branches below only have to name what is allowed.
    for (TextButton* button : m_actionButtons)
        if (button != nullptr)
            button->SetEnabled(false);
    const auto enable = [this](Action action) {
        if (m_actionButtons[action] != nullptr)
            m_actionButtons[action]->SetEnabled(true);
    };
    // An ally can be given ships and resources even with locked teams, but the alliance can be
    // broken only when unlocked. Someone who is not an ally offers no action at all when locked.
    if (alive && m_selectedPlayer >= 0) {
        if (allied) {
            if (!locked)
                enable(A_BreakAlliance);
            for (Action a : {A_TransferShips, A_Donate500, A_Donate1000, A_Donate5000, A_DonateAll})
                enable(a);
        } else if (!locked) {
            if (requested) {
                // A pending request changes the texts of both buttons and enables the break button
                // although there is no alliance yet.
                DiplomacySetText(m_actionButtons[A_RequestAlliance], 2911);
                DiplomacySetText(m_actionButtons[A_BreakAlliance], 2912);
                enable(A_BreakAlliance);
            }
            // While a player is ignored only the ignore button works, showing text 2904. No
            // request can be pending then, as the loop cleared it.
            if (!ignored)
                enable(A_RequestAlliance);
            enable(A_IgnoreAlliance);
        }
    }
    // Cleared before the base update, so a change flagged during that call is kept for the next
    // one.
    m_dirty = false;
    NewUIScreen::Update(ms);
}

}  // namespace UI
