// The least of the player setup screen that the emblem screen reads and the tests set: the screen
// by its name, its team colour and its emblem file name. The screen's class replaces them all.
#include "Source/Engine/Menus/PlayerSetup.h"

#include "Source/UserInterface/NewUIScreenManager.h"

namespace UI {

// stand-in: qv_frontend_prevel
PlayerSetup::PlayerSetup(const char* name) : NewUIScreen(name)
{
    m_team.a = 255;
}

// stand-in: qv_frontend_prevel
PlayerSetup::~PlayerSetup() = default;

// stand-in: qv_frontend_prevel
void PlayerSetup::OnActivate(bool) {}

// stand-in: qv_frontend_prevel
void PlayerSetup::OnPostLoad() {}

// stand-in: qv_frontend_prevel
PlayerSetup* PlayerSetup::Find()
{
    NewUIScreenManager* screens = NewUIScreenManager::i();
    return screens != nullptr ? dynamic_cast<PlayerSetup*>(screens->FindScreen(NAME, false)) : nullptr;
}

// stand-in: qv_frontend_prevel
void PlayerSetup::SetTeamColor(int r, int g, int b)
{
    m_team = Color_4b{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255};
}

// stand-in: qv_frontend_prevel
void PlayerSetup::GetTeamColor(int& r, int& g, int& b) const
{
    r = m_team.r;
    g = m_team.g;
    b = m_team.b;
}

// stand-in: qv_frontend_prevel
void PlayerSetup::SetEmblemFileName(const char* path) { m_emblem = path != nullptr ? path : ""; }

}  // namespace UI
