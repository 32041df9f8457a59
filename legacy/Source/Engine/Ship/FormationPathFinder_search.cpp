// The search for a legacy formation's route: the avoidance-box family looked up once, the
// formation's first ship, and what it does not avoid besides its command's object: its squadron's
// current command's.
#include <string>

#include "Source/Engine/Command.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationPathFinder.h"
#include "Source/Engine/Squadron.h"

namespace {

// The avoidance-box family is looked up once; a family the list lacks leaves the priority 0.
bool gBoxPriorityLookedUp = false;

const char* SearchBoxFamilyName()
{
    return ITweak::i() != nullptr ? ITweak::i()->Avoidance.familyAvoidanceBoxPriority : "";
}

}  // namespace

void FormationPathFinder::findPath(float radius, float height, int family, const vector3& start, const vector3& end,
                                   std::list<vector3>& route, Formation* formation)
{
    if (!gBoxPriorityLookedUp) {
        gBoxPriorityLookedUp = true;
        FamilyListMgr* families = FamilyListMgr::instance();
        const std::string name = SearchBoxFamilyName();
        // Asked first, so that a family the list lacks is no report, only no priority.
        const Family* boxes = families != nullptr && families->avoidanceFamily.DoesExist(name)
                                  ? families->avoidanceFamily.GetFamily(name)
                                  : nullptr;
        setAvoidanceBoxPriority(boxes != nullptr ? boxes->numParam : 0);
    }
    const Ship* first = formation != nullptr && !formation->getShips().empty()
                            ? dynamic_cast<const Ship*>(formation->getShips()[0])
                            : nullptr;
    if (first == nullptr)
        return;
    const Squadron* squadron = formation->getSquadron();
    const Command* current = squadron != nullptr ? squadron->getActiveCommand() : nullptr;
    search(radius, height, family, start, end, route, formation, first, current != nullptr ? current->getEntToNotAvoid() : nullptr);
}
