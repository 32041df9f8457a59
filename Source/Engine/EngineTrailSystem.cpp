// What both editions' trail systems share: the thrust and velocity setters, the thrust ramp with
// the automatic start and stop, the trails started for the nozzles, the state changes and the
// restart of every trail.
#include "Source/Engine/EngineTrailSystem.h"

#include <cfloat>
#include <cmath>

#include "Source/Engine/EngineTrail.h"
#include "Source/Engine/EngineTrailManager.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Render/Objects/Texture.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// The four-character warning key "EGTS".
constexpr uint32_t kSharedTrailWarningKey = 1162302547u;

}  // namespace

// Records ---------------------------------------------------------------------------------------

void EngineTrailStatic::setTexture(unsigned long index, Texture* texture)
{
    if (index >= m_numNozzles || index >= m_nozzles.size())
        return;
    Tweaks& record = *m_nozzles[index];
    // Setting the same texture again must not reach the release below: if the record held the last
    // reference, the texture would be gone before it was referenced again. It also keeps the count
    // at one reference per record.
    if (record.texture == texture)
        return;
    if (record.texture != nullptr)
        record.texture->release();
    record.texture = texture;
    if (texture != nullptr)
        texture->reference();
}

void EngineTrailStatic::setNumNozzles(unsigned long n)
{
    // engineTrailShapePrep calls this before each shape chunk, so an unchanged count has to keep
    // the records with the shapes and tuning already stored in them.
    if (n == m_numNozzles)
        return;
    if (n == 0) {
        for (Tweaks* record : m_nozzles) {
            // The record holds its own reference to the texture, taken in setTexture, and has to
            // give it back before it goes.
            if (record->texture != nullptr)
                record->texture->release();
            delete record;
        }
        m_nozzles.clear();
        m_numNozzles = 0;
        return;
    }
    for (unsigned long i = 0; i < n; ++i)
        m_nozzles.push_back(new Tweaks);
    m_numNozzles = n;
}

EngineTrailStatic::Tweaks* EngineTrailStatic::getTweaks(unsigned long index)
{
    // The const overload does the range check and the warning. Casting its result back is sound
    // because this object is not const here.
    return const_cast<Tweaks*>(static_cast<const EngineTrailStatic*>(this)->getTweaks(index));
}

const EngineTrailStatic::Tweaks* EngineTrailStatic::getTweaks(unsigned long index) const
{
    if (index < m_numNozzles && index < m_nozzles.size())
        return m_nozzles[index];
    dbWarningfAux(kSharedTrailWarningKey, "EngineTrailStatic::getTweaks requesing index(%d) that doesn't exist.\n",
                  static_cast<int>(index));
    return nullptr;
}

float EngineTrailStatic::getLingerTime(unsigned long index) const
{
    if (index < m_numNozzles && index < m_nozzles.size())
        return m_nozzles[index]->lingerTime;
    dbWarningfAux(kSharedTrailWarningKey, "EngineTrailStatic::getLingerTime requesing index(%d) that doesn't exist.\n",
                  static_cast<int>(index));
    return 0.0f;
}

EngineTrailShape* EngineTrailStatic::getShape(unsigned long index)
{
    // Unlike getTweaks, a missing index gives null without a warning; setShape then does nothing.
    return index < m_numNozzles && index < m_nozzles.size() ? &m_nozzles[index]->shape : nullptr;
}

// Systems ---------------------------------------------------------------------------------------

void EngineTrailSystem::setThrustStrength(float thrust)
{
    m_thrustStrength = thrust;
    const float d = thrust - m_displayedThrust;
    // A change of 0.01 or more shows at once and cancels a pending rate. A smaller one, say 0.500
    // to 0.505, leaves 0.005 as the rate, and the next thrustStep closes the gap.
    if (std::fabs(d) >= 0.01f) {
        m_displayedThrust = thrust;
        m_thrustRate = 0.0f;
    } else {
        m_thrustRate = d;
    }
}

void EngineTrailSystem::setVelocity(const vector3& velocity) { m_velocity = velocity; }

// Brings the displayed thrust up to date first, because the automatic start and stop below judge
// by that value. An m_stopTime of FLT_MAX means that no stop is pending.
void EngineTrailSystem::thrustStep(float time, float dt, float stopDelay)
{
    if (m_thrustRate != 0.0f) {
        if (std::fabs(m_thrustStrength - m_displayedThrust) <= 0.01f) {
            m_displayedThrust = m_thrustStrength;
            m_thrustRate = 0.0f;
        } else {
            m_displayedThrust += m_thrustRate * dt;
        }
    }

    if (m_state != TS_Auto)
        return;
    if (m_started) {
        // The deadline is set once, when none is pending; renewing it on each step would push the
        // stop away for ever. With a delay of 2.5 and thrust gone at time 10, the trails stop on
        // the first step after 12.5.
        if (m_displayedThrust < 0.001f && m_stopTime == FLT_MAX)
            m_stopTime = time + stopDelay;
    } else if (m_displayedThrust >= 0.001f) {
        m_stopTime = FLT_MAX;
        startTrail();
    }
    // Thrust that returns before the deadline calls off the stop, and the same trails run on.
    if (m_displayedThrust > 0.001f)
        m_stopTime = FLT_MAX;
    if (time > m_stopTime)
        stopTrail();
}

void EngineTrailSystem::startTrail()
{
    if (m_started)
        return;
    EngineTrailManager* manager = EngineTrailManager::i();
    for (unsigned int i = 0; i < m_nozzles.size(); ++i) {
        // m_nozzles and m_trails run in parallel, one slot per nozzle record. A slot whose joint
        // was not found gets no trail.
        if (manager != nullptr && m_nozzles[i] != nullptr && m_trails[i] == nullptr)
            setTrail(i, manager->startTrail(i, m_trailStatic));
    }
    // Set even if no trail could be made, so thrustStep does not try again on each step; stopTrail
    // clears it.
    m_started = true;
}

void EngineTrailSystem::setTrail(unsigned int index, EngineTrail* trail)
{
    if (index >= m_trails.size()) {
        dbWarningfAux(kSharedTrailWarningKey, "Engine Nozzle Joint:%d, doesn't match ship file: %s", static_cast<int>(index),
                      m_owner != nullptr ? m_owner->getEntName().c_str() : "");
        index = 0;
        if (m_trails.empty()) {
            delete trail;
            return;
        }
    }
    m_trails[index] = trail;
}

void EngineTrailSystem::setTrailState(int state)
{
    // Unknown values also leave the state unchanged. Switching to TS_Auto touches no trail: the
    // next thrustStep decides from the displayed thrust.
    if (state == TS_None || state == m_state)
        return;
    switch (state) {
    case TS_On:
        startTrail();
        break;
    case TS_Off:
        stopTrail();
        break;
    case TS_Auto:
        break;
    default:
        return;
    }
    m_state = state;
}

void EngineTrailSystem::setZero()
{
    for (EngineTrail* trail : m_trails) {
        if (trail != nullptr)
            trail->setZero();
    }
}
