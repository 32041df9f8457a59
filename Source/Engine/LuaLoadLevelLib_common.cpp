/*
 * Carries out the level functions that need no squadron or resource code: volumes, groups,
 * missiles, cameras, world bounds and presentation settings. The script's values are first
 * converted or checked by small helpers, then handed to the universe, to the SimHooks interfaces
 * or to LevelEnvironment. Functions that use the universe do nothing harmful without one: they
 * return early, or delete the volume they have just made. Names beginning with "FROM_CMD" let
 * command-line options replace a level's camera or background.
 */
#include "Source/Engine/LuaLoadLevelFunctions.h"

#include <strings.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "Source/Camera/FocusPoint.h"
#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/LevelVolumeFiling.h"
#include "Source/Engine/LuaLoadLevelEnvironment.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/ReactiveFleet.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SimHooks/Camera.h"
#include "Source/Engine/SimHooks/Drawing.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/SimHooks/Interface.h"
#include "Source/Engine/SimHooks/Sound.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/Platform/CmdLine.h"
#include "Source/SoundManager/PatchID.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace LevelScript {

matrix3 Orientation(const vector3& degrees)
{
    matrix3 m;
    // Each angle is negated as it is converted, so 90 degrees goes in as about -1.5708 radians.
    m.MakeRotateXYZ(-degrees.x * kDegreesToRadians, -degrees.y * kDegreesToRadians, -degrees.z * kDegreesToRadians);
    return m;
}

bool StartsWithNoCase(const char* text, const char* prefix)
{
    // The length comes from the prefix, so anything may follow it in text. A text shorter than the
    // prefix does not match, and null counts as no match.
    return text != nullptr && strncasecmp(text, prefix, std::strlen(prefix)) == 0;
}

bool ReadVector(const char* option, vector3& out)
{
    std::string value;
    if (!CmdLine::Get(option, value))
        return false;
    float x, y, z;
    // Scanned into locals first, so a partial value such as "10,20", which yields two numbers,
    // cannot leave out half changed.
    if (std::sscanf(value.c_str(), "%f,%f,%f", &x, &y, &z) != 3)
        return false;
    out = vector3(x, y, z);
    return true;
}

}  // namespace LevelScript

namespace {

using LevelScript::Orientation;
using LevelScript::ReadVector;
using LevelScript::StartsWithNoCase;

// Takes ownership of the volume: it either goes to the universe or is deleted here, so callers
// must not use the pointer afterwards. A volume that is kept has changedPosition called before it
// is added.
template <class T>
void FileVolume(T* volume)
{
    if (universe == nullptr || !LevelVolumeFileable(volume)) {
        delete volume;
        return;
    }
    volume->changedPosition();
    universe->addAwakeEnt(volume);
}

bool Finite(const vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Lets a level give an extent with either sign: (-500, 200, -50) becomes (500, 200, 50).
vector3 Absolute(const vector3& v) { return vector3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); }

// Non-finite bounds are reported and not applied: they would make every position outside.
bool CheckBounds(const char* function, const char* extentName, const vector3& centre, const vector3& extent)
{
    // Collects both results instead of returning at the first bad one, so centre and extent are
    // each tested and reported by name.
    bool ok = true;
    if (!Finite(centre)) {
        dbFatalfAux("%s: Invalid centre value, check .level file", function);
        ok = false;
    }
    if (!Finite(extent)) {
        dbFatalfAux("%s: Invalid %s value, check .level file", function, extentName);
        ok = false;
    }
    return ok;
}

}  // namespace

namespace DtmLoad {

void addMissile(const char* type, vector3 position, int player, vector3 rotation)
{
    if (universe == nullptr)
        return;
    Missile* missile = LevelEnvironment::missile(type, position, Orientation(rotation), player);
    // The missile may be null, as when its type has no data, and it is roused only if it was
    // created asleep.
    if (missile != nullptr && missile->isSleeping())
        universe->rouseEnt(missile);
}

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
    // A search by name through the whole map, since the map is not keyed by name. The first match
    // in map order wins if several squadrons share the name.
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
    // Its arguments are ignored; a level that still calls it gets this trace and no resources.
    dbTracefAux("addResourcePatch is an old unused function! Please use addAstroid, addSalvage or addDustCloud instead!");
}

