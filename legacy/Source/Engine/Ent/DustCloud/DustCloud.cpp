/*
 * Runs a dust cloud's life: creation in a named group, saving, the per-tick update, contact with
 * ships and the search for neighbours. Position and unscaled radius are the source values, and the
 * collision sphere and box are derived from them whenever either changes. Contact hides a ship's
 * sensors and reports its squadron to the group, while a charged cloud also damages it. Groups
 * hold plain pointers to their clouds, so a cloud takes itself out of its group when destroyed.
 */
#include "Source/Engine/Ent/DustCloud/DustCloud.h"

#include <algorithm>

#include "Source/Collision/BVH/Span.h"

#include "Source/Engine/Ent/DustCloud/DustCloudStatic.h"
#include "Source/Engine/Ent/DustCloud/DustCloudTuningDefaults.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"

// The record: the simulation's six members first, then the six a deterministic save leaves out.
struct DustCloudSaveAccess {
    // The collision sphere has no row of its own: m_radius and m_position are enough to rebuild it
    // after loading.
    static constexpr SaveData rows[12] = {
        SaveRow::Plain("m_currentCharge", QV_SAVE_OFFSET(DustCloud, m_currentCharge), 4, 1, SDF_Determ),
        SaveRow::Plain("m_radius", QV_SAVE_OFFSET(DustCloud, m_radius), 4, 1, SDF_Determ),
        SaveRow::Plain("m_hitByLightning", QV_SAVE_OFFSET(DustCloud, m_hitByLightning), 1, 1, SDF_Determ),
        SaveRow::Plain("m_lastTimeLightning", QV_SAVE_OFFSET(DustCloud, m_lastTimeLightning), 4, 1, SDF_Determ),
        SaveRow::Pointer<DustCloudGroup>("m_dustCloudGroup", QV_SAVE_OFFSET(DustCloud, m_dustCloudGroup), 1,
                                         SDF_Determ),
        SaveRow::Plain("m_position", QV_SAVE_OFFSET(DustCloud, m_position), 4, 3, SDF_Determ),
        SaveRow::Plain("m_colour", QV_SAVE_OFFSET(DustCloud, m_colour), 4, 4, SDF_None),
        SaveRow::Plain("m_lightningPoint", QV_SAVE_OFFSET(DustCloud, m_lightningPoint), 4, 3, SDF_None),
        SaveRow::Plain("m_lastChargedLightning", QV_SAVE_OFFSET(DustCloud, m_lastChargedLightning), 4, 1, SDF_None),
        SaveRow::Plain("m_emissiveFactor", QV_SAVE_OFFSET(DustCloud, m_emissiveFactor), 4, 1, SDF_None),
        SaveRow::Embedded<BillboardRender>("m_billboardRender", QV_SAVE_OFFSET(DustCloud, m_billboardRender), 1,
                                           SDF_None),
        SaveRow::Plain("m_chargedInLastFrame", QV_SAVE_OFFSET(DustCloud, m_chargedInLastFrame), 1, 1, SDF_None),
    };
};

namespace {

// Degrees to radians as the legacy spawns turn their billboards.
constexpr float kDegreesToRadians = 0.017453292f;

}  // namespace

// The defaults are built once, on the first call, with the dissipation rate replaced by 0.2. The
// tweak table is looked up anew on each call, so a table that appears later takes over from the
// defaults.
const ITweak::DustCloudTweaks& DustCloud::tuning()
{
    static const ITweak::DustCloudTweaks defaults = [] {
        auto t = DustCloudTuningDefaults<ITweak::DustCloudTweaks>();
        t.dissipationPerSecond = 0.2f;
        return t;
    }();
    const ITweak* tweak = ITweak::i();
    return tweak != nullptr ? tweak->DustCloud : defaults;
}

// The tuning keeps maxCharge / dissipationTime under a per-second name, but the cloud takes it
// once a tick whatever the tick's length.
float DustCloud::chargeDropPerTick() { return tuning().dissipationPerSecond; }

