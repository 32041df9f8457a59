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

// The objects' deterministic stream gives the jump intervals; the render stream every visual.
constexpr int32_t kDustCloudObjectStream = 7;
constexpr int32_t kDustCloudDisplayStream = 17;
constexpr float kDustCloudPi = 3.14159265358979f;

const ITweak::DustCloudTweaks& Tuning()
{
    static const ITweak::DustCloudTweaks defaults = [] {
        ITweak::DustCloudTweaks t{};
        t.damageToChargeFactor = 1.0f;
        t.jumpRadiusMultiplier = 1.5f;
        t.maxCharge = 1.0f;
        t.chargeDropPerUpdate = 0.2f;
        t.chargedPercentage = 0.1f;
        t.progressLightningChargeDifference = 100.0f;
        for (int i = 0; i < 4; ++i)
            t.chargedColour[i] = t.chargedEmissiveColour[i] = t.sensorsOutlineColour[i] = 1.0f;
        t.chargedEmissiveFalloffTime = 1.0f;
        t.maxSpinSpeed = 0.1f;
        t.wobbleFrequency = 3.0f;
        t.wobbleAmplitude = 20.0f;
        t.timeBetweenLightningMin = t.timeBetweenLightningMax = 2.0f;
        t.timeBetweenChargedLightningMin = t.timeBetweenChargedLightningMax = 2.0f;
        t.radiusScale = 0.8f;
        return t;
    }();
    const ITweak* tweak = ITweak::i();
    return tweak != nullptr ? tweak->DustCloud : defaults;
}

float NebulaRadiusScale()
{
    const ITweak* tweak = ITweak::i();
    return tweak != nullptr ? tweak->Nebula.radiusScale : 0.8f;
}

float Uniform(int32_t stream, float low, float high)
{
    if (randomStreams == nullptr)
        return low;
    return low + (high - low) * randomUnit(randomStreams->stream(stream).hashRandom());
}

float TickLength() { return UniverseUpdatePeriod; }

bool s_ambientOverride = false;
vector4 s_ambientColour(0.0f, 0.0f, 0.0f, 0.0f);

}  // namespace

// ---- The cloud events ----

namespace CloudEvents {

bool ownedByLocalPlayer(const Ship* ship)
{
    const GameSettings* settings = GameSettings::Instance();
    const Player* owner = ship != nullptr ? ship->getPlayerOwner() : nullptr;
    return settings != nullptr && owner != nullptr &&
           static_cast<int32_t>(owner->m_playerIndex) == settings->GetLocalPlayerIndex();
}

Ship* localAttacker(Ship* ship)
{
    const Selection& attackers = ship->getShipsAttacking();
    for (uint32_t i = 0; i < attackers.count(); ++i) {
        Ship* attacker = attackers[i] != nullptr ? attackers[i]->getShipPtr() : nullptr;
        if (attacker != nullptr && ownedByLocalPlayer(attacker))
            return attacker;
    }
    return nullptr;
}

void publish(Ship* ship, int32_t code)
{
    GameEventSys* events = GameEventSys::Instance();
    if (events == nullptr || ship == nullptr)
        return;
    events->PublishEvent(GameEvent_CloudEvent(ship->getPlayerOwner(), code, ship));
}

}  // namespace CloudEvents

// ---- The squadrons inside a group ----

constexpr SaveData NebulaGroupBase::s_rows[1] = {
    SaveRow::Custom("m_squadronsInside", QV_SAVE_OFFSET(NebulaGroupBase, m_squadronsInside), &NebulaGroupBase::SaveInside,
                    &NebulaGroupBase::LoadInside, SDF_Determ),
};

void NebulaGroupBase::addCollidingSquadron(Squadron* squadron)
{
    if (squadron != nullptr)
        m_squadronsInside[squadron->m_id] = 1.0f;
}

bool NebulaGroupBase::update(float dt)
{
    for (auto it = m_squadronsInside.begin(); it != m_squadronsInside.end();) {
        it->second -= dt;
        if (it->second <= 0.0f)
            it = m_squadronsInside.erase(it);
        else
            ++it;
    }
    return false;
}

