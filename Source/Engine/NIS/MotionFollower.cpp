#include "Source/Engine/NIS/MotionFollower.h"

#include <cmath>
#include <string_view>

#include "Source/Engine/Ent.h"
#include "Source/Engine/Ent/Pebble/Pebble.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/EngineTrailSystem.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/NURBSCurve.h"
#include "Source/Engine/PhysCoordSys.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/ShipController.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimVis/EffectCreate.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/RenderAnim/AnimCurve.h"
#include "Source/Mathlib/fastmath.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// The player whose cinematic this is: the first human seat in player order. Every peer of a game
// agrees on it, where the local player differs from peer to peer; in a single-player game it is
// the local player. Without any human seat (a game of computer players only), the local player.
Player* cinematicPlayer()
{
    if (universe == nullptr)
        return nullptr;
    if (const GameSettings* settings = GameSettings::Instance()) {
        for (uint32_t i = 0; i < universe->getPlayerCount(); ++i) {
            const GamePlayerInfo* slot = settings->GetGPInfoFromPlayerID(i);
            if (slot != nullptr && slot->slotType == GameSettings::PST_Human)
                return universe->getPlayer(static_cast<int32_t>(i));
        }
    }
    return universe->getCurrentPlayer();
}

bool sameNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

Ent* createPoint(const char* name)
{
    auto* point = new QV2_Point(name, vector3::zero, false);
    point->setCoordSys(matrix3::ident);
    point->setNISShip(true);
    return point;
}

}  // namespace

// ---- MotionFollowerBase ----

MotionFollowerBase::MotionFollowerBase()
{
    for (auto& effect : m_effects) effect = FXManager::InvalidHandle;
}

void MotionFollowerBase::setType(EntType type, const char* name, unsigned instance)
{
    m_type = type;
    m_entName = name ? name : "";
    m_instance = instance;
}

void MotionFollowerBase::setDynamicFlag(unsigned mask, bool on)
{
    m_dynamicFlags = on ? (m_dynamicFlags | mask) : (m_dynamicFlags & ~mask);
}

void MotionFollowerBase::precache()
{
    switch (m_type) {
    case EntType::Ship:
    case EntType::Volume:
    case EntType::Asteroid:
    case EntType::Salvage:
    case EntType::DustCloud:
    case EntType::Pebble:
    case EntType::Cloud: staticGet(m_type, m_entName, false); break;
    default: break;
    }
}

void MotionFollowerBase::start()
{
    m_dynamicFlags = m_initialDynamicFlags;
    // A follower whose type word was unknown creates nothing.
    if (toIndex(m_type) < 0 || toIndex(m_type) >= NUMBER_EntTypes) {
        m_object = EntID();
        return;
    }
    Ent* ent = createObject(m_type, m_entName);
    m_object = ent ? ent->getEntID() : EntID();
    if (ent && ent->getEntType() == EntType::Ship) {
        if (EntWithMesh* mesh = ent->getEntMeshPtr()) {
            if (EngineTrailSystem* trails = mesh->getEngineTrails()) {
                trails->enableThrustUpdate(false);
                trails->setThrustStrength(1.0f);
            }
        }
    }
}

void MotionFollowerBase::evaluateCurves(float t, vector3& pos, matrix3& orient)
{
    nodeUpdate(t);
    Ent* leader = m_leader ? m_leader->leaderPoint() : nullptr;
    if (leader) {
        const matrix3 L = leader->getCoordSys();
        pos = m_translation * L + leader->getPosition();
        orient = m_orientation * L;
    } else {
        pos = m_translation;
        orient = m_orientation;
    }
}

void MotionFollowerBase::placeObject(Ent* ent, float t, const vector3& pos, const matrix3& orient)
{
    if (t == 0.0f || m_snap) {
        ent->resetTransform(pos, orient);
        m_snap = false;
    } else {
        ent->setTransform(pos, orient);
    }
}

void MotionFollowerBase::update(float t, const vector3& origin, const matrix3& originOrient)
{
    nodeUpdate(t);
    Ent* ent = getEnt();
    if (!ent) return;
    const vector3 old = ent->getPosition();
    vector3 pos;
    matrix3 orient;
    Ent* leader = m_leader ? m_leader->leaderPoint() : nullptr;
    if (leader) {
        const matrix3 L = leader->getCoordSys();
        pos = m_translation * L + leader->getPosition();
        orient = m_orientation * L;
    } else {
        pos = m_translation * originOrient + origin;
        orient = m_orientation * originOrient;
    }
    placeObject(ent, t, pos, orient);
    if (t > 0.0f && ent->getEntType() == EntType::Ship) {
        m_velocity = (pos - old) / UniverseUpdatePeriod;
        if (EntWithMesh* mesh = ent->getEntMeshPtr()) {
            if (EngineTrailSystem* trails = mesh->getEngineTrails()) trails->setVelocity(m_velocity);
        }
    }
}