DustCloud::DustCloud(const char* groupName, const char* staticName)
    : Ent(EntType::DustCloud, staticName, true), m_billboardRender(tuning().wobbleFrequency, tuning().wobbleAmplitude)
{
    defaultSettings();
    // The group receives this pointer while the constructor is still running, so the members are
    // given their defaults first.
    m_dustCloudGroup = DustCloudGroupManager::instance()->findOrCreateGroup(groupName, this);
    const GameSettings* settings = GameSettings::Instance();
    // Without settings the count is 0 and no player is marked as having seen the cloud.
    const int32_t players = settings != nullptr ? static_cast<int32_t>(settings->getMaxPlayers()) : 0;
    for (int32_t player = 0; player < players; ++player)
        m_visibility.visualSpot(player);
}

// Neither defaults nor a group are set here: restore reads the saved members, the group pointer
// among them.
DustCloud::DustCloud(SaveGameData* data)
    : Ent(EntType::DustCloud, data), m_billboardRender(tuning().wobbleFrequency, tuning().wobbleAmplitude)
{
}

DustCloud::~DustCloud()
{
    releaseSelTarg();
    // Leaving the group keeps its list from holding a deleted cloud. The pointer is null once
    // forgetGroup has been called.
    if (m_dustCloudGroup != nullptr)
        m_dustCloudGroup->clouds().remove(this);
}

void DustCloud::defaultSettings()
{
    m_currentCharge = 0.0f;
    m_hitByLightning = false;
    m_lastTimeLightning = 0.0f;
    m_colour = vector4(1.0f, 1.0f, 1.0f, 1.0f);
    m_lightningPoint = vector3(0.0f, 0.0f, 0.0f);
    m_lastChargedLightning = 0.0f;
    m_emissiveFactor = 0.0f;
    m_chargedInLastFrame = false;
    setRadius(1000.0f);
}

bool DustCloud::save(SaveGameData* data, SaveType type)
{
    // The cloud's own record goes first and the base object's follows only if that succeeded.
    // restore reads in the same order, so the two must change together.
    return SaveTable::saveOf<DustCloudSaveAccess::rows>(data, *this, "DustCloud", this, type) && Ent::save(data, type);
}

bool DustCloud::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "DustCloud", this, DustCloudSaveAccess::rows) && Ent::restore(data);
}

void DustCloud::postRestore()
{
    Ent::postRestore();
    // The record holds the unscaled radius, so going through setRadius applies radiusScale exactly
    // once and rebuilds the sphere and box after the base has finished its own restoring.
    setRadius(m_radius);
}

void DustCloud::setPosition(const vector3& position)
{
    m_position = position;
    UpdateCollisionProxies();
}

void DustCloud::setRadius(float radius)
{
    m_radius = radius;
    // Only the collision sphere is scaled: a radius of 1000 with a radiusScale of 0.5 collides at
    // 500, while getRadius still answers 1000.
    boundingSphere.Radius = radius * tuning().radiusScale;
    UpdateCollisionProxies();
}

void DustCloud::UpdateCollisionProxies()
{
    // Sphere and box are refreshed before the base call, so it never runs against bounds left from
    // the old position or radius.
    boundingSphere.Center = m_position;
    const float r = boundingSphere.Radius;
    box = Collision::AABB(m_position - vector3(r, r, r), m_position + vector3(r, r, r));
    Ent::UpdateCollisionProxies();
}

bool DustCloud::update(float dt)
{
    updateCharging(dt);
    generateNonDeterministicEffects(dt);
    // Cleared only after charging and effects have run, so a mark set since the last tick still
    // stands during both.
    m_chargedInLastFrame = false;
    return Ent::update(dt);
}

void DustCloud::doCollision(Ent* other)
{
    if (other == nullptr || other->getEntType() != EntType::Ship)
        return;
    auto* ship = static_cast<Ship*>(other);
    if (isCharged()) {
        // One tick's worth of the damage rate each time a mark begins, however many clouds the
        // ship touches: the mark keeps it from being damaged again until it runs out.
        if (!ship->isInChargedDustCloud()) {
            ship->setInChargedDustCloud();
            const ShipStatic* type = ship->getShipStatic();
            const float rate = type != nullptr ? type->dustCloudDamageTime : 0.0f;
            // The rate is per second and is scaled to one tick: a rate of 50 with a period of 0.1
            // and both multipliers at 1 would deal 5.
            const float damage =
                ship->getMultiplier(DUSTCLOUDSENSITIVITY) * (rate * UniverseUpdatePeriod) * damageMultiplier();
            ship->takeDamage(damage, nullptr, 0, RD_Damage);
            CloudEvents::publish(ship, 4);
        }
    } else if (CloudEvents::ownedByLocalPlayer(ship)) {
        // These events are sent only while the ship's sensors are not yet hidden, so a ship that
        // stays hidden does not repeat them at every contact.
        if (!ship->isSensorsHidden())
            CloudEvents::publish(ship, 2);
    } else if (!ship->isSensorsHidden()) {
        if (Ship* attacker = CloudEvents::localAttacker(ship))
            CloudEvents::publish(attacker, 3);
    }
    // This has to follow the tests above: hiding the sensors first would silence both events of an
    // uncharged cloud.
    ship->setSensorsHidden();
    if (m_dustCloudGroup != nullptr)
        m_dustCloudGroup->addCollidingSquadron(ship->getSquadron());
}