void addPoint(const char* name, vector3 position, vector3 rotation)
{
    auto* point = new QV2_Point(name, position, true);
    // The rotation has to be set before FileVolume, which may delete the point.
    point->setCoordSys(Orientation(rotation));
    FileVolume(point);
}

void addSphere(const char* name, vector3 position, float radius) { FileVolume(new Sphere(name, position, radius, true)); }

void addAxisAlignBox(const char* name, vector3 centre, vector3 size)
{
    // The size is the full width, so half goes to each side: centre x 100 with size x 40 spans 80
    // to 120.
    const vector3 half = size * 0.5f;
    FileVolume(new AxisAlignBox(name, centre.x - half.x, centre.x + half.x, centre.y - half.y, centre.y + half.y,
                                centre.z - half.z, centre.z + half.z, true));
}

void addCamera(const char* name, vector3 target, vector3 eye)
{
    if (universe == nullptr)
        return;
    // An ordinary camera is only stored as a focus point; the view is not moved.
    if (!StartsWithNoCase(name, "FROM_CMD")) {
        universe->addFocusPoint(new FocusPoint(name, target, eye));
        return;
    }
    // The two options are independent, and one that is missing or incomplete leaves the level's
    // value in place. The camera is stored under the plain name "FROM_CMD", whatever followed the
    // prefix, and the view moves to it at once.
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
        // Without the option the name is passed on just as the level wrote it.
        if (CmdLine::Get("Spawn_Back", option))
            chosen = option;
    }
    SimHooks::drawing().loadBackground(chosen.c_str());
}

// Accepts the level's distance and does nothing with it.
void setMaxCameraDistance(float) {}

void setSensorsThreshold(float first, float second, float third)
{
    SimHooks::interface().setSensorsThreshold(first, second, third);
}

void setSensorsManagerCameraDistances(float minimum, float maximum)
{
    SimHooks::interface().setSensorsCameraDistances(minimum, maximum);
}

void setWorldBoundsInner(vector3 centre, vector3 extent)
{
    // The check runs first, so bad values are reported even when there is no universe to apply
    // them to.
    if (CheckBounds("setWorldBoundsInner", "inner", centre, extent) && universe != nullptr)
        universe->setWorldBoundsInner(centre, Absolute(extent));
}

void setWorldBoundsOuter(vector3 centre, vector3 extent)
{
    if (CheckBounds("setWorldBoundsOuter", "outer", centre, extent) && universe != nullptr)
        universe->setWorldBoundsOuter(centre, Absolute(extent));
}

void addReactiveFleetSlot(const char* name, int first, int second, vector3 position, float a, float b, float c,
                          const char* text)
{
    // The script passes second as a number; any value but 0 counts as true.
    ReactiveFleet::addReactiveFleetSlot(name, first, second != 0, position, a, b, c, text);
}

// The three numbers after the position have no effect.
void addPebble(const char* type, vector3 position, float, float, float) { LevelEnvironment::pebble(type, position); }

void addCloud(const char*, const char* type, vector3 position, vector4 colour, float a, float b)
{
    LevelEnvironment::cloud(type, position, colour, a, b);
}

void setDustCloudAmbient(vector4 colour) { LevelEnvironment::dustCloudAmbient(colour); }

void setNebulaAmbient(vector4 colour) { LevelEnvironment::nebulaAmbient(colour); }

void addAmbientSound(const char* name, vector3 position)
{
    PatchID patch;
    patch.Load(name);
    SimHooks::sound().addAmbient(patch, position);
}

void setFXWind(vector3 wind) { SimHooks::effects().setWind(wind); }

}  // namespace NonDtmLoad