void NebulaGroupBase::getSquadronsInside(ENTGroup& group, uint32_t playerIndex) const
{
    if (universe == nullptr)
        return;
    for (const auto& entry : m_squadronsInside) {
        Squadron* squadron = universe->findSquadron(entry.first);
        const Player* owner = squadron != nullptr ? squadron->getPlayerOwner() : nullptr;
        if (owner != nullptr && static_cast<uint32_t>(owner->m_playerIndex) == playerIndex)
            group.addSquadronToENTGroup(squadron);
    }
}

bool NebulaGroupBase::areAnySquadronsInside(const ENTGroup& group) const
{
    for (const Squadron* squadron : group.getSquadrons()) {
        if (squadron != nullptr && !squadron->m_sleeping && m_squadronsInside.count(squadron->m_id) != 0)
            return true;
    }
    return false;
}

void NebulaGroupBase::removeSquadronsInside(SquadronList& list) const
{
    for (auto it = list.begin(); it != list.end();) {
        Squadron* squadron = *it;
        const bool inside = squadron == nullptr || squadron->tryToGetCommand(COMMAND_Launch) != nullptr ||
                            squadron->m_sleeping || m_squadronsInside.count(squadron->m_id) != 0;
        if (inside)
            it = list.erase(it);
        else
            ++it;
    }
}

bool NebulaGroupBase::SaveInside(void* member, SaveGameData* data, SaveType)
{
    const auto& inside = *static_cast<const std::map<uint32_t, float>*>(member);
    SaveStream* s = data->getStream();
    s->Write(static_cast<uint32_t>(inside.size()));
    for (const auto& entry : inside) {
        s->Write(entry.first);
        s->Write(entry.second);
    }
    return true;
}

bool NebulaGroupBase::LoadInside(void* member, SaveGameData* data)
{
    auto& inside = *static_cast<std::map<uint32_t, float>*>(member);
    SaveStream* s = data->getStream();
    inside.clear();
    uint32_t count = 0;
    if (!s->Read(count))
        return false;
    for (uint32_t i = 0; i < count && !s->overran(); ++i) {
        uint32_t id = 0;
        float seconds = 0.0f;
        if (!s->Read(id) || !s->Read(seconds))
            return false;
        inside[id] = seconds;
    }
    return !s->overran();
}

bool NebulaGroupBase::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<NebulaGroupBase::s_rows>(data, "NebulaGroupBase", this, type);
}

bool NebulaGroupBase::restore(SaveGameData* data) { return data->readChunks("NebulaGroupBase", this, s_rows); }

// ---- Dust clouds: construction and saving ----

struct DustCloudSaveAccess {
    static const SaveData rows[12];
    static const SaveData groupRows[4];
};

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

constexpr SaveData DustCloudSaveAccess::groupRows[4] = {
    SaveRow::Kind("m_name", QV_SAVE_OFFSET(DustCloudGroup, m_name), SDT_String, 1, 0, SDF_Determ),
    SaveRow::Embedded<Selection>("m_DustClouds", QV_SAVE_OFFSET(DustCloudGroup, m_DustClouds), 1, SDF_Determ),
    SaveRow::Plain("m_position", QV_SAVE_OFFSET(DustCloudGroup, m_position), 4, 3, SDF_Determ),
    SaveRow::Plain("m_radius", QV_SAVE_OFFSET(DustCloudGroup, m_radius), 4, 1, SDF_Determ),
};

DustCloud::DustCloud(const char* groupName, const char* typeName, bool canBeToppedUp)
    : Resource(EntType::DustCloud, typeName, canBeToppedUp),
      m_billboardRender(Tuning().wobbleFrequency, Tuning().wobbleAmplitude)
{
    if (groupName != nullptr)
        m_dustCloudGroup = DustCloudGroupManager::instance()->findOrCreateGroup(groupName, this);
    const GameSettings* settings = GameSettings::Instance();
    const uint32_t players = settings != nullptr ? settings->getMaxPlayers() : 0;
    for (uint32_t player = 0; player < players; ++player)
        getVisibility().visualSpot(player);
    m_areaSphere = Collision::Sphere(m_position, m_radius * NebulaRadiusScale());
}

