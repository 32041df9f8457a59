// The dust clouds' charge, lightning and look, as both editions' clouds keep them: the charge
// and the jump timer are simulation state (the objects' deterministic stream gives the intervals);
// the lightning points, the glow, the charged-lightning effects and the billboard's spin draw from
// the display-only stream and never feed back.
#include "Source/Engine/Ent/DustCloud/DustCloud.h"

#include <algorithm>
#include <cfloat>
#include <vector>

#include "Source/Engine/Ent/DustCloud/DustCloudStatic.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Universe.h"
#include "Source/Mathlib/fastmath.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// Charge enters through charge(), drains in updateCharging and, once it is above the maximum, is
// shared with a neighbouring cloud by jumpToNeighbours. The cloud that receives it is flagged
// through m_hitByLightning and tries to pass the lightning on when its own update next runs, so a
// chain advances cloud by cloud. The charged threshold turns the same charge into colour and
// effects. Draws that time the jumps must stay on kObjectStream, and those for points, effect
// timing and spin on kDisplayStream.
constexpr float kVisualPi = 3.14159265358979f;

bool s_ambientOverride = false;
vector4 s_ambientColour(0.0f, 0.0f, 0.0f, 0.0f);

}  // namespace

float DustCloud::uniform(int32_t stream, float low, float high)
{
    // Without streams the result is the low bound, so a lightning interval is then the tuned
    // minimum.
    if (randomStreams == nullptr)
        return low;
    return low + (high - low) * randomUnit(randomStreams->stream(stream).hashRandom());
}

// The cast gives null for a missing type or one of another class; the callers then fall back to
// chargeable, a multiplier of 1 and no lightning effect.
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

// stand-in: none
void DustCloud::SetAmbientOverride(bool on, const vector4& colour)
{
    StandIn::record("DustCloud::SetAmbientOverride", on ? 1 : 0);
    s_ambientOverride = on;
    s_ambientColour = colour;
}

bool DustCloud::ambientOverride(vector4* colour)
{
    // The colour is handed out even while the override is off, so the returned flag decides
    // whether it counts.
    if (colour != nullptr)
        *colour = s_ambientColour;
    return s_ambientOverride;
}

// ---- Charge ----

void DustCloud::charge(float amount)
{
    if (!chargeable())
        return;
    // Not clamped here: the excess over maxCharge has to last until updateCharging, which starts a
    // jump only above the maximum and clamps afterwards.
    m_currentCharge += amount;
    m_chargedInLastFrame = true;
}

bool DustCloud::isCharged() const
{
    const ITweak::DustCloudTweaks& t = tuning();
    // With maxCharge 1 and chargedPercentage 0.1 a cloud counts as charged above 0.1, long before
    // it is full.
    return chargeable() && m_currentCharge > t.maxCharge * t.chargedPercentage;
}

float DustCloud::getChargedFactor() const
{
    if (!chargeable())
        return 0.0f;
    const ITweak::DustCloudTweaks& t = tuning();
    const float level = t.maxCharge * t.chargedPercentage;
    if (level == 0.0f) {
        dbFatalfAux("Either maxCharge or chargedPercentage in the dustcloud part of tuning.lua is zero. It shouldn't be!");
        return 0.0f;
    }
    // Reaches 1 at the isCharged threshold: with a level of 0.1, a charge of 0.05 gives 0.5 and a
    // charge of 0.8 gives 1.
    return std::min(m_currentCharge / level, 1.0f);
}

vector4 DustCloud::getColour() const
{
    const float f = getChargedFactor();
    const float* charged = tuning().chargedColour;
    return vector4(charged[0] * f + m_colour.x * (1.0f - f), charged[1] * f + m_colour.y * (1.0f - f),
                   charged[2] * f + m_colour.z * (1.0f - f), m_colour.w);
}

// std::clamp needs maxCharge to be at least 0.
void DustCloud::clampCharge() { m_currentCharge = std::clamp(m_currentCharge, 0.0f, tuning().maxCharge); }

float DustCloud::lightningInterval()
{
    const ITweak::DustCloudTweaks& t = tuning();
    return uniform(kObjectStream, t.timeBetweenLightningMin, t.timeBetweenLightningMax);
}

