// The last game's result forgotten before the next game. A unit of its own: the result's text
// code is linked only where the result is.
#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/FrontEnd/GameResult.h"

void AppObj::ClearGameResult() { GetGameResult() = GameResult(); }