void MotionFollowerBase::renderTimeUpdate(float)
{
    if (Ent* ent = getEnt()) ent->getInterpolData().update(true, 1.0f);
}

void MotionFollowerBase::stop()
{
    if (Ent* ent = getEnt()) {
        if (ent->getEntType() == EntType::Ship) {
            ent->makeDead(static_cast<Ent::ReasonDied>(5), 0xFFFFFFFFu, nullptr);
        } else {
            delete ent;
        }
    }
    m_object = EntID();
}

Ent* MotionFollowerBase::createObject(EntType type, const std::string& name)
{
    Ent* created = nullptr;
    Player* current = cinematicPlayer();
    switch (type) {
    case EntType::Ship: {
        if (!current) break;
        Squadron* squadron = EntFactory::instance()->createSquadron("NIS_Squad", name.c_str(), current->m_playerIndex, 1);
        Ship* ship = squadron ? squadron->getLeadShip() : nullptr;
        if (!ship) break;
        ship->setNISShip(true);
        squadron->rouse();
        squadron->setTactics(PASSIVE);
        ship->enableControllerSteering(false);
        if (ShipController* controller = ship->getShipController()) controller->m_shipLetsRun = false;
        created = ship;
        break;
    }
    case EntType::Volume: return createPoint(name.c_str());
    case EntType::Asteroid:
    case EntType::Salvage: {
        Resource* resource = type == EntType::Asteroid ? static_cast<Resource*>(new Asteroid(name.c_str(), false))
                                                       : static_cast<Resource*>(new Salvage(name.c_str(), false));
        if (!resource->hasValidID()) {
            delete resource;
            break;
        }
        resource->setResourceValue(QV2_Fixed<10>(100));
        resource->setNISShip(true);
        universe->addAwakeEnt(resource);
        created = resource;
        break;
    }
    case EntType::Missile: {
        if (!universe) break;
        auto* missile = new Missile(name.c_str(), nullptr, 0);
        if (!missile->hasValidID()) {
            delete missile;
            break;
        }
        universe->addAwakeEnt(missile);
        EffectCreate::missileTrailEffect(missile, name.c_str());
        if (EngineTrailSystem* trails = missile->getEngineTrails()) trails->setTrailState(3);
        created = missile;
        break;
    }
    case EntType::Pebble: {
        if (!universe) break;
        auto* pebble = new Pebble(name.c_str());
        if (!pebble->hasValidID()) {
            delete pebble;
            break;
        }
        pebble->setNISShip(true);
        universe->addAwakeEnt(pebble);
        created = pebble;
        break;
    }
    default: break;
    }
    if (created) return created;
    Ent* point = createPoint("badNISFollower");
    if (!point) dbFatalfAux("Could not create a Point Ent for the NIS\n");
    return point;
}

bool MotionFollowerBase::maybeTransfer()
{
    Ent* ent = getEnt();
    Ship* ship = ent ? ent->getShipPtr() : nullptr;
    Player* current = cinematicPlayer();
    if (!ship || !current) return false;
    const auto* shipStatic = dynamic_cast<const ShipStatic*>(ship->getStatic());
    if (!shipStatic || uint32_t(shipStatic->raceHash) == Race::GetRaceHash(int(current->m_raceID))) return false;
    Squadron* squadron = ship->getSquadron();
    Player* owner = squadron ? squadron->getPlayerOwner() : nullptr;
    Player* target = universe->getPlayer(1);
    if (!squadron || !owner || !target) return false;
    owner->transferOneOfOurSquadronsTo(squadron, target);
    return true;
}

void MotionFollowerBase::addEffect(const FXManager::Handle& handle)
{
    FXManager* fx = FXManager::Instance();
    for (auto& effect : m_effects) {
        if (fx && effect.isValid() && fx->ObjectIsDead(effect)) effect = FXManager::InvalidHandle;
    }
    for (auto& effect : m_effects) {
        if (!effect.isValid()) {
            effect = handle;
            return;
        }
    }
}

void MotionFollowerBase::stopEffects()
{
    FXManager* fx = FXManager::Instance();
    if (!fx) return;
    for (auto& effect : m_effects) {
        if (effect.isValid()) fx->ObjectStop(effect);
    }
}

void MotionFollowerBase::destroyEffects()
{
    FXManager* fx = FXManager::Instance();
    if (!fx) return;
    for (auto& effect : m_effects) {
        if (effect.isValid()) fx->ObjectDestroy(effect);
    }
}

// ---- MotionFollower ----

int MotionFollower::isCentreShip(const char* name, int)
{
    if (m_centreShip) return 2;
    if (name && sameNoCase(name, m_name)) return 1;
    return 0;
}

void MotionFollower::draw3d(int mode, const vector3&, const matrix3&)
{
    if (m_leader && m_leader->getMotionPath() && m_leader->getMotionPath()->getCurve3D()) {
        m_leader->getMotionPath()->getCurve3D()->draw(float(mode));
    }
}
