// The tables of the simulation's hooks, one per group (README.md here).
#include "Source/Engine/Ent.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SimHooks/Camera.h"
#include "Source/Engine/SimHooks/Drawing.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/SimHooks/Interface.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/SimHooks/Sound.h"
#include "Source/Engine/SimHooks/Visuals.h"

namespace SimHooks {

// A visual in its first state writes its chunk without members; a saved game made without the view
// reads as one made with it, and the other way round.
bool Neutral::saveVisual(const Ent* ent, SaveGameData* data, SaveType type)
{
    return ent == nullptr || !Ent::kindHasVisual(ent->getEntType()) || data->saveChunks("EntVis", nullptr, type);
}

bool Neutral::restoreVisual(Ent* ent, SaveGameData* data)
{
    return ent == nullptr || !Ent::kindHasVisual(ent->getEntType()) || data->readChunks("EntVis", nullptr);
}

Visuals& visuals()
{
    static Visuals hooks;
    return hooks;
}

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
