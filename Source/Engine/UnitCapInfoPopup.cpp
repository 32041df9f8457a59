// The unit cap popup's life, its screen file's colours and templates, its activation with the
// current player's list and the update that shows a marked list again: both editions' members.
#include "Source/Engine/UnitCapInfoPopup.h"

#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Player.h"
#include "Source/UserInterface/Controls.h"

namespace UI {

UnitCapInfoPopup* UnitCapInfoPopup::ms_screen = nullptr;

// The most recently constructed popup takes over the shared pointer.
UnitCapInfoPopup::UnitCapInfoPopup(const char* name) : NewUIScreen(name) { ms_screen = this; }

UnitCapInfoPopup::~UnitCapInfoPopup()
{
    // A popup destroyed while still active is still registered as a listener, so it is taken out
    // here; one already deactivated is skipped by the check.
    if (GameEventSys* events = GameEventSys::Instance())
        if (events->IsClientRegistered(this))
            events->UnregisterClient(this);
    // Cleared only when it still points here, since a popup made later may have replaced it.
    if (ms_screen == this)
        ms_screen = nullptr;
}

namespace {

// Red goes to bits 16 to 23, green to 8 to 15 and blue to 0 to 7, so 255, 128, 0 gives 0xFF8000;
// any alpha is dropped.
uint32_t PackedColour(const Color_4b& c) { return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b; }

}  // namespace

void UnitCapInfoPopup::OnLoad(LuaConfig& config)
{
    // A colour that fails to load leaves its member as it was.
    Color_4b colour;
    if (LoadColor(config, "maxColor", colour))
        m_maxColor = PackedColour(colour);
    if (LoadColor(config, "availColor", colour))
        m_availColor = PackedColour(colour);
}

void UnitCapInfoPopup::OnPostLoad()
{
    m_items = FindNamedElement("frmItems");
    m_itemToClone = FindNamedElement("frmItemToClone");
    m_tabSpacer = FindNamedElement("frmTabSpacer");
    m_nameToClone = FindNamedElement("lblNameToClone");
}

void UnitCapInfoPopup::OnActivate(bool active)
{
    GameEventSys* events = GameEventSys::Instance();
    if (active) {
        // With no main interface or no current player, the list is shown for player 0.
        const Player* player = MainUI::isCreated() ? MainUI::i()->impl().getCurrentPlayer() : nullptr;
        DisplayUnitCapInfo(player != nullptr ? static_cast<uint32_t>(player->m_playerIndex) : 0u);
        if (events != nullptr)
            events->RegisterClient(this);
    } else if (events != nullptr) {
        events->UnregisterClient(this);
    }
}

void UnitCapInfoPopup::Update(unsigned int)
{
    if (!m_refresh)
        return;
    // The root element carries the player index stored by the last display, so the same player's
    // list is rebuilt.
    DisplayUnitCapInfo(Root() != nullptr ? static_cast<uint32_t>(Root()->m_customData) : 0u);
    m_refresh = false;
}

}  // namespace UI
