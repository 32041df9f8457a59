// Where an object meets a moving target, which the commands of both editions lead their
// approaches by.
#include "Source/Engine/Ent.h"
#include "Source/Engine/Ship.h"

vector3 Ent::predictIntersectionPointWithTarget(const vector3& shooterPos, const vector3& shooterVel, float shooterSpeed,
                                                const vector3& targetPos, const vector3& targetVel)
{
    const float dist = (targetPos - shooterPos).length();
    // A target closer than 20 units is aimed at directly, without a lead.
    if (dist < 20.0f)
        return targetPos;
    const float rel = (shooterVel - targetVel).length();
    // This also keeps the division by rel away from zero.
    if (rel < 10.0f)
        return targetPos;
    // First guess: 1000 units at relative speed 100 gives 10 seconds of target travel.
    vector3 lead = targetVel * dist / rel;
    // A known speed replaces the guess with the flight time to the guessed point.
    if (shooterSpeed > 0.0f)
        lead = targetVel * (targetPos - shooterPos + lead).length() / shooterSpeed;
    // Compared as squares: the lead is capped at 1000 units.
    if (lead.lengthSquared() > 1000000.0f)
        lead.NormalizeToLength(1000.0f);
    return targetPos + lead;
}

vector3 Ent::predictIntersectionPointWithTarget(const Ent* target) const
{
    float speed = 0.0f;
    // Other types keep speed 0, which skips the refinement.
    if (m_entType == EntType::Ship)
        speed = static_cast<const Ship*>(this)->getMaxSpeedWithFormation();
    return predictIntersectionPointWithTarget(getPosition(), getVelocity(), speed, target->getPosition(),
                                              target->getVelocity());
}
