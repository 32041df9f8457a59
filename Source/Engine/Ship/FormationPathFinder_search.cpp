// The search for a formation's route: the avoidance-box family looked up while it is not known, and
// what the formation does not avoid besides its command's object: its squadron's command's, or
// else the ship its squadron holds for salvage or capture.
#include <string>

#include "Source/Engine/Command.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationPathFinder.h"
#include "Source/Engine/Squadron.h"

namespace {

const char* SearchBoxFamilyName()
{
    return ITweak::i() != nullptr ? ITweak::i()->Avoidance.familyAvoidanceBoxPriority : "SmallRock";
}

}  // namespace

void FormationPathFinder::findPath(float radius, float height, int family, const vector3& start, const vector3& end,
                                   std::list<vector3>& route, Formation* formation)
{
    if (avoidanceBoxPriority() == 0) {
        if (const Family* boxes = FamilyListMgr::instance()->avoidanceFamily.GetFamily(std::string(SearchBoxFamilyName())))
            setAvoidanceBoxPriority(boxes->numParam);
    }
    const Ship* lead = formation != nullptr ? formation->getLeadShip() : nullptr;
    if (lead == nullptr)
        return;
    const Ent* secondSkip = nullptr;
    if (const Squadron* squadron = formation->getSquadron()) {
        const Command* active = squadron->getActiveCommand();
        secondSkip = active != nullptr ? active->getEntToNotAvoid() : nullptr;
        if (secondSkip == nullptr)
            secondSkip = squadron->getHeldSalCapShip();
    }
    search(radius, height, family, start, end, route, formation, lead, secondSkip);
}
