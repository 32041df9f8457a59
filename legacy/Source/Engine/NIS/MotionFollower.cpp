#include "Source/Engine/NIS/MotionFollower.h"
#include "Source/Engine/NIS/MotionFollowerServices.h"

#include "Source/Engine/Ent.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// The leader's last key frames: its translation and orientation.
void leaderKeyframe(MotionLeader& leader, vector3& translation, matrix3& orientation)
{
    leader.getLastTranslationKeyframe(translation);
    leader.getLastOrientationKeyframe(orientation);
}

}  // namespace

void MotionFollower::setLastTranslationKeyframe(const vector3& v)
{
    if (!m_leader) {
        m_lastKey = v;
        return;
    }
    vector3 translation;
    matrix3 orientation;
    leaderKeyframe(*m_leader, translation, orientation);
    m_lastKey = mulTranspose(v - translation, orientation);
}

void MotionFollower::getLastTranslationKeyframe(vector3& v)
{
    if (!m_leader) {
        v = m_lastKey;
        return;
    }
    vector3 translation;
    matrix3 orientation;
    leaderKeyframe(*m_leader, translation, orientation);
    v = m_lastKey * orientation + translation;
}

void MotionFollower::start()
{
    m_dynamicFlags = m_initialDynamicFlags;
    Ent* ent = createObject(m_type, m_entName);
    m_object = ent ? ent->getEntID() : EntID();
    // The ship's type flag its static data gave it is set while the cinematic owns the ship.
    if (ent != nullptr && ent->getEntType() == EntType::Ship) ent->setAlwaysInRenderList(true);
    nisHoldTrailThrust(ent);
}

void MotionFollower::update(float t, const vector3& origin, const matrix3& originOrient)
{
    vector3 old;
    vector3 pos;
    matrix3 orient;
    Ent* ent = nisFollowerStep(*this, m_leader, t, origin, originOrient, old, pos, orient);
    if (!ent) return;
    if (t == 0.0f) {
        // The first place is no move: nothing is drawn blending from where the object was made.
        ent->resetTransform(pos, orient);
        ent->getInterpolData().resetTransform(pos, orient);
    } else {
        ent->setTransform(pos, orient);
    }
    nisShipVelocity(ent, t, old, pos, m_velocity);
}

void MotionFollower::renderTimeUpdate(float) { nisRefreshInterpolation(getEnt()); }

void MotionFollower::stop()
{
    if (Ent* ent = getEnt()) {
        if (ent->getEntType() == EntType::Ship) {
            ent->makeDead(static_cast<Ent::ReasonDied>(4), 0xFFFFFFFFu);
        } else {
            delete ent;
        }
    }
    m_object = EntID();
}

Ent* MotionFollower::createObject(EntType type, const std::string& name)
{
    // No missile here: a missile follower is the stand-in point.
    return nisCreateObject(type, name, false, nullptr);
}
