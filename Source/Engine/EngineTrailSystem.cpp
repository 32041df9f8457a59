#include "Source/Engine/EngineTrailSystem.h"

#include <cfloat>
#include <cmath>
#include <string>

#include "Source/Engine/EngineTrail.h"
#include "Source/Engine/EngineTrailManager.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/StandIn.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// The four-character warning key "EGTS".
constexpr uint32_t kTrailWarningKey = 1162302547u;

}  // namespace

// Reports its call so that tests can follow the order in which a type is prepared.
// stand-in: none
void engineTrailShapePrep(EntWithMeshStatic::Model* meshModel, EntStatic::Model* model)
{
    StandIn::record("engineTrailShapePrep");
    if (meshModel == nullptr || meshModel->engineTrails == nullptr)
        return;
    const HierarchyStatic* hierarchy = model != nullptr ? model->hierarchy : nullptr;
    unsigned long count = 0;
    while (hierarchy != nullptr && count < 10) {
        const std::string name = "EngineNozzle" + std::to_string(count + 1);
        if (hierarchy->getJoint(name.c_str()) == nullptr)
            break;
        ++count;
    }
    meshModel->engineTrails->setNumNozzles(count);
}

EngineTrailStatic::~EngineTrailStatic() { setNumNozzles(0); }

