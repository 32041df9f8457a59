#include "Source/Engine/FrontEnd/GameSetup.h"

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/FrontEnd/LobbyAutoFill.h"
#include "Source/Engine/FrontEnd/SpaghettiFrontEnd.h"
#include "Source/Engine/GameRulesLibrary.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/gameSettings.h"
#include "Source/UserInterface/Button.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace UI {

void GameSetup::OnPostLoad()
{
    if (auto* start = dynamic_cast<NewButton*>(FindNamedElement("m_btnStart")))
        if (!start->m_clickSignal.Contains(&GameSetup::OnStartClicked))
            start->m_clickSignal.Connect(&GameSetup::OnStartClicked);
}

bool GameSetup::InitializeSkirmish()
{
    MD5Hash rules;
    if (GameRulesLibrary* library = GameRulesLibrary::Instance())
        library->GetDefaultRules(rules);
    GameSettings::Restart(rules, true);
    if (!GameSettings::Started()) {
        dbTracefAux("GameSetup: no game rules to play a skirmish under");
        return false;
    }
    // The game reads the level file's slots and start points: the level is parsed first, as the
    // command line does, so that the settings hold the parsed description.
    const LevelDesc* level = LevelManager::instance()->GetLevel(0, true);
    if (level == nullptr || level->parseStamp == 0xFFFFFFFFu) {
        dbTracefAux("GameSetup: the level catalogue has no readable first level; no skirmish to set up");
        return false;
    }
    SpaghettiFrontEnd::SetDefaultLevel();
    GameSettings* settings = GameSettings::Instance();
    settings->addPlayer(0, 0, GameSettings::PST_Human, L"NoName");
    settings->setLocalPlayerIndex(0);
    Lobby_AutoFillGameSettings();
    Lobby_AutoSetRaceFromLevel();
    return true;
}

void GameSetup::OnStartClicked(InterfaceElement*)
{
    GameSettings* settings = GameSettings::Instance();
    if (settings == nullptr || settings->getLevelDesc(false) == nullptr) {
        dbTracefAux("GameSetup: no level set up; the game is not started");
        return;
    }
    if (AppObj* app = AppObj::Instance())
        app->Request(AppObj::Request_StartGame);
}

}  // namespace UI
