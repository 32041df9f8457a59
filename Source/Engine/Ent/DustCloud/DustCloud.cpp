/*
 * Runs dust clouds as simulation objects: their spawning, bounds, saving and effect on the ships
 * inside. A cloud has two spheres, a bounding sphere that follows its mesh and an area sphere that
 * gives the broad phase its box; setRadius derives both from m_radius. Spawn and postRestore both
 * end in postCreateSetup, which starts the environment effect and rebuilds those bounds. On
 * contact, a charged cloud damages a ship, while any cloud hides it from sensors and reports its
 * squadron to the cloud's group.
 */
#include "Source/Engine/Ent/DustCloud/DustCloud.h"

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <vector>

#include "Source/Engine/Command.h"
#include "Source/Collision/BVH/Proxy.h"
#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Ent/DustCloud/DustCloudStatic.h"
#include "Source/Engine/Ent/DustCloud/DustCloudTuningDefaults.h"
#include "Source/Engine/Ent/Nebula/Nebula.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Modifiers/MultiplierContainer.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Visibility.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Mathlib/fastmath.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

constexpr float kDustCloudPi = 3.14159265358979f;

float NebulaRadiusScale()
{
    const ITweak* tweak = ITweak::i();
    return tweak != nullptr ? tweak->Nebula.radiusScale : 0.8f;
}

float TickLength() { return UniverseUpdatePeriod; }

}  // namespace

// Returns the live tweaks where they exist. Otherwise it returns one set of defaults, built on the
// first call that reaches this function and shared by all later ones, so the reference stays valid
// either way.
const ITweak::DustCloudTweaks& DustCloud::tuning()
{
    static const ITweak::DustCloudTweaks defaults = [] {
        auto t = DustCloudTuningDefaults<ITweak::DustCloudTweaks>();
        t.chargeDropPerUpdate = 0.2f;
        return t;
    }();
    const ITweak* tweak = ITweak::i();
    return tweak != nullptr ? tweak->DustCloud : defaults;
}

// A fixed amount per tick: the tick's length is not applied.
float DustCloud::chargeDropPerTick() { return tuning().chargeDropPerUpdate; }

// ---- Dust clouds: construction and saving ----

struct DustCloudSaveAccess {
    static const SaveData rows[12];
};

// The size 12 also stands in the struct above, so a new row changes both. Simulation values such
// as charge, radius and position carry SDF_Determ; the colour and the billboard, which only
// drawing needs, carry SDF_None. The area sphere has no row because it is rebuilt from the
// position and radius.
constexpr SaveData DustCloudSaveAccess::rows[12] = {
    SaveRow::Plain("m_currentCharge", QV_SAVE_OFFSET(DustCloud, m_currentCharge), 4, 1, SDF_Determ),
    SaveRow::Plain("m_radius", QV_SAVE_OFFSET(DustCloud, m_radius), 4, 1, SDF_Determ),
    SaveRow::Plain("m_hitByLightning", QV_SAVE_OFFSET(DustCloud, m_hitByLightning), 1, 1, SDF_Determ),
    SaveRow::Plain("m_lastTimeLightning", QV_SAVE_OFFSET(DustCloud, m_lastTimeLightning), 4, 1, SDF_Determ),
    SaveRow::Pointer<DustCloudGroup>("m_dustCloudGroup", QV_SAVE_OFFSET(DustCloud, m_dustCloudGroup), 1, SDF_Determ),
    SaveRow::Plain("m_position", QV_SAVE_OFFSET(DustCloud, m_position), 4, 3, SDF_Determ),
    SaveRow::Plain("m_colour", QV_SAVE_OFFSET(DustCloud, m_colour), 4, 4, SDF_None),
    SaveRow::Plain("m_lightningPoint", QV_SAVE_OFFSET(DustCloud, m_lightningPoint), 4, 3, SDF_None),
    SaveRow::Plain("m_lastChargedLightning", QV_SAVE_OFFSET(DustCloud, m_lastChargedLightning), 4, 1, SDF_None),
    SaveRow::Plain("m_emissiveFactor", QV_SAVE_OFFSET(DustCloud, m_emissiveFactor), 4, 1, SDF_None),
    SaveRow::Embedded<BillboardRender>("m_billboardRender", QV_SAVE_OFFSET(DustCloud, m_billboardRender), 1, SDF_None),
    SaveRow::Plain("m_chargedInLastFrame", QV_SAVE_OFFSET(DustCloud, m_chargedInLastFrame), 1, 1, SDF_None),
};


