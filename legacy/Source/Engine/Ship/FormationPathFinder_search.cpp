// The search for a legacy formation's route: the ships it flies round, then the asteroids (a
// formation ranked below the avoidance-box family) or the avoidance boxes, and the shared path
// finder's route among them.
#include <cmath>
#include <string>

#include "Source/Engine/Avoidance/PathFinder.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationPathFinder.h"
#include "Source/Engine/Squadron.h"

namespace {

// The avoidance-box family is looked up once; a family the list lacks leaves the priority 0.
bool gBoxPriorityLookedUp = false;

float SearchMargin() { return ITweak::i() != nullptr ? ITweak::i()->Avoidance.extraAvoidanceDistance : 10.0f; }

const char* SearchBoxFamilyName()
{
    return ITweak::i() != nullptr ? ITweak::i()->Avoidance.familyAvoidanceBoxPriority : "";
}

int SearchPriorityOf(const Ent* object)
{
    const EntStatic* type = object != nullptr ? object->getStatic() : nullptr;
    return type != nullptr ? FormationPathFinder::priorityOf(type->AvoidanceFamily) : 0;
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
    PathFinder& finder = pathFinder();
    finder.setMargin(SearchMargin());
    finder.clearObjects();

    const FormationCommand* command = formation->getFormationCommand();
    const Ent* notToAvoid = command != nullptr ? command->getEntToNotAvoid() : nullptr;
    const Squadron* squadron = formation->getSquadron();
    const Command* current = squadron != nullptr ? squadron->getActiveCommand() : nullptr;
    const Ent* secondSkip = current != nullptr ? current->getEntToNotAvoid() : nullptr;

    if (family != -1) {
        const int own = priorityOf(family);
        const vector3 box(radius, height, radius);
        const float size = std::sqrt(height * height + 2.0f * radius * radius);
        addShips(own, notToAvoid, secondSkip, box, size, start, end, formation);
        if (SearchPriorityOf(first) < avoidanceBoxPriority())
            addAsteroids(own, notToAvoid, secondSkip, box, size, start, end);
        else
            addAvoidanceBoxes(box, size, start, end);
    }
    finder.findPath(start, end, route, nullptr);
    finder.clearObjects();
}
