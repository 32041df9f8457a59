/*
 * Carries one game object through a cinematic. start creates it, update evaluates the animated
 * local transform, places the object and derives a ship's velocity, and stop removes it. Between
 * calls the object is kept as an ID, and update and stop do nothing to it when getEnt returns
 * null. Creation, placement arithmetic and effect slots are delegated to the shared nis functions,
 * while this code holds the state they work on.
 */
#include "Source/Engine/NIS/MotionFollower.h"
#include "Source/Engine/NIS/MotionFollowerServices.h"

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
#include "Source/Engine/RenderAnim/AnimCurve.h"
#include "Source/Mathlib/fastmath.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// A missile of the type awake in the universe with its trail burning; null when it cannot be made.
Ent* createMissile(EntType type, const std::string& name)
{
    // Serves as the fallback creator passed to nisCreateObject, so it also receives types that are
    // not missiles and has to turn them down.
    if (type != EntType::Missile || !universe) return nullptr;
    auto* missile = new Missile(name.c_str(), nullptr, 0);
    // A missile without a valid ID has not been given to the universe yet, so it is deleted here.
    if (!missile->hasValidID()) {
        delete missile;
        return nullptr;
    }
    universe->addAwakeEnt(missile);
    EffectCreate::missileTrailEffect(missile, name.c_str());
    if (EngineTrailSystem* trails = missile->getEngineTrails()) trails->setTrailState(3);
    return missile;
}

// Compares without regard to case. The casts matter because tolower is undefined for negative char
// values other than EOF.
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

}  // namespace

// ---- MotionFollowerBase ----

MotionFollowerBase::MotionFollowerBase()
{
    // nisAddEffect takes only slots whose handle is invalid, so they have to start out that way.
    for (auto& effect : m_effects) effect = FXManager::InvalidHandle;
}

void MotionFollowerBase::setType(EntType type, const char* name, unsigned instance)
{
    m_type = type;
    // A null name is stored as an empty string, because a std::string cannot be assigned from
    // null.
    m_entName = name ? name : "";
    m_instance = instance;
}

void MotionFollowerBase::setDynamicFlag(unsigned mask, bool on)
{
    // The mask may hold several bits, and the others keep their state: flags 5 with mask 4
    // switched off leave 1.
    m_dynamicFlags = on ? (m_dynamicFlags | mask) : (m_dynamicFlags & ~mask);
}

void MotionFollowerBase::precache() { nisPrecache(m_type, m_entName); }

void MotionFollowerBase::start()
{
    // Restoring the initial flags keeps changes made during an earlier run from carrying over into
    // this one.
    m_dynamicFlags = m_initialDynamicFlags;
    // A follower whose type word was unknown creates nothing.
    if (toIndex(m_type) < 0 || toIndex(m_type) >= NUMBER_EntTypes) {
        m_object = EntID();
        return;
    }
    Ent* ent = createObject(m_type, m_entName);
    m_object = ent ? ent->getEntID() : EntID();
    nisHoldTrailThrust(ent);
}

void MotionFollowerBase::evaluateCurves(float t, vector3& pos, matrix3& orient)
{
    // The node has to be brought to time t before its translation and orientation are read.
    nodeUpdate(t);
    Ent* leader = m_leader ? m_leader->leaderPoint() : nullptr;
    if (leader) {
        const matrix3 L = leader->getCoordSys();
        // The local offset is turned by the leader's axes, then moved to the leader's position.
        // Without a leader the result stays local: the cinematic's origin is not applied here,
        // whereas update does apply it.
        pos = m_translation * L + leader->getPosition();
        orient = m_orientation * L;
    } else {
        pos = m_translation;
        orient = m_orientation;
    }
}

void MotionFollowerBase::placeObject(Ent* ent, float t, const vector3& pos, const matrix3& orient)
{
    // The opening step and a requested snap put the object in place through resetTransform. The
    // snap request lasts for one placement, so later steps go back to setTransform.
    if (t == 0.0f || m_snap) {
        ent->resetTransform(pos, orient);
        m_snap = false;
    } else {
        ent->setTransform(pos, orient);
    }
}

void MotionFollowerBase::update(float t, const vector3& origin, const matrix3& originOrient)
{
    vector3 old;
    vector3 pos;
    matrix3 orient;
    // Fetches the old position along with the new transform. It has to be read before placeObject
    // moves the object, since the velocity is the difference between the two.
    Ent* ent = nisFollowerStep(*this, m_leader, t, origin, originOrient, old, pos, orient);
    if (!ent) return;
    placeObject(ent, t, pos, orient);
    nisShipVelocity(ent, t, old, pos, m_velocity);
}

void MotionFollowerBase::renderTimeUpdate(float) { nisRefreshInterpolation(getEnt()); }

void MotionFollowerBase::stop()
{
    if (Ent* ent = getEnt()) {
        // Ships leave through makeDead, while other objects are deleted directly. The ID is
        // cleared afterwards in both cases.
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
    // The flag gives created resources a value, and createMissile covers the types that
    // nisCreateObject does not handle itself.
    return nisCreateObject(type, name, true, createMissile);
}

bool MotionFollowerBase::maybeTransfer()
{
    Ent* ent = getEnt();
    Ship* ship = ent ? ent->getShipPtr() : nullptr;
    Player* current = nisCinematicPlayer();
    if (!ship || !current) return false;
    const auto* shipStatic = dynamic_cast<const ShipStatic*>(ship->getStatic());
    // A ship of the current player's own race stays where it is, and the caller gets false.
    if (!shipStatic || uint32_t(shipStatic->raceHash) == Race::GetRaceHash(int(current->m_raceID))) return false;
    Squadron* squadron = ship->getSquadron();
    Player* owner = squadron ? squadron->getPlayerOwner() : nullptr;
    // The universe cannot be null here, because nisCinematicPlayer returns null without one and
    // that case has already left.
    Player* target = universe->getPlayer(1);
    if (!squadron || !owner || !target) return false;
    // Ownership moves by squadron, so the ship's whole squadron goes to player 1.
    owner->transferOneOfOurSquadronsTo(squadron, target);
    return true;
}

void MotionFollowerBase::addEffect(const FXManager::Handle& handle) { nisAddEffect(m_effects, handle); }

void MotionFollowerBase::stopEffects() { nisStopEffects(m_effects); }

void MotionFollowerBase::destroyEffects() { nisDestroyEffects(m_effects); }

// ---- MotionFollower ----

int MotionFollower::isCentreShip(const char* name, int)
{
    // The flag outranks the name: 2 for a ship marked by setCentreShip, 1 for a name that matches
    // in any case, 0 otherwise. The instance number plays no part.
    if (m_centreShip) return 2;
    if (name && sameNoCase(name, m_name)) return 1;
    return 0;
}

void MotionFollower::draw3d(int mode, const vector3&, const matrix3&)
{
    // Draws the leader's path, so a follower without a leader, or whose leader has no 3D curve,
    // draws nothing.
    if (m_leader && m_leader->getMotionPath() && m_leader->getMotionPath()->getCurve3D()) {
        m_leader->getMotionPath()->getCurve3D()->draw(float(mode));
    }
}
