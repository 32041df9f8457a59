// What the game object asks of the application, answered while the start-up list is up: the
// record a game's result goes into (the front end reads it when the game is left), the request
// that leaves a game for the front end, and whether a scripted front end runs (a lost campaign
// level then leaves without its game-over menu), and the game-over banner a game's end shows; and
// the start of a game a loaded recording asks for.
#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/FrontEnd/GameResult.h"
#include "Source/Engine/FrontEnd/ScriptedFE.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Menus/GameMenus_gameOver.h"
#include "Source/Engine/Menus/Statistics.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaBindingCall.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

void RecordResult(int32_t code, bool success, int32_t rulesFormat, int32_t multiplayerType)
{
    if (AppObj::Instance() == nullptr)
        return;
    GameResult& result = AppObj::Instance()->GetGameResult();
    result.resultCode = code;
    result.scenarioSuccess = success;
    result.rulesFormat = rulesFormat;
    result.multiplayerType = multiplayerType;
}

void RequestTransition(int32_t transition)
{
    if (AppObj::Instance() != nullptr)
        AppObj::Instance()->Request(static_cast<AppObj::RequestType>(transition));
}

bool ScriptedFrontEndActive() { return ScriptedFE::isActive(); }

// Victory (0), defeat (1) or a game left (2); nothing without the screen.
void ShowGameOver(int32_t type)
{
    dbTracefAux("GameOverScreen: type %d%s", type, UI::GameOverScreen::ms_screen != nullptr ? "" : " (no screen)");
    UI::GameOverScreen::Show(type);
}

// A recorded game loaded for playback starts as a game does.
void RequestGameStart()
{
    if (AppObj::Instance() != nullptr)
        AppObj::Instance()->Request(AppObj::Request_StartGame);
}

// The game's end-of-game script: the file name is the argument of the state's own file function,
// so no character of it can change what runs.
void RunScriptFile(const char* name)
{
    if (AppObj* app = AppObj::Instance())
        LuaBinding::Call<void>().Execute(&app->GetGlobalLuaState(), "dofilepath", name);
}

// The statistics screen's victory or defeat.
bool GameWon() { return AppObj::Instance() != nullptr && AppObj::Instance()->GetGameResult().scenarioSuccess; }

}  // namespace

void AppObj::InstallGameObjAnswers()
{
    GameObj::Hooks& game = GameObj::hooks();
    game.recordResult = &RecordResult;
    game.requestTransition = &RequestTransition;
    game.scriptedFrontEndActive = &ScriptedFrontEndActive;
    game.showGameOver = &ShowGameOver;
    game.runScriptFile = &RunScriptFile;
    SimHooks::session().requestGameStart = &RequestGameStart;
    UI::Statistics::StatsImpl::ms_gameWon = &GameWon;
}

void AppObj::UninstallGameObjAnswers()
{
    const GameObj::Hooks unset;
    GameObj::Hooks& game = GameObj::hooks();
    game.recordResult = unset.recordResult;
    game.requestTransition = unset.requestTransition;
    game.scriptedFrontEndActive = unset.scriptedFrontEndActive;
    game.showGameOver = unset.showGameOver;
    game.runScriptFile = unset.runScriptFile;
    SimHooks::session().requestGameStart = nullptr;
    UI::Statistics::StatsImpl::ms_gameWon = nullptr;
}
