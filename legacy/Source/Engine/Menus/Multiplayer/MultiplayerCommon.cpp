// A new host's game settings, before the game setup screen shows them.
#include "Source/Engine/Menus/Multiplayer/MultiplayerConnect.h"
#include "Source/Engine/gameSettings.h"

namespace MultiplayerCommon {

void HostSetSettings(const MD5Hash& rules)
{
    GameSettings::Restart(rules);
    GameSettings* settings = GameSettings::Instance();
    if (settings == nullptr)
        return;
    settings->addPlayer(0, 0, GameSettings::PST_Human, L"NoName");
    settings->setGameRubric(GameSettings::GR_MULTIPLAYER);
}

}  // namespace MultiplayerCommon