vector3 DustCloud::randomPoint() const
{
    vector3 direction(uniform(kDisplayStream, -1.0f, 1.0f), uniform(kDisplayStream, -1.0f, 1.0f),
                      uniform(kDisplayStream, -1.0f, 1.0f));
    const float length = direction.length();
    // A zero vector cannot be normalised, so it becomes the z axis; the point lies half a radius
    // from the centre either way.
    direction = length > 0.0f ? direction * (1.0f / length) : vector3(0.0f, 0.0f, 1.0f);
    return m_position + direction * (m_radius * 0.5f);
}

bool DustCloud::jumpToNeighbours(float minimumDifference, bool newStartPoint)
{
    // Set before the search, so the glow flares and the timer is emptied even when no neighbour
    // takes the charge.
    m_emissiveFactor = 1.0f;
    m_lastTimeLightning = 0.0f;
    std::vector<Ent*> found;
    neighbours(Collision::Sphere(m_position, m_radius * tuning().jumpRadiusMultiplier), found);
    // One hit is taken to be this cloud itself, which the loop skips, so a jump needs a second.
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
        // A difference of 0.4 at distance 100 (0.004) beats 0.6 at 300 (0.002). Clouds with the
        // same centre get FLT_MAX instead of a division by zero.
        const float ratio = distance > 0.0f ? difference / distance : FLT_MAX;
        if (best == nullptr || ratio > bestRatio) {
            best = other;
            bestRatio = ratio;
        }
    }
    if (best == nullptr)
        return false;
    // Charges of 1.2 and 0.4 both become 0.8.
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
    // Kept in the struck cloud: when it passes the lightning on without a new start point, its
    // bolt leaves from here and the chain looks joined.
    best->m_lightningPoint = best->randomPoint();
    const DustCloudStatic* type = getDustCloudStatic();
    if (type != nullptr && !type->lightningEffectName.empty())
        SimHooks::effects().lightning(type->lightningEffectName.c_str(), m_lightningPoint, best->m_lightningPoint);
    return true;
}

void DustCloud::updateCharging(float dt)
{
    if (!chargeable())
        return;
    const ITweak::DustCloudTweaks& t = tuning();
    // The drop precedes the jump check: with a maximum of 1 and a drop of 0.2, a charge of 1.1
    // falls to 0.9 and cannot jump, while 1.4 falls to 1.2 and can.
    m_currentCharge -= chargeDropPerTick();
    m_lastTimeLightning = std::max(0.0f, m_lastTimeLightning - dt);
    if (m_hitByLightning) {
        jumpToNeighbours(t.progressLightningChargeDifference, false);
        m_hitByLightning = false;
        // Drawn after the jump, because jumpToNeighbours zeroes the timer.
        m_lastTimeLightning = lightningInterval();
    } else if (m_lastTimeLightning <= 0.0f) {
        m_lastTimeLightning = lightningInterval();
        if (m_currentCharge > t.maxCharge)
            jumpToNeighbours(0.0f, true);
    }
    clampCharge();
}

void DustCloud::generateNonDeterministicEffects(float dt)
{
    if (!isCharged() && !m_chargedInLastFrame)
        return;
    const ITweak::DustCloudTweaks& t = tuning();
    // The countdown stands still while the cloud is neither charged nor flagged as just charged.
    m_lastChargedLightning -= dt;
    if (m_lastChargedLightning > 0.0f)
        return;
    m_lastChargedLightning = uniform(kDisplayStream, t.timeBetweenChargedLightningMin, t.timeBetweenChargedLightningMax);
    m_emissiveFactor = 1.0f;
    const DustCloudStatic* type = getDustCloudStatic();
    if (type != nullptr && !type->chargedLightningEffectName.empty()) {
        const vector3 from = randomPoint();
        SimHooks::effects().lightning(type->chargedLightningEffectName.c_str(), from, randomPoint());
    }
}

void DustCloud::randomizeVisual()
{
    m_billboardRender.m_spin = uniform(kDisplayStream, -1.0f, 1.0f) * tuning().maxSpinSpeed;
    m_billboardRender.m_phase = uniform(kDisplayStream, 0.0f, 2.0f * kVisualPi);
}

void DustCloud::fadeGlow(float elapsed)
{
    // With a falloff of 2 seconds, 0.5 elapsed takes 0.25 off the glow; a falloff of 0 or less
    // leaves it unchanged.
    const float falloff = tuning().chargedEmissiveFalloffTime;
    if (falloff > 0.0f)
        m_emissiveFactor = std::max(0.0f, m_emissiveFactor - elapsed / falloff);
}
