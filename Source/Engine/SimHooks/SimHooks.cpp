// The tables of the simulation's hooks, one per group (README.md here); the objects' visuals
// are SimHooks_visuals.cpp.
#include "Source/Engine/SimHooks/Camera.h"
#include "Source/Engine/SimHooks/Drawing.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/SimHooks/Interface.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/SimHooks/Sound.h"

namespace SimHooks {

Effects& effects()
{
    static Effects hooks;
    return hooks;
}

Drawing& drawing()
{
    static Drawing hooks;
    return hooks;
}

Interface& interface()
{
    static Interface hooks;
    return hooks;
}

Sound& sound()
{
    static Sound hooks;
    return hooks;
}

Camera& camera()
{
    static Camera hooks;
    return hooks;
}

Session& session()
{
    static Session hooks;
    return hooks;
}

}  // namespace SimHooks