DustCloud::DustCloud(const char* groupName, const char* typeName, bool canBeToppedUp)
    : Resource(EntType::DustCloud, typeName, canBeToppedUp),
      m_billboardRender(tuning().wobbleFrequency, tuning().wobbleAmplitude)
{
    // Without a group name the cloud belongs to no group, so m_dustCloudGroup must be tested
    // before use.
    if (groupName != nullptr)
        m_dustCloudGroup = DustCloudGroupManager::instance()->findOrCreateGroup(groupName, this);
    const GameSettings* settings = GameSettings::Instance();
    // Without settings the count is 0 and the loop does nothing.
    const uint32_t players = settings != nullptr ? settings->getMaxPlayers() : 0;
    for (uint32_t player = 0; player < players; ++player)
        getVisibility().visualSpot(player);
    // This uses the radius the members start with; Spawn stores the real one later and rebuilds
    // the sphere through postCreateSetup.
    m_areaSphere = Collision::Sphere(m_position, m_radius * NebulaRadiusScale());
}

DustCloud::DustCloud(SaveGameData* data) : Resource(EntType::DustCloud, data) {}

DustCloud::~DustCloud()
{
    // A handle of 0 means that no effect was started, so there is nothing to end.
    if (m_effect != 0)
        SimHooks::effects().environmentEnd(m_effect);
}

bool DustCloud::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<DustCloudSaveAccess::rows>(data, *this, "DustCloud", this, type) && Resource::save(data, type);
}

bool DustCloud::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "DustCloud", this, DustCloudSaveAccess::rows) && Resource::restore(data);
}

void DustCloud::postRestore(SaveGameData* data)
{
    // The base goes first; the setup then starts the effect anew and derives the bounds from the
    // restored radius.
    Resource::postRestore(data);
    postCreateSetup();
}

bool DustCloud::latchShip(Ship* ship) { return harvesterLatch(ship); }

// ---- Geometry ----

void DustCloud::setPosition(const vector3& position)
{
    // The position is held in m_position, in the base and in the area sphere. They must move
    // together, because UpdateBoundingVolumes recentres both spheres on m_position.
    m_position = position;
    Resource::setPosition(position);
    m_areaSphere.Center = position;
}

void DustCloud::setTransform(const vector3& position, const matrix3& orientation)
{
    Resource::setTransform(position, orientation);
    m_position = position;
    m_areaSphere.Center = position;
}

void DustCloud::setRadius(float radius)
{
    m_radius = radius;
    const EntStatic* type = getStatic();
    // The bounding sphere is the simulation's (collisions find the ships inside): it follows the
    // mesh, never whether this machine draws the object with an effect, so drawn and undrawn peers
    // agree.
    if (type != nullptr && type->model != nullptr)
        boundingSphere.Radius = (type->model->boundingSphere.Center.length() + type->model->boundingSphere.Radius) * radius;
    else
        boundingSphere.Radius = radius * tuning().radiusScale;
    // This must come before UpdateBoundingVolumes, which sizes the box from the area sphere. With
    // a scale of 0.8, a radius of 1000 gives an area radius of 800 and a box reaching 800 each way
    // from the centre.
    m_areaSphere = Collision::Sphere(m_position, radius * NebulaRadiusScale());
    UpdateBoundingVolumes();
    UpdateCollisionProxies();
}

void DustCloud::UpdateBoundingVolumes()
{
    boundingSphere.Center = m_position;
    m_areaSphere.Center = m_position;
    // The broad phase holds the area sphere's box.
    const float r = m_areaSphere.Radius;
    orientedBox.Center = m_position;
    orientedBox.Axes = matrix3::ident;
    orientedBox.Extents = vector3(r, r, r);
    orientedBox.ComputeAABB(box);
}

void DustCloud::UpdateCollisionProxies()
{
    // The broad phase holds the area sphere's box as it is: the cloud is never swept along a
    // step, so a restored game holds the same box as the saved one.
    UpdateBoundingVolumes();
    if (collisionProxy != nullptr)
        collisionProxy->Update(box);
}

void DustCloud::postCreateSetup()
{
    // The test keeps a second call from starting another effect. The random factor comes from the
    // display stream, so drawing it does not disturb the deterministic one.
    if (m_effect == 0) {
        const std::string name = std::string("res_") + getEntName();
        m_effect = SimHooks::effects().environment(this, name.c_str(), uniform(kDisplayStream, 0.75f, 1.25f),
                                                        30.0f);
    }
    // Passing the cloud its own radius is not idle: it rebuilds both spheres, the boxes and the
    // proxy's box from the stored value.
    setRadius(m_radius);
}

bool DustCloud::update(float dt)
{
    updateCharging(dt);
    generateNonDeterministicEffects(dt);
    // Cleared only after the two steps above, so a mark left since the previous update still
    // stands while they run.
    m_chargedInLastFrame = false;
    return Resource::update(dt);
}

float DustCloud::drawFade(float distance, float meshRenderLimit, float sensorsZoom)
{
    // The type's limit is capped at 50000, then stretched by the zoom: 1 times at zoom 0 and 4
    // times at zoom 1. With a limit of 50000, the cloud is full up to 40000, at 0.5 by 45000 and
    // gone beyond 50000.
    const float limit = std::min(meshRenderLimit, 50000.0f) * (sensorsZoom * 3.0f + 1.0f);
    if (distance > limit)
        return 0.0f;
    if (distance > 0.8f * limit)
        return (limit - distance) / (0.2f * limit);
    return 1.0f;
}

