#include "Source/Engine/EngineTrail.h"

#include <algorithm>
#include <cmath>

#include "Source/Engine/EngineTrailSystem.h"
#include "Source/Engine/RandomStream.h"

namespace {

void Extend(vector3& low, vector3& high, const vector3& p)
{
    low.x = std::min(low.x, p.x);
    low.y = std::min(low.y, p.y);
    low.z = std::min(low.z, p.z);
    high.x = std::max(high.x, p.x);
    high.y = std::max(high.y, p.y);
    high.z = std::max(high.z, p.z);
}

// The trails' visual stream; a fixed stream when the game's streams do not exist (tools, tests
// without a universe), so the trail still draws from a stream of its own.
RandomStream& TrailStream()
{
    if (randomStreams != nullptr)
        return randomStreams->m_diceyTrails;
    static RandomStream fallback(false);
    return fallback;
}

}  // namespace

EngineTrail::EngineTrail(unsigned int nozzleIndex, const EngineTrailStatic* trailStatic)
    : m_nozzleIndex(nozzleIndex), m_trailStatic(trailStatic)
{
}

EngineTrail::~EngineTrail() { m_frames.clear(); }

void EngineTrail::add(float time, float weight, const vector3& direction, float segmentLength, const vector3& position)
{
    EngineTrailFrame* frame = m_frames.newHead();
    if (frame == nullptr)
        return;
    frame->m_weight = weight;
    frame->m_direction = direction;
    frame->m_segmentLength = segmentLength;
    frame->update(time, m_strength, position);
    Extend(m_boundsMin, m_boundsMax, position);
}

void EngineTrail::update(float time, float dt, const matrix3& orientation, const vector3& shipPosition,
                         const vector3& velocity, const vector3& nozzleLocal, float weightScale)
{
    const float* m = orientation.m;
    const vector3 forward(m[6], m[7], m[8]);

    const float speed = velocity.length();
    vector3 travel(0.0f, 0.0f, 1.0f);
    if (speed != 0.0f)
        travel = vector3(velocity.x / speed, velocity.y / speed, velocity.z / speed);
    const float d = travel.x * forward.x + travel.y * forward.y + travel.z * forward.z;
    const float sideways = d <= 0.0f ? 1.0f : (d >= 1.0f ? 0.0f : 1.0f - d);
    const float forwardSpeed = (1.0f - sideways * sideways) * speed;

    bool moving = true;
    if (forwardSpeed < 5.0f) {
        m_strength = std::max(0.0f, m_strength - 2.0f * dt);
        moving = false;
    }

    const vector3& n = nozzleLocal;
    const vector3 nozzle(n.x * m[0] + n.y * m[3] + n.z * m[6] + shipPosition.x,
                         n.x * m[1] + n.y * m[4] + n.z * m[7] + shipPosition.y,
                         n.x * m[2] + n.y * m[5] + n.z * m[8] + shipPosition.z);

    // Warns about a nozzle the type lacks; the step goes on.
    if (m_trailStatic != nullptr)
        (void)m_trailStatic->getLingerTime(m_nozzleIndex);

    if (m_frames.empty()) {
        if (moving)
            add(time, weightScale, vector3(0.0f, 0.0f, 0.0f), 0.0f, nozzle);
    } else {
        const EngineTrailFrame* head = m_frames.getHead();
        const vector3 delta(head->m_position.x - nozzle.x, head->m_position.y - nozzle.y,
                            head->m_position.z - nozzle.z);
        const float distSquared = delta.lengthSquared();
        if (distSquared > 4.0f) {
            const float dist = std::sqrt(distSquared);
            const vector3 dir(delta.x / dist, delta.y / dist, delta.z / dist);
            m_strength = std::min(1.0f, m_strength + 0.01f * dist);
            if (m_frames.count() == 1) {
                if (moving)
                    add(time, weightScale, dir, dist, nozzle);
            } else {
                const float r = randomUnit(TrailStream().hashRandom());
                const EngineTrailStatic::Tweaks* tweaks =
                    m_trailStatic != nullptr ? m_trailStatic->getTweaks(m_nozzleIndex) : nullptr;
                if (tweaks != nullptr) {
                    if (r <= tweaks->bulgeFrequency) {
                        add(time, 3.0f * weightScale, dir, dist, nozzle);
                    } else {
                        const float e = forward.x * dir.x + forward.y * dir.y + forward.z * dir.z;
                        bool turned = false;
                        if (e > -0.95f) {
                            m_strength *= std::clamp(1.0f - 3.0f * (e + 0.95f), 0.0f, 1.0f);
                            turned = true;
                        }
                        if (distSquared > 250000.0f || moving || turned)
                            add(time, weightScale, dir, dist, nozzle);
                    }
                }
            }
        }
    }

    expireFrames(time);
    if (time > m_boundsTime + 1.0f)
        computeBoundingBox(shipPosition, time);
}

unsigned int EngineTrail::expireFrames(float now)
{
    const float linger = m_trailStatic != nullptr ? m_trailStatic->getLingerTime(m_nozzleIndex) : 0.0f;
    const float cutoff = now - linger;
    EngineTrailFrame* p = m_frames.riteratorBegin();
    while (p != nullptr && cutoff > p->m_time) {
        EngineTrailFrame* q = m_frames.riteratorNext();
        if (q == nullptr) {
            if (m_frames.count() > 1)
                break;
        } else if (!(q->m_time < cutoff)) {
            const float c = (q->m_time - cutoff) / (q->m_time - p->m_time) * q->m_segmentLength;
            if (c > 2.0f) {
                p->m_position = vector3(q->m_position.x + q->m_direction.x * c, q->m_position.y + q->m_direction.y * c,
                                        q->m_position.z + q->m_direction.z * c);
                p->m_time = cutoff;
                q->m_segmentLength = c;
                break;
            }
        }
        m_frames.popTail();
        p = m_frames.riteratorBegin();
    }
    return static_cast<unsigned int>(m_frames.count());
}

void EngineTrail::decayFrames(float, float dt)
{
    for (EngineTrailFrame* frame = m_frames.iteratorBegin(); frame != nullptr; frame = m_frames.iteratorNext()) {
        const float age = m_endTime - 0.1f - frame->m_time;
        if (age < 10.0f) {
            const float f = std::min(1.0f, 1.0f - 0.1f * age);
            frame->m_strength = std::max(0.0f, frame->m_strength - 0.2f * f * dt);
        }
    }
}

void EngineTrail::setZero()
{
    m_frames.clear();
    m_strength = 0.0f;
}

void EngineTrail::computeBoundingBox(const vector3& position, float time)
{
    m_boundsMin = vector3(FLT_MAX, FLT_MAX, FLT_MAX);
    m_boundsMax = vector3(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    for (const EngineTrailFrame* frame = m_frames.iteratorBegin(); frame != nullptr; frame = m_frames.iteratorNext())
        Extend(m_boundsMin, m_boundsMax, frame->m_position);
    Extend(m_boundsMin, m_boundsMax, position);
    m_boundsTime = time;
}
