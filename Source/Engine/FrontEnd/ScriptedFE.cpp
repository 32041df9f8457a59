#include "Source/Engine/FrontEnd/ScriptedFE.h"

#include "Source/Engine/StandIn.h"

bool ScriptedFE::s_active = false;

void ScriptedFE::startup(const char*)
{
    StandIn::record("ScriptedFE::startup");
    s_active = true;
}

void ScriptedFE::shutdown()
{
    StandIn::record("ScriptedFE::shutdown");
    s_active = false;
}

bool ScriptedFE::isActive() { return s_active; }
