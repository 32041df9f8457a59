// The last game's result, which the application object keeps for the front end. A unit of its own:
// its text's code is linked only where the result is.
#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/FrontEnd/GameResult.h"

GameResult& AppObj::GetGameResult()
{
    static GameResult result;
    return result;
}

void AppObj::ClearGameResult() { GetGameResult() = GameResult(); }
