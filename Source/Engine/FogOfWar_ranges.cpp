// The fog of war's range checks, which both editions share: a ship looks for the candidates of the
// spotting pass within its visual range (through the cloaks it detects) and its sensors' ranges.
#include "Source/Engine/FogOfWar.h"
#include "Source/Engine/FogOfWarSenses.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Visibility.h"

// Candidates that need no further looking are squeezed out in place: kept never passes i, so no
// unread entry is overwritten and the order survives. The list shrinks from ship to ship, which
// lets the caller stop once it is empty.
void FogOfWar::doShipVisibility(uint32_t player, Ship* ship)
{
    const float sensors = ship->getMaxSensorRange();
    const float visual = ship->getVisualRange();
    // The larger range serves as a first test: an object beyond it skips both checks and stays a
    // candidate for the next ship.
    const float reach = sensors > visual ? sensors : visual;
    const vector3 from = ship->getPosition();
    size_t kept = 0;
    for (size_t i = 0; i < s_candidates.size(); ++i) {
        Ent* object = s_candidates[i];
        Visibility& vis = object->getVisibility();
        bool keep = true;
        if (vis.getVisibility(player) == VisFull) {
            keep = false;
        } else if ((object->getPosition() - from).length() < reach) {
            const bool seen = checkVisualRange(player, ship, object, visual);
            if (sensors != 0.0f && !seen)
                checkSensorsRange(player, ship, object);
            if (vis.getVisibility(player) == VisFull && vis.isCloakDetected(player))
                keep = false;
        }
        if (keep)
            s_candidates[kept++] = object;
    }
    s_candidates.resize(kept);
}

bool FogOfWar::checkVisualRange(uint32_t player, Ship* ship, Ent* object, float visualRange)
{
    Visibility& vis = object->getVisibility();
    if (vis.getVisibility(player) == VisFull)
        return true;
    const vector3 centre = object->getBoundingSphere().Center;
    if ((centre - ship->getPosition()).lengthSquared() >= visualRange * visualRange)
        return false;
    // The detection is recorded before it is tested and is not taken back when the test fails. The
    // sensors check reads the same state afterwards, so the visual check has to run first.
    vis.detectByPlayer(player, ship->getCloakDetectionLevel());
    if (!vis.isCloakDetected(player))
        return false;
    vis.visualSpot(player);
    return true;
}

void FogOfWar::checkSensorsRange(uint32_t player, Ship* ship, Ent* object)
{
    Visibility& vis = object->getVisibility();
    if (vis.getVisibility(player) == VisFull)
        return;
    Ship* objectShip = object->getEntType() == EntType::Ship ? static_cast<Ship*>(object) : nullptr;
    if (objectShip != nullptr && objectShip->isSensorsHidden())
        return;
    float primary = ship->getPrimarySensorsRange();
    const float ping = FogOfWarSenses::activePingRadius(*ship);
    if (ping > primary)
        primary = ping;
    const float secondary = ship->getSecondarySensorsRange();
    const float k = objectShip != nullptr ? objectShip->getSensorDistortionMultiplier() : 1.0f;
    const float d2 = (object->getPosition() - ship->getPosition()).lengthSquared();
    // The object's distortion scales both ranges, a ping included. With primary 1000, secondary
    // 3000 and k 0.5 they shrink to 500 and 1500, so an object 600 away gets the secondary spot
    // only.
    const float p = primary * k;
    const float q = secondary * k;
    if (d2 < p * p && vis.isCloakDetected(player)) {
        vis.primarySensorsSpot(player);
        return;
    }
    // Also reached by an object inside the primary range whose cloak is not detected: it can still
    // be spotted by the secondary sensors.
    if (d2 < q * q && vis.getVisibility(player) != VisFull)
        vis.secondarySensorsSpot(player);
}
