// What both editions' trails share: the frame list's owner, its expiry with the oldest frame
// sliding along its segment, the restart and the bounds.
#include "Source/Engine/EngineTrail.h"

#include <algorithm>

#include <cfloat>

#include "Source/Engine/EngineTrailSystem.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/RandomStream.h"

// The box may start inverted, low at FLT_MAX and high at -FLT_MAX; the first point then becomes
// both corners.
void engineTrailExtendBounds(vector3& low, vector3& high, const vector3& p)
{
    low.x = std::min(low.x, p.x);
    low.y = std::min(low.y, p.y);
    low.z = std::min(low.z, p.z);
    high.x = std::max(high.x, p.x);
    high.y = std::max(high.y, p.y);
    high.z = std::max(high.z, p.z);
}

// Without a tuning the total fade lies at FLT_MAX, out of reach. With one, min and max put its two
// distances in order even if they were entered the wrong way round.
void engineTrailFadeTuning(float& nearFade, float& farFade, float& farValue, float& totalStart, float& totalEnd)
{
    nearFade = 750.0f, farFade = 2250.0f, farValue = 0.3f, totalStart = FLT_MAX, totalEnd = FLT_MAX;
    if (const ITweak* tweak = ITweak::i()) {
        const ITweak::EngineTrailInfoTweaks& t = tweak->EngineTrailInfo;
        nearFade = t.NearFadeDistance, farFade = t.FarFadeDistance, farValue = t.FarFadeValue;
        totalStart = std::min(t.TotalFadeStartDistance, t.TotalFadeEndDistance);
        totalEnd = std::max(t.TotalFadeStartDistance, t.TotalFadeEndDistance);
    }
}

// The fallback is created on first use and then shared by every caller that finds no game streams.
RandomStream& engineTrailStream()
{
    if (randomStreams != nullptr)
        return randomStreams->m_diceyTrails;
    static RandomStream fallback(false);
    return fallback;
}

EngineTrail::EngineTrail(unsigned int nozzleIndex, const EngineTrailStatic* trailStatic)
    : m_nozzleIndex(nozzleIndex), m_trailStatic(trailStatic)
{
}

EngineTrail::~EngineTrail() { m_frames.clear(); }

// Works from the oldest frame p and its newer neighbour q, and returns the number of frames left.
// A lone expired frame is dropped; while q has expired too, p is dropped and q takes its place.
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
            // Length of q's segment that is still young enough. With p at time 1, q at 2, a cutoff
            // of 1.25 and a length of 40 it is 0.75 * 40 = 30, so p moves to 30 units from q. The
            // divisor is positive because p lies before the cutoff and q does not.
            const float c = (q->m_time - cutoff) / (q->m_time - p->m_time) * q->m_segmentLength;
            // A remainder of 2 units or less is not worth keeping: p is dropped and the trail ends
            // at q.
            if (c > 2.0f) {
                p->m_position = vector3(q->m_position.x + q->m_direction.x * c, q->m_position.y + q->m_direction.y * c,
                                        q->m_position.z + q->m_direction.z * c);
                p->m_time = cutoff;
                q->m_segmentLength = c;
                break;
            }
        }
        m_frames.popTail();
        // The walk has already stepped to q, so it must restart at the new tail for riteratorNext
        // to yield that frame's neighbour.
        p = m_frames.riteratorBegin();
    }
    return static_cast<unsigned int>(m_frames.count());
}

void EngineTrail::setZero()
{
    m_frames.clear();
    m_strength = 0.0f;
}

// Uses the list's own forward iterator, so it must not be called in the middle of another forward
// iteration. Without frames the box shrinks to the given position.
void EngineTrail::computeBoundingBox(const vector3& position, float time)
{
    m_boundsMin = vector3(FLT_MAX, FLT_MAX, FLT_MAX);
    m_boundsMax = vector3(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    for (const EngineTrailFrame* frame = m_frames.iteratorBegin(); frame != nullptr; frame = m_frames.iteratorNext())
        engineTrailExtendBounds(m_boundsMin, m_boundsMax, frame->m_position);
    engineTrailExtendBounds(m_boundsMin, m_boundsMax, position);
    m_boundsTime = time;
}