void EngineTrailStatic::setNumNozzles(unsigned long n)
{
    if (n == m_numNozzles)
        return;
    if (n == 0) {
        for (Tweaks* record : m_nozzles)
            delete record;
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
    return const_cast<Tweaks*>(static_cast<const EngineTrailStatic*>(this)->getTweaks(index));
}

const EngineTrailStatic::Tweaks* EngineTrailStatic::getTweaks(unsigned long index) const
{
    if (index < m_numNozzles && index < m_nozzles.size())
        return m_nozzles[index];
    dbWarningfAux(kTrailWarningKey, "EngineTrailStatic::getTweaks requesing index(%d) that doesn't exist.\n",
                  static_cast<int>(index));
    return nullptr;
}

float EngineTrailStatic::getLingerTime(unsigned long index) const
{
    if (index < m_numNozzles && index < m_nozzles.size())
        return m_nozzles[index]->lingerTime;
    dbWarningfAux(kTrailWarningKey, "EngineTrailStatic::getLingerTime requesing index(%d) that doesn't exist.\n",
                  static_cast<int>(index));
    return 0.0f;
}

EngineTrailShape* EngineTrailStatic::getShape(unsigned long index)
{
    return index < m_numNozzles && index < m_nozzles.size() ? &m_nozzles[index]->shape : nullptr;
}

namespace {

const EntWithMeshStatic* MeshStatic(const EntWithMesh* owner)
{
    return owner != nullptr ? dynamic_cast<const EntWithMeshStatic*>(owner->getStatic()) : nullptr;
}

}  // namespace

EngineTrailSystem::EngineTrailSystem(EntWithMesh* owner) : m_stopTime(FLT_MAX), m_owner(owner)
{
    const EntWithMeshStatic* type = MeshStatic(owner);
    if (type != nullptr && type->meshModel != nullptr)
        m_trailStatic = type->meshModel->engineTrails;
    const HierarchyStatic* hierarchy = type != nullptr && type->model != nullptr ? type->model->hierarchy : nullptr;
    const unsigned long count = m_trailStatic != nullptr ? m_trailStatic->getNumNozzles() : 0;
    for (unsigned long i = 0; i < count; ++i) {
        const std::string name = "EngineNozzle" + std::to_string(i + 1);
        const HierarchyJoint* joint = hierarchy != nullptr ? hierarchy->getJoint(name.c_str()) : nullptr;
        const HierarchyDynamic* dynamic = owner->getHierarchy();
        m_nozzles.push_back(joint != nullptr && dynamic != nullptr ? dynamic->findStackByStatic(joint) : nullptr);
    }
    m_trails.assign(m_nozzles.size(), nullptr);
}

EngineTrailSystem::~EngineTrailSystem() { stopTrail(); }

bool EngineTrailSystem::IsTrailVisible(const EntWithMesh* owner)
{
    if (owner == nullptr || !owner->isInRenderList() || (owner->getLocalFlags() & Ent::LF_Hidden) != 0 ||
        owner->isNewborn())
        return false;
    const Ship* ship = const_cast<EntWithMesh*>(owner)->getShipPtr();
    return ship == nullptr || !ship->isLatched();
}

float EngineTrailSystem::renderTime() const { return Interpolator::m_oldTime + Interpolator::m_renderTime; }

bool EngineTrailSystem::nozzleWorldPosition(unsigned int index, vector3& out) const
{
    if (m_owner == nullptr || index >= m_nozzles.size() || m_nozzles[index] == nullptr)
        return false;
    vector3 n;
    if (!m_owner->getJointPosition(m_nozzles[index], n, false))
        return false;
    InterpolEntData& data = m_owner->getInterpolData();
    const float* m = data.getInterpolCoordSys().m;
    const vector3& p = data.getInterpolPosition();
    out = vector3(n.x * m[0] + n.y * m[3] + n.z * m[6] + p.x, n.x * m[1] + n.y * m[4] + n.z * m[7] + p.y,
                  n.x * m[2] + n.y * m[5] + n.z * m[8] + p.z);
    return true;
}

void EngineTrailSystem::simUpdate()
{
    if (!m_thrustUpdate || m_owner == nullptr)
        return;
    float thrust = m_owner->getMainEngineUsage();
    if (thrust < 0.01f)
        thrust = 0.0f;
    setThrustStrength(thrust);
    m_velocity = m_owner->getVelocity();
}

void EngineTrailSystem::setThrustStrength(float thrust)
{
    m_thrustStrength = thrust;
    const float d = thrust - m_displayedThrust;
    if (std::fabs(d) >= 0.01f) {
        m_displayedThrust = thrust;
        m_thrustRate = 0.0f;
    } else {
        m_thrustRate = d;
    }
}

void EngineTrailSystem::setVelocity(const vector3& velocity) { m_velocity = velocity; }

void EngineTrailSystem::update(float time, float dt)
{
    if (m_thrustRate != 0.0f) {
        if (std::fabs(m_thrustStrength - m_displayedThrust) <= 0.01f) {
            m_displayedThrust = m_thrustStrength;
            m_thrustRate = 0.0f;
        } else {
            m_displayedThrust += m_thrustRate * dt;
        }
    }

    if (m_state == TS_Auto) {
        if (m_started) {
            if (m_displayedThrust < 0.001f && m_stopTime == FLT_MAX)
                m_stopTime = time + 2.5f;
        } else if (m_displayedThrust >= 0.001f) {
            m_stopTime = FLT_MAX;
            startTrail();
        }
        if (m_displayedThrust > 0.001f)
            m_stopTime = FLT_MAX;
        if (time > m_stopTime)
            stopTrail();
    }

    // Burns follow the displayed thrust once they are built.

    const float interval = m_trailStatic != nullptr ? m_trailStatic->m_frameInterval : 0.1f;
    if (!m_started || !(time - m_lastUpdateTime > interval))
        return;
    if (m_owner != nullptr) {
        InterpolEntData& data = m_owner->getInterpolData();
        for (unsigned int i = 0; i < m_nozzles.size() && i < m_trails.size(); ++i) {
            if (m_nozzles[i] == nullptr || m_trails[i] == nullptr)
                continue;
            vector3 n;
            m_owner->getJointPosition(m_nozzles[i], n, false);
            m_trails[i]->update(time, dt, data.getInterpolCoordSys(), data.getInterpolPosition(), m_velocity, n,
                                m_weightScale);
        }
    }
    m_lastUpdateTime = time;
}

void EngineTrailSystem::startTrail()
{
    if (m_started)
        return;
    EngineTrailManager* manager = EngineTrailManager::i();
    for (unsigned int i = 0; i < m_nozzles.size(); ++i) {
        if (manager != nullptr && m_nozzles[i] != nullptr && m_trails[i] == nullptr)
            setTrail(i, manager->startTrail(i, m_trailStatic));
    }
    m_started = true;
}

void EngineTrailSystem::setTrail(unsigned int index, EngineTrail* trail)
{
    if (index >= m_trails.size()) {
        dbWarningfAux(kTrailWarningKey, "Engine Nozzle Joint:%d, doesn't match ship file: %s", static_cast<int>(index),
                      m_owner != nullptr ? m_owner->getEntName().c_str() : "");
        index = 0;
        if (m_trails.empty()) {
            delete trail;
            return;
        }
    }
    m_trails[index] = trail;
}

void EngineTrailSystem::stopTrail()
{
    if (!m_started)
        return;
    if (!IsTrailVisible(m_owner))
        setZero();
    const float time = renderTime();
    EngineTrailManager* manager = EngineTrailManager::i();
    for (unsigned int i = 0; i < m_trails.size(); ++i) {
        EngineTrail* trail = m_trails[i];
        if (trail == nullptr)
            continue;
        vector3 p;
        if (const EngineTrailFrame* head = trail->getHead(); head != nullptr && nozzleWorldPosition(i, p)) {
            const vector3 delta(head->m_position.x - p.x, head->m_position.y - p.y, head->m_position.z - p.z);
            const float dist = delta.length();
            if (dist > 0.0f)
                trail->add(time, m_weightScale, vector3(delta.x / dist, delta.y / dist, delta.z / dist), dist, p);
        }
        if (manager != nullptr)
            manager->endTrail(m_owner != nullptr ? &m_owner->getTeamColour() : nullptr, trail, time);
        else
            delete trail;
        m_trails[i] = nullptr;
    }
    m_started = false;
    m_stopTime = FLT_MAX;
}

void EngineTrailSystem::setTrailState(int state)
{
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