// ---- Ships inside ----

// stand-in: none
void DustCloud::doCollision(Ent* other)
{
    StandIn::record("DustCloud::doCollision", other != nullptr ? other->getID() : 0);
    Ship* ship = other != nullptr ? other->getShipPtr() : nullptr;
    if (ship == nullptr)
        return;
    if (isCharged()) {
        // The flag keeps a ship that touches several charged clouds from being damaged by each of
        // them while it stands.
        if (!ship->isInChargedDustCloud()) {
            ship->setInChargedDustCloud();
            const auto* type = dynamic_cast<const ShipStatic*>(ship->getStatic());
            const float rate = type != nullptr ? type->dustCloudDamageTime : 0.0f;
            // The rate is scaled to one tick: a rate of 20 with a tick of 0.1 and both multipliers
            // at 1 gives 2 damage. A ship without a ShipStatic gets a rate of 0.
            const float damage =
                rate * TickLength() * ship->getMultiplier(DUSTCLOUDSENSITIVITY) * damageMultiplier();
            ship->takeDamage(damage, nullptr, 0, Ent::RD_Damage, false);
            CloudEvents::publish(ship, 4);
        }
    } else if (!ship->isSensorsHidden()) {
        // The local player decides only which event is published. The ship's state changes below
        // are the same on every machine.
        if (CloudEvents::ownedByLocalPlayer(ship))
            CloudEvents::publish(ship, 2);
        else if (Ship* attacker = CloudEvents::localAttacker(ship))
            CloudEvents::publish(attacker, 3);
    }
    // Set after the test above, which relies on the old value to publish only for a ship not yet
    // hidden.
    ship->setSensorsHidden();
    if (m_dustCloudGroup != nullptr)
        m_dustCloudGroup->addCollidingSquadron(ship->getSquadron());
}
// ---- Spawning ----

DustCloud* DustCloud::Spawn(const char* groupName, const char* type, const vector3& position, const vector3& velocity,
                            const vector4& colour, float rollDegrees, float radius, int32_t amount,
                            bool amountIsPercent, bool canBeToppedUp)
{
    // Recorded before the type is checked, so a refused spawn is recorded too.
    recordCloudSpawn("DustCloud::Spawn", groupName, type, position, velocity, colour, rollDegrees, radius, amount,
                     amountIsPercent, canBeToppedUp);
    if (type == nullptr || staticGet(EntType::DustCloud, type, false) == nullptr)
        return nullptr;
    auto* cloud = new DustCloud(groupName, type, canBeToppedUp);
    cloud->m_billboardRender.m_rotation = -rollDegrees * kDustCloudPi / 180.0f;
    cloud->setPosition(position);
    cloud->setVelocity(velocity);
    cloud->getInterpolData().resetTransform(position, cloud->getCoordSys());
    // Stored directly, since postCreateSetup at the end applies it through setRadius, by which
    // time the position is set as well.
    cloud->m_radius = radius;
    cloud->m_colour = colour;
    cloud->randomizeVisual();
    const ResourceStatic* record = cloud->getResourceStatic();
    // The amount is widened before the multiplication, so a large value times a percentage does
    // not overflow 32 bits. The division drops the fraction: 33 percent of 50 gives 16. A missing
    // record counts as a value of 0.
    const int64_t whole = amountIsPercent
                              ? static_cast<int64_t>(amount) * (record != nullptr ? record->resourceValue : 0) / 100
                              : amount;
    cloud->setResourceValue(QV2_Fixed<10>(static_cast<int32_t>(whole)));
    if (universe != nullptr)
        universe->addAwakeEnt(cloud);
    cloud->postCreateSetup();
    return cloud;
}

// ---- What the local player and the broad phase answer here ----

// The local player is the settings' local slot.
bool CloudEvents::ownedByLocalPlayer(const Ship* ship)
{
    const GameSettings* settings = GameSettings::Instance();
    const Player* owner = ship != nullptr ? ship->getPlayerOwner() : nullptr;
    // Missing settings, a null ship or a ship without an owner all answer false.
    return settings != nullptr && owner != nullptr &&
           static_cast<int32_t>(owner->m_playerIndex) == settings->GetLocalPlayerIndex();
}

bool DustCloud::neighbours(const Collision::Sphere& sphere, std::vector<Ent*>& found) const
{
    // Without a universe the answer is false and found is left as it was.
    return universe != nullptr && universe->Query(sphere, 16, found);
}

void DustCloudGroup::recomputePositionRadius()
{
    vector3 min, max, centre;
    m_DustClouds.getExtents(&min, &max, &centre);
    m_position = centre;
    // The radius is the distance from the centre to the lowest corner: a centre of (3, 4, 0) with
    // a corner at the origin gives 5.
    m_radius = (min - centre).length();
}
