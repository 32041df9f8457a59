/*
 * Both entry points only report their call through StandIn::succeeds and return its answer.
 */
#include "Source/Engine/GameLua.h"

#include "Source/Engine/StandIn.h"

bool GameLua::Initialize() { return StandIn::succeeds("GameLua::Initialize"); }
bool GameLua::Shutdown() { return StandIn::succeeds("GameLua::Shutdown"); }