DustCloud* DustCloud::Spawn(const char* groupName, const char* staticName, const vector3& position,
                            const vector3& velocity, const vector4& colour, float rotationDegrees, float radius)
{
    if (staticName == nullptr || staticGet(EntType::DustCloud, staticName, false) == nullptr)
        return nullptr;
    auto* cloud = new DustCloud(groupName, staticName);
    cloud->m_billboardRender.m_rotation = -rotationDegrees * kDegreesToRadians;
    cloud->setPosition(position);
    cloud->setVelocity(velocity);
    // Replaces the 1000 set by the constructor and rebuilds the collision bounds around the
    // position given above.
    cloud->setRadius(radius);
    cloud->m_colour = colour;
    cloud->randomizeVisual();
    if (universe != nullptr)
        universe->addAwakeEnt(cloud);
    return cloud;
}

// ---- What the local player and the broad phase answer here ----

// The local player is the universe's current one.
bool CloudEvents::ownedByLocalPlayer(const Ship* ship)
{
    // Without a universe or a current player, no ship counts as the local player's.
    const Player* local = universe != nullptr ? universe->getCurrentPlayer() : nullptr;
    return local != nullptr && ship != nullptr && ship->getPlayerOwner() == local;
}

// The span lists what it finds in the order its proxies were made, which a loaded game does not
// repeat: the clouds go by id, and each counts once its sphere meets the query's.
bool DustCloud::neighbours(const Collision::Sphere& sphere, std::vector<Ent*>& found) const
{
    if (universe == nullptr || universe->getCollisionSpan() == nullptr)
        return false;
    std::vector<void*> candidates;
    universe->getCollisionSpan()->Query(sphere, 16, candidates);
    // Results are appended, and what the caller already had in the list is left out of the sorting
    // and duplicate removal below. This cloud itself is not filtered out.
    const size_t before = found.size();
    for (void* user : candidates) {
        Ent* ent = static_cast<Ent*>(user);
        if (ent == nullptr)
            continue;
        const Collision::Sphere& other = ent->getBoundingSphere();
        const float reach = other.Radius + sphere.Radius;
        // Comparing squares avoids a root, and touching counts: radii of 300 and 200 meet at a
        // distance of exactly 500.
        if ((other.Center - sphere.Center).lengthSquared() <= reach * reach)
            found.push_back(ent);
    }
    std::sort(found.begin() + static_cast<std::ptrdiff_t>(before), found.end(),
              [](const Ent* l, const Ent* r) { return l->getEntID().getID() < r->getEntID().getID(); });
    // unique drops only adjacent repeats, so it relies on the sort having brought equal entries
    // together.
    found.erase(std::unique(found.begin() + static_cast<std::ptrdiff_t>(before), found.end()), found.end());
    // True only when this call added something, whatever the list held before.
    return found.size() > before;
}

// The centre of the clouds' centres' box and the distance from its low corner to it.
void DustCloudGroup::recomputePositionRadius()
{
    // An emptied group keeps its last position and radius.
    if (m_DustClouds.count() == 0)
        return;
    vector3 lo = m_DustClouds[0]->getBoundingSphere().Center;
    vector3 hi = lo;
    for (uint32_t i = 1; i < m_DustClouds.count(); ++i) {
        const vector3 c = m_DustClouds[i]->getBoundingSphere().Center;
        lo.minimum(c);
        hi.maximum(c);
    }
    m_position = (lo + hi) * 0.5f;
    // Centres at (0, 0, 0) and (600, 800, 0) give a middle of (300, 400, 0) and a radius of 500.
    // The clouds' own radii are not counted, so a single cloud gives 0.
    m_radius = (lo - m_position).length();
}