DustCloud::DustCloud(SaveGameData* data) : Resource(EntType::DustCloud, data) {}

DustCloud::~DustCloud()
{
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
    Resource::postRestore(data);
    postCreateSetup();
}

const DustCloudStatic* DustCloud::getDustCloudStatic() const { return dynamic_cast<const DustCloudStatic*>(getStatic()); }

bool DustCloud::chargeable() const
{
    const DustCloudStatic* type = getDustCloudStatic();
    return type == nullptr || type->chargeable;
}

float DustCloud::damageMultiplier() const
{
    const DustCloudStatic* type = getDustCloudStatic();
    return type != nullptr ? type->damageMultiplier : 1.0f;
}

bool DustCloud::latchShip(Ship* ship) { return harvesterLatch(ship); }

// stand-in: none
void DustCloud::SetAmbientOverride(bool on, const vector4& colour)
{
    StandIn::record("DustCloud::SetAmbientOverride", on ? 1 : 0);
    s_ambientOverride = on;
    s_ambientColour = colour;
}

bool DustCloud::ambientOverride(vector4* colour)
{
    if (colour != nullptr)
        *colour = s_ambientColour;
    return s_ambientOverride;
}

// ---- Geometry ----

void DustCloud::setPosition(const vector3& position)
{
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
        boundingSphere.Radius = radius * Tuning().radiusScale;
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
    if (m_effect == 0) {
        const std::string name = std::string("res_") + getEntName();
        m_effect = SimHooks::effects().environment(this, name.c_str(), Uniform(kDustCloudDisplayStream, 0.75f, 1.25f),
                                                        30.0f);
    }
    setRadius(m_radius);
}

// ---- Charge ----

void DustCloud::charge(float amount)
{
    if (!chargeable())
        return;
    m_currentCharge += amount;
    m_chargedInLastFrame = true;
}

bool DustCloud::isCharged() const
{
    const ITweak::DustCloudTweaks& t = Tuning();
    return chargeable() && m_currentCharge > t.maxCharge * t.chargedPercentage;
}

float DustCloud::getChargedFactor() const
{
    if (!chargeable())
        return 0.0f;
    const ITweak::DustCloudTweaks& t = Tuning();
    const float level = t.maxCharge * t.chargedPercentage;
    if (level == 0.0f) {
        dbFatalfAux("Either maxCharge or chargedPercentage in the dustcloud part of tuning.lua is zero. It shouldn't be!");
        return 0.0f;
    }
    return std::min(m_currentCharge / level, 1.0f);
}

vector4 DustCloud::getColour() const
{
    const float f = getChargedFactor();
    const float* charged = Tuning().chargedColour;
    return vector4(charged[0] * f + m_colour.x * (1.0f - f), charged[1] * f + m_colour.y * (1.0f - f),
                   charged[2] * f + m_colour.z * (1.0f - f), m_colour.w);
}

void DustCloud::clampCharge() { m_currentCharge = std::clamp(m_currentCharge, 0.0f, Tuning().maxCharge); }

float DustCloud::lightningInterval()
{
    const ITweak::DustCloudTweaks& t = Tuning();
    return Uniform(kDustCloudObjectStream, t.timeBetweenLightningMin, t.timeBetweenLightningMax);
}

vector3 DustCloud::randomPoint() const
{
    vector3 direction(Uniform(kDustCloudDisplayStream, -1.0f, 1.0f), Uniform(kDustCloudDisplayStream, -1.0f, 1.0f),
                      Uniform(kDustCloudDisplayStream, -1.0f, 1.0f));
    const float length = direction.length();
    direction = length > 0.0f ? direction * (1.0f / length) : vector3(0.0f, 0.0f, 1.0f);
    return m_position + direction * (m_radius * 0.5f);
}

