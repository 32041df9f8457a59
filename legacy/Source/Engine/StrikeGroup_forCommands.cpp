// What a strike group tells the formations' move commands, as far as the group keeps it before it
// flies a formation tree: the centre has no station; every other member keeps a station beside the
// centre, 200 apart along x in the order they joined, while the centre is not attacking; every
// member flies at full speed; the destination is kept.
#include <algorithm>

#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroup.h"

namespace {

constexpr float kStationSpacing = 200.0f;

}  // namespace

// stand-in: qv_formations_prevel
bool StrikeGroup::getSquadronStation(const Squadron* squadron, Squadron*& parent, vector3& offset) const
{
    Squadron* centre = getCentreSquadron();
    if (centre == nullptr || centre->isAttacking())
        return false;
    const auto found = std::find(m_squadrons.begin(), m_squadrons.end(), squadron);
    if (found == m_squadrons.end())
        return false;
    if (squadron == centre) {
        offset = vector3::zero;
        return true;
    }
    parent = centre;
    offset = vector3(kStationSpacing * static_cast<float>(found - m_squadrons.begin()), 0.0f, 0.0f);
    return true;
}

// stand-in: qv_formations_prevel
float StrikeGroup::getMaxSpeedFraction(const Squadron*) const { return 1.0f; }

// stand-in: qv_formations_prevel
void StrikeGroup::newDestination(const vector3& point) { m_destination = point; }
