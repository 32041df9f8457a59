#include "Source/Engine/LuaLoadLevelFunctions.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "Source/Camera/FocusPoint.h"
#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SimHooks/Camera.h"
#include "Source/Engine/SimHooks/Drawing.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/SimHooks/Interface.h"
#include "Source/Engine/SimHooks/Sound.h"
#include "Source/Engine/Universe.h"
#include "Source/Platform/CmdLine.h"
#include "Source/SoundManager/PatchID.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace LevelScript {

matrix3 Orientation(const vector3& degrees)
{
    matrix3 m;
    m.MakeRotateXYZ(-degrees.x * kDegreesToRadians, -degrees.y * kDegreesToRadians, -degrees.z * kDegreesToRadians);
    return m;
}

bool StartsWithNoCase(const char* text, const char* prefix)
{
    return text != nullptr && strncasecmp(text, prefix, std::strlen(prefix)) == 0;
}

bool ReadVector(const char* option, vector3& out)
{
    std::string value;
    if (!CmdLine::Get(option, value))
        return false;
    float x, y, z;
    if (std::sscanf(value.c_str(), "%f,%f,%f", &x, &y, &z) != 3)
        return false;
    out = vector3(x, y, z);
    return true;
}

}  // namespace LevelScript

namespace {

using LevelScript::ReadVector;
using LevelScript::StartsWithNoCase;

}  // namespace

namespace DtmLoad {

void createENTGroup(const char* name)
{
    if (universe != nullptr)
        universe->getENTGroupManager().addENTGroup(name);
}

void addToENTGroup(const char* squadronName, const char* groupName)
{
    if (universe == nullptr)
        return;
    Squadron* found = nullptr;
    for (const auto& entry : universe->getSquadronIDMap()) {
        if (entry.second->m_name == squadronName) {
            found = entry.second;
            break;
        }
    }
    if (found == nullptr) {
        dbTracefAux("addToENTGroup: no squadron named %s", squadronName);
        return;
    }
    // A group that does not exist has nothing to add to.
    if (ENTGroup* group = universe->getENTGroupManager().findENTGroup(groupName))
        group->addSquadronToENTGroup(found);
}

void addResourcePatch(const char*, vector3, float, float, float, float)
{
    dbTracefAux("addResourcePatch is an old unused function! Please use addAstroid, addSalvage or addDustCloud instead!");
}

void addCamera(const char* name, vector3 target, vector3 eye)
{
    if (universe == nullptr)
        return;
    if (!StartsWithNoCase(name, "FROM_CMD")) {
        universe->addFocusPoint(new FocusPoint(name, target, eye));
        return;
    }
    ReadVector("Camera_Eye", eye);
    ReadVector("Camera_Target", target);
    universe->addFocusPoint(new FocusPoint("FROM_CMD", target, eye));
    SimHooks::camera().focusOnPoint(target, eye);
}

}  // namespace DtmLoad

namespace NonDtmLoad {

void loadBackground(const char* name)
{
    std::string chosen = name;
    if (StartsWithNoCase(name, "FROM_CMD")) {
        std::string option;
        if (CmdLine::Get("Spawn_Back", option))
            chosen = option;
    }
    SimHooks::drawing().loadBackground(chosen.c_str());
}

void setMaxCameraDistance(float) {}

void setSensorsThreshold(float first, float second, float third)
{
    SimHooks::interface().setSensorsThreshold(first, second, third);
}

void setSensorsManagerCameraDistances(float minimum, float maximum)
{
    SimHooks::interface().setSensorsCameraDistances(minimum, maximum);
}

void addAmbientSound(const char* name, vector3 position)
{
    PatchID patch;
    patch.Load(name);
    SimHooks::sound().addAmbient(patch, position);
}

void setFXWind(vector3 wind) { SimHooks::effects().setWind(wind); }

}  // namespace NonDtmLoad