bool DustCloud::jumpToNeighbours(float minimumDifference, bool newStartPoint)
{
    m_emissiveFactor = 1.0f;
    m_lastTimeLightning = 0.0f;
    if (universe == nullptr)
        return false;
    std::vector<Ent*> found;
    universe->Query(Collision::Sphere(m_position, m_radius * Tuning().jumpRadiusMultiplier), 16, found);
    if (found.size() < 2)
        return false;
    DustCloud* best = nullptr;
    float bestRatio = 0.0f;
    for (Ent* ent : found) {
        if (ent == this || ent == nullptr || ent->getEntType() != EntType::DustCloud)
            continue;
        auto* other = static_cast<DustCloud*>(ent);
        if (!other->chargeable())
            continue;
        const float difference = m_currentCharge - other->m_currentCharge;
        if (!(difference > minimumDifference))
            continue;
        const float distance = (other->m_position - m_position).length();
        const float ratio = distance > 0.0f ? difference / distance : FLT_MAX;
        if (best == nullptr || ratio > bestRatio) {
            best = other;
            bestRatio = ratio;
        }
    }
    if (best == nullptr)
        return false;
    const float average = (m_currentCharge + best->m_currentCharge) * 0.5f;
    if (chargeable()) {
        m_currentCharge = average;
        clampCharge();
    }
    if (best->chargeable()) {
        best->m_currentCharge = average;
        best->clampCharge();
    }
    best->m_hitByLightning = true;
    // Display only from here.
    if (newStartPoint)
        m_lightningPoint = randomPoint();
    best->m_lightningPoint = best->randomPoint();
    const DustCloudStatic* type = getDustCloudStatic();
    if (type != nullptr && !type->lightningEffectName.empty())
        SimHooks::effects().lightning(type->lightningEffectName.c_str(), m_lightningPoint, best->m_lightningPoint);
    return true;
}

bool DustCloud::update(float dt)
{
    const ITweak::DustCloudTweaks& t = Tuning();
    if (chargeable()) {
        // A fixed amount per tick: the tick's length is not applied.
        m_currentCharge -= t.chargeDropPerUpdate;
        m_lastTimeLightning = std::max(0.0f, m_lastTimeLightning - dt);
        if (m_hitByLightning) {
            jumpToNeighbours(t.progressLightningChargeDifference, false);
            m_hitByLightning = false;
            m_lastTimeLightning = lightningInterval();
        } else if (m_lastTimeLightning <= 0.0f) {
            m_lastTimeLightning = lightningInterval();
            if (m_currentCharge > t.maxCharge)
                jumpToNeighbours(0.0f, true);
        }
        clampCharge();
    }
    // Display: the charged-lightning effects.
    if (isCharged() || m_chargedInLastFrame) {
        m_lastChargedLightning -= dt;
        if (m_lastChargedLightning <= 0.0f) {
            m_lastChargedLightning =
                Uniform(kDustCloudDisplayStream, t.timeBetweenChargedLightningMin, t.timeBetweenChargedLightningMax);
            m_emissiveFactor = 1.0f;
            const DustCloudStatic* type = getDustCloudStatic();
            if (type != nullptr && !type->chargedLightningEffectName.empty()) {
                const vector3 from = randomPoint();
                SimHooks::effects().lightning(type->chargedLightningEffectName.c_str(), from, randomPoint());
            }
        }
    }
    m_chargedInLastFrame = false;
    return Resource::update(dt);
}

void DustCloud::fadeGlow(float elapsed)
{
    const float falloff = Tuning().chargedEmissiveFalloffTime;
    if (falloff > 0.0f)
        m_emissiveFactor = std::max(0.0f, m_emissiveFactor - elapsed / falloff);
}

float DustCloud::drawFade(float distance, float meshRenderLimit, float sensorsZoom)
{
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
        if (!ship->isInChargedDustCloud()) {
            ship->setInChargedDustCloud();
            const auto* type = dynamic_cast<const ShipStatic*>(ship->getStatic());
            const float rate = type != nullptr ? type->dustCloudDamageTime : 0.0f;
            const float damage =
                rate * TickLength() * ship->getMultiplier(DUSTCLOUDSENSITIVITY) * damageMultiplier();
            ship->takeDamage(damage, nullptr, 0, Ent::RD_Damage, false);
            CloudEvents::publish(ship, 4);
        }
    } else if (!ship->isSensorsHidden()) {
        if (CloudEvents::ownedByLocalPlayer(ship))
            CloudEvents::publish(ship, 2);
        else if (Ship* attacker = CloudEvents::localAttacker(ship))
            CloudEvents::publish(attacker, 3);
    }
    ship->setSensorsHidden();
    if (m_dustCloudGroup != nullptr)
        m_dustCloudGroup->addCollidingSquadron(ship->getSquadron());
}

