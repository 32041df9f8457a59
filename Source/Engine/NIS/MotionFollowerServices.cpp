/*
 * Supplies the steps that cinematic followers and cameras have in common: creating objects,
 * placing them, deriving ship velocity, orienting the eye and managing effect slots.
 * nisCreateObject picks the creator for a type and substitutes a plain point when that fails, so
 * the follower still has something to move. On each step nisFollowerStep returns the old position
 * and the new transform; the caller places the object and then passes both positions to
 * nisShipVelocity. Followers keep their own state and pass it in, while the universe, the factory
 * and the effects manager are reached globally.
 */
#include "Source/Engine/NIS/MotionFollowerServices.h"

#include "Source/Engine/Ent.h"
#include "Source/Engine/Ent/Pebble/Pebble.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/EngineTrailSystem.h"
#include "Source/Engine/NIS/MotionNode.h"
#include "Source/Engine/PhysCoordSys.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/ShipController.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Mathlib/fastmath.h"
#include "src/Shared/Cross/Debug/Debug.h"

// Finds the player who owns the cinematic's ships. The first human in the settings wins, and the
// current player is used when there are no settings or no human among them.
Player* nisCinematicPlayer()
{
    if (universe == nullptr)
        return nullptr;
    if (const GameSettings* settings = GameSettings::Instance()) {
        // The index is used on both the settings and the universe, so it has to stay below both
        // counts.
        for (uint32_t i = 0; i < universe->getPlayerCount() && i < settings->getMaxPlayers(); ++i) {
            if (settings->getPlayerType(i) == GameSettings::PST_Human) return universe->getPlayer(static_cast<int32_t>(i));
        }
    }
    return universe->getCurrentPlayer();
}

// A leader without a point is treated like no leader, and the cinematic's origin becomes the
// frame.
void nisFollowerPlace(const MotionLeader* leader, const vector3& translation, const matrix3& orientation,
                      const vector3& origin, const matrix3& originOrient, vector3& pos, matrix3& orient)
{
    Ent* point = leader ? leader->leaderPoint() : nullptr;
    if (point) {
        const matrix3 L = point->getCoordSys();
        pos = translation * L + point->getPosition();
        orient = orientation * L;
    } else {
        // Rotation comes before translation: with an identity orientation, a local (0, 0, 10) and
        // an origin of (100, 0, 0) give (100, 0, 10). In the other order the origin itself would
        // be rotated.
        pos = translation * originOrient + origin;
        orient = orientation * originOrient;
    }
}

Ent* nisCreateObject(EntType type, const std::string& name, bool valuedResources,
                     Ent* (*other)(EntType type, const std::string& name))
{
    Ent* created = nullptr;
    switch (type) {
    case EntType::Ship: created = nisCreateShip(name, nisCinematicPlayer()); break;
    case EntType::Volume: return nisCreatePoint(name.c_str());
    case EntType::Asteroid:
    case EntType::Salvage: {
        Resource* resource = nisCreateResource(type, name);
        // Leaving the switch with nothing created leads to the substitute point below.
        if (!resource) break;
        // The value is set before the resource joins the universe.
        if (valuedResources) resource->setResourceValue(QV2_Fixed<10>(100));
        universe->addAwakeEnt(resource);
        created = resource;
        break;
    }
    case EntType::Pebble: created = nisCreatePebble(name); break;
    default:
        // The callback is optional; without one, a type not listed above gets the substitute
        // point.
        if (other) created = other(type, name);
        break;
    }
    if (created) return created;
    Ent* point = nisCreatePoint("badNISFollower");
    if (!point) dbFatalfAux("Could not create a Point Ent for the NIS\n");
    return point;
}

// Returns null when the follower has no object, and then the three outputs are unwritten and must
// not be used. The node is still advanced to t in that case.
Ent* nisFollowerStep(MotionNode& follower, const MotionLeader* leader, float t, const vector3& origin,
                     const matrix3& originOrient, vector3& from, vector3& pos, matrix3& orient)
{
    follower.nodeUpdate(t);
    Ent* ent = follower.getEnt();
    if (!ent) return nullptr;
    from = ent->getPosition();
    nisFollowerPlace(leader, follower.getNodeTranslation(), follower.getNodeOrientation(), origin, originOrient, pos,
                     orient);
    return ent;
}

// Result in degrees; 57.29578 converts from radians. The factors of 2 cancel, so only the ratio
// counts: equal aperture and focal length give about 45 degrees, times 1.2375, or about 55.7. The
// focal length must not be 0.
float nisVerticalFOV(float aperture, float focal)
{
    return fmATan((2.0f * aperture) / (2.0f * focal)) * 57.2957763671875f * 1.2375f;
}

Ent* nisCreatePoint(const char* name)
{
    auto* point = new QV2_Point(name, vector3::zero, false);
    point->setCoordSys(matrix3::ident);
    point->setNISShip(true);
    return point;
}

// Ships exist only within squadrons, so a squadron of one is made and its lead ship returned.
// Without an owner there is no player index to create it for, and the result is null.
Ent* nisCreateShip(const std::string& type, Player* owner)
{
    if (!owner) return nullptr;
    Squadron* squadron = EntFactory::instance()->createSquadron("NIS_Squad", type.c_str(), owner->m_playerIndex, 1);
    Ship* ship = squadron ? squadron->getLeadShip() : nullptr;
    if (!ship) return nullptr;
    ship->setNISShip(true);
    squadron->rouse();
    squadron->setTactics(PASSIVE);
    // The follower sets the ship's transform on each step, so the ship's own steering is switched
    // off to keep it from competing.
    ship->enableControllerSteering(false);
    if (ShipController* controller = ship->getShipController()) controller->m_shipLetsRun = false;
    return ship;
}

