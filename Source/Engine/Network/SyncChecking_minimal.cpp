// Level 1 of the sync checker: the ships' and shots' count and a hash of their positions and health.
#include <cmath>

#include "Source/Engine/Ent.h"
#include "Source/Engine/Network/SyncChecking.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Universe.h"

// Averages a value over each player's sleeping and awake ships, then over the awake weapon fire
// and the missiles, and adds the averages into one sum. The word holds the object count in its
// upper 16 bits and the folded sum in its lower 16. The additions are floating point, so the order
// in which objects are visited is part of the result.
uint32_t SyncChecking::syncCheckingMinimal(bool)
{
    if (universe == nullptr)
        return 0;
    uint32_t count = 0;
    double sum = 0.0;
    for (uint32_t index = 0; index < universe->getPlayerCount(); ++index) {
        const Player* player = universe->getPlayer(static_cast<int32_t>(index));
        if (player == nullptr)
            continue;
        for (const Selection* group : {&player->getSleepingShips(), &player->getAwakeShips()}) {
            const uint32_t n = group->count();
            if (n == 0)
                continue;
            count += n;
            for (Ent* ship : *group) {
                const vector3 position = ship->getPosition();
                const float s = position.x + position.y + position.z;
                const float h = ship->getCurrentHealth();
                sum += static_cast<double>(s + h) * 0.25 * (1.0 / n);
            }
        }
    }
    for (EntType type : {EntType::WeaponFire, EntType::Missile}) {
        const Selection& objects = universe->getAwakeEntsOfType(type);
        const uint32_t n = objects.count();
        if (n == 0)
            continue;
        count += n;
        for (Ent* object : objects) {
            const vector3 position = object->getPosition();
            const float s = position.x + position.y + position.z;
            sum += static_cast<double>(s) / 3.0 * (1.0 / n);
        }
    }
    // Folds the sum into 0 to 1 as a triangle wave of period 20. fmod keeps the sign, so a
    // negative remainder is shifted up first. A sum of 25 gives r 5, d 0.5 and low 32767.
    double r = std::fmod(sum, 20.0);
    if (!(r >= 0.0))
        r += 20.0;
    const double d = std::fabs(10.0 - r) / 10.0;
    uint32_t low;
    if (d < 0.0)
        low = 0;
    else if (d > 1.0)
        low = 0xFFFF;
    else
        low = static_cast<uint16_t>(d * 65535.0);
    const uint32_t high = count & 0xFFFF;
    return high * 65536u + low;
}