// ---- Spawning ----

DustCloud* DustCloud::Spawn(const char* groupName, const char* type, const vector3& position, const vector3& velocity,
                            const vector4& colour, float rollDegrees, float radius, int32_t amount,
                            bool amountIsPercent, bool canBeToppedUp)
{
    recordCloudSpawn("DustCloud::Spawn", groupName, type, position, velocity, colour, rollDegrees, radius, amount,
                     amountIsPercent, canBeToppedUp);
    if (type == nullptr || staticGet(EntType::DustCloud, type, false) == nullptr)
        return nullptr;
    auto* cloud = new DustCloud(groupName, type, canBeToppedUp);
    cloud->m_billboardRender.m_rotation = -rollDegrees * kDustCloudPi / 180.0f;
    cloud->setPosition(position);
    cloud->setVelocity(velocity);
    cloud->getInterpolData().resetTransform(position, cloud->getCoordSys());
    cloud->m_radius = radius;
    cloud->m_colour = colour;
    cloud->m_billboardRender.m_spin = Uniform(kDustCloudDisplayStream, -1.0f, 1.0f) * Tuning().maxSpinSpeed;
    cloud->m_billboardRender.m_phase = Uniform(kDustCloudDisplayStream, 0.0f, 2.0f * kDustCloudPi);
    const ResourceStatic* record = cloud->getResourceStatic();
    const int64_t whole = amountIsPercent
                              ? static_cast<int64_t>(amount) * (record != nullptr ? record->resourceValue : 0) / 100
                              : amount;
    cloud->setResourceValue(QV2_Fixed<10>(static_cast<int32_t>(whole)));
    if (universe != nullptr)
        universe->addAwakeEnt(cloud);
    cloud->postCreateSetup();
    return cloud;
}

// ---- Groups ----

void DustCloudGroup::recomputePositionRadius()
{
    vector3 min, max, centre;
    m_DustClouds.getExtents(&min, &max, &centre);
    m_position = centre;
    m_radius = (min - centre).length();
}

bool DustCloudGroup::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<DustCloudSaveAccess::groupRows>(data, "DustCloudGroup", this, type) &&
           NebulaGroupBase::save(data, type);
}

bool DustCloudGroup::restore(SaveGameData* data)
{
    return data->readChunks("DustCloudGroup", this, DustCloudSaveAccess::groupRows) && NebulaGroupBase::restore(data);
}

// ---- Groups by name ----

template <class Group>
Group* NamedGroups<Group>::findOrCreate(const char* name)
{
    const std::string key = name != nullptr ? name : "";
    auto it = m_groups.find(key);
    if (it == m_groups.end())
        it = m_groups.emplace(key, new Group(key)).first;
    return it->second;
}

template <class Group>
Group* NamedGroups<Group>::find(const char* name) const
{
    const auto it = m_groups.find(name != nullptr ? name : "");
    return it != m_groups.end() ? it->second : nullptr;
}

template <class Group>
void NamedGroups<Group>::update(float dt)
{
    for (auto it = m_groups.begin(); it != m_groups.end();) {
        if (it->second->update(dt)) {
            it->second->releaseMembers();
            delete it->second;
            it = m_groups.erase(it);
        } else {
            ++it;
        }
    }
}

template <class Group>
void NamedGroups<Group>::clear()
{
    for (auto& entry : m_groups) {
        entry.second->releaseMembers();
        delete entry.second;
    }
    m_groups.clear();
}

template <class Group>
bool NamedGroups<Group>::Save(void* member, SaveGameData* data, SaveType)
{
    const auto& groups = static_cast<const NamedGroups*>(member)->m_groups;
    SaveStream* s = data->getStream();
    s->Write(static_cast<uint32_t>(groups.size()));
    for (const auto& entry : groups) {
        s->Write(entry.first.c_str());
        if (!data->writeSaveObjPtr(Group::kKind, entry.second))
            return false;
    }
    return true;
}