// Anything other than an asteroid becomes salvage. The resource is not added to the universe here;
// nisCreateObject does that, unlike nisCreatePebble, which adds its own.
Resource* nisCreateResource(EntType kind, const std::string& type)
{
    // The casts give both branches the common base type that the conditional expression needs.
    Resource* resource = kind == EntType::Asteroid ? static_cast<Resource*>(new Asteroid(type.c_str(), false))
                                                   : static_cast<Resource*>(new Salvage(type.c_str(), false));
    // An ID of 0 means the creation failed, and nothing else holds the object yet, so it is
    // deleted here.
    if (resource->getID() == 0) {
        delete resource;
        return nullptr;
    }
    resource->setNISShip(true);
    return resource;
}

Ent* nisCreatePebble(const std::string& type)
{
    if (!universe) return nullptr;
    auto* pebble = new Pebble(type.c_str());
    if (pebble->getID() == 0) {
        delete pebble;
        return nullptr;
    }
    pebble->setNISShip(true);
    universe->addAwakeEnt(pebble);
    return pebble;
}

// Fetches the static data for the listed types ahead of creation. Other types, missiles among
// them, are passed over.
void nisPrecache(EntType type, const std::string& name)
{
    switch (type) {
    case EntType::Ship:
    case EntType::Volume:
    case EntType::Asteroid:
    case EntType::Salvage:
    case EntType::DustCloud:
    case EntType::Pebble:
    case EntType::Cloud: staticGet(type, name, false); break;
    default: break;
    }
}

void nisHoldTrailThrust(Ent* ent)
{
    if (ent && ent->getEntType() == EntType::Ship) {
        if (EntWithMesh* mesh = ent->getEntMeshPtr()) {
            if (EngineTrailSystem* trails = mesh->getEngineTrails()) {
                // Updates are turned off along with fixing the strength at 1, so that the regular
                // thrust update does not replace it.
                trails->enableThrustUpdate(false);
                trails->setThrustStrength(1.0f);
            }
        }
    }
}

void nisShipVelocity(Ent* ent, float t, const vector3& from, const vector3& to, vector3& velocity)
{
    // At time 0 the object jumps to its starting place, and that distance is not motion. The
    // velocity keeps its previous value then, and for anything that is not a ship.
    if (!(t > 0.0f) || ent->getEntType() != EntType::Ship) return;
    // Divides by the fixed update period, so the positions have to be one simulation step apart.
    // With a period of 0.1, a move of 5 units gives a speed of 50.
    velocity = (to - from) / UniverseUpdatePeriod;
    if (EntWithMesh* mesh = ent->getEntMeshPtr()) {
        if (EngineTrailSystem* trails = mesh->getEngineTrails()) trails->setVelocity(velocity);
    }
}

void nisRefreshInterpolation(Ent* ent)
{
    if (ent) ent->getInterpolData().update(true, 1.0f);
}

// Without an eye the output is left as it was. Without a target the camera looks along the eye's
// own axes; with one, only the direction from eye to target counts and the eye's orientation is
// ignored.
void nisEyeFrame(const MotionNode* eye, const MotionNode* target, bool drawn, matrix3& out)
{
    if (!eye) return;
    if (!target) {
        if (drawn) {
            out = eye->getEntInterpolCoordSys();
        } else if (Ent* ent = eye->getEnt()) {
            out = ent->getCoordSys();
        }
        return;
    }
    vector3 d = drawn ? target->getEntInterpolPosition() - eye->getEntInterpolPosition()
                      : target->getEntPosition() - eye->getEntPosition();
    // Eye and target at the same point give no direction, and normalising a zero vector would
    // divide by zero, so the heading falls back to +z.
    if (d.lengthSquared() > 0.0f) {
        d.normalize();
    } else {
        d = vector3(0.0f, 0.0f, 1.0f);
    }
    physCreateCoordSysFromHeading(out, d);
}

// Frees the slots of effects that have died, then stores the handle in the first free one. When
// all slots are still in use the handle is not recorded, and the stop and destroy functions below
// will not reach it.
void nisAddEffect(FXManager::Handle (&slots)[kNISEffectSlots], const FXManager::Handle& handle)
{
    FXManager* fx = FXManager::Instance();
    for (auto& effect : slots) {
        if (fx && effect.isValid() && fx->ObjectIsDead(effect)) effect = FXManager::InvalidHandle;
    }
    for (auto& effect : slots) {
        if (!effect.isValid()) {
            effect = handle;
            return;
        }
    }
}

// The handles stay in their slots after a stop; nisAddEffect reclaims a slot once the manager
// reports its effect dead.
void nisStopEffects(const FXManager::Handle (&slots)[kNISEffectSlots])
{
    FXManager* fx = FXManager::Instance();
    if (!fx) return;
    for (const auto& effect : slots) {
        if (effect.isValid()) fx->ObjectStop(effect);
    }
}

// Like stopping, this leaves the slot array unchanged, and without a manager it does nothing.
void nisDestroyEffects(const FXManager::Handle (&slots)[kNISEffectSlots])
{
    FXManager* fx = FXManager::Instance();
    if (!fx) return;
    for (const auto& effect : slots) {
        if (effect.isValid()) fx->ObjectDestroy(effect);
    }
}
