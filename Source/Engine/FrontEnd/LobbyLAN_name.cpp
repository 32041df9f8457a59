// The LAN lobby's player name, the current profile's chat name, in both editions.
#include "Source/Engine/FrontEnd/LobbyLAN.h"

#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"

void LobbyLAN::PlayerGetName(std::wstring& name)
{
    name.clear();
    PlayerProfileMan* profiles = PlayerProfileMan::Instance();
    PlayerProfile* profile = profiles != nullptr ? profiles->GetCurrentProfile() : nullptr;
    if (profile != nullptr)
        profile->GetChatName(name);
}