template <class Group>
bool NamedGroups<Group>::Load(void* member, SaveGameData* data)
{
    auto* self = static_cast<NamedGroups*>(member);
    SaveStream* s = data->getStream();
    uint32_t count = 0;
    if (!s->Read(count))
        return false;
    self->clear();
    for (uint32_t i = 0; i < count && !s->overran(); ++i) {
        std::string name;
        SaveObject* object = nullptr;
        if (!s->Read(&name) || !data->readSaveObjPtr(Group::kKind, object))
            return false;
        auto* group = dynamic_cast<Group*>(object);
        if (group == nullptr) {
            dbFatalfAux("The saved %s group (%s) is not one", Group::kKind, name.c_str());
            continue;
        }
        if (!self->m_groups.emplace(name, group).second)
            dbFatalfAux("The %s group (%s) is saved twice", Group::kKind, name.c_str());
    }
    return !s->overran();
}

template class NamedGroups<DustCloudGroup>;
template class NamedGroups<NebulaGroup>;

void DustCloudGroup::releaseMembers()
{
    for (uint32_t i = 0; i < m_DustClouds.count(); ++i) {
        if (Ent* cloud = m_DustClouds[i]; cloud != nullptr && cloud->getEntType() == EntType::DustCloud)
            static_cast<DustCloud*>(cloud)->forgetGroup();
    }
}

DustCloudGroupManager* DustCloudGroupManager::s_instance = nullptr;

DustCloudGroupManager* DustCloudGroupManager::instance()
{
    if (s_instance == nullptr)
        s_instance = new DustCloudGroupManager();
    return s_instance;
}

// stand-in: none
bool DustCloudGroupManager::startup()
{
    StandIn::record("DustCloudGroupManager::startup");
    // A game starts with no group of an earlier one.
    delete s_instance;
    s_instance = new DustCloudGroupManager();
    return true;
}

// stand-in: none
bool DustCloudGroupManager::shutdown()
{
    StandIn::record("DustCloudGroupManager::shutdown");
    delete s_instance;
    s_instance = nullptr;
    return true;
}

DustCloudGroup* DustCloudGroupManager::findOrCreateGroup(const char* name, DustCloud* cloud)
{
    DustCloudGroup* group = m_DustCloudGroup.findOrCreate(name);
    if (cloud != nullptr)
        group->addDustCloud(cloud);
    return group;
}

// stand-in: none
void DustCloudGroupManager::update(float dt)
{
    StandIn::record("DustCloudGroupManager::update");
    m_DustCloudGroup.update(dt);
}

// stand-in: none
bool DustCloudGroupManager::recomputeDustCloudGroups()
{
    StandIn::record("DustCloudGroupManager::recomputeDustCloudGroups");
    for (const auto& entry : instance()->m_DustCloudGroup.map())
        entry.second->recomputePositionRadius();
    return true;
}

// stand-in: none
bool DustCloudGroupManager::saveStatics(SaveGameData* data, SaveType type)
{
    StandIn::record("DustCloudGroupManager::saveStatics");
    const SaveData rows[1] = {SaveRow::Custom("m_DustCloudGroup", 0, &NamedGroups<DustCloudGroup>::Save,
                                              &NamedGroups<DustCloudGroup>::Load, SDF_Determ)};
    return data->saveChunks("DustCloudGroupManager", &instance()->m_DustCloudGroup, rows, type);
}

// stand-in: none
bool DustCloudGroupManager::restoreStatics(SaveGameData* data)
{
    StandIn::record("DustCloudGroupManager::restoreStatics");
    const SaveData rows[1] = {SaveRow::Custom("m_DustCloudGroup", 0, &NamedGroups<DustCloudGroup>::Save,
                                              &NamedGroups<DustCloudGroup>::Load, SDF_Determ)};
    return data->readChunks("DustCloudGroupManager", &instance()->m_DustCloudGroup, rows);
}
