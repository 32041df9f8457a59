// The search for a formation's route: the obstacles it flies round, and the shared path finder's
// route among them.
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

float SearchMargin() { return ITweak::i() != nullptr ? ITweak::i()->Avoidance.extraAvoidanceDistance : 10.0f; }

const char* SearchBoxFamilyName()
{
    return ITweak::i() != nullptr ? ITweak::i()->Avoidance.familyAvoidanceBoxPriority : "SmallRock";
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
    if (avoidanceBoxPriority() == 0) {
        if (const Family* boxes = FamilyListMgr::instance()->avoidanceFamily.GetFamily(std::string(SearchBoxFamilyName())))
            setAvoidanceBoxPriority(boxes->numParam);
    }
    const Ship* lead = formation != nullptr ? formation->getLeadShip() : nullptr;
    if (lead == nullptr)
        return;
    PathFinder& finder = pathFinder();
    finder.setMargin(SearchMargin());
    finder.clearObjects();

    const FormationCommand* command = formation->getFormationCommand();
    const Ent* notToAvoid = command != nullptr ? command->getEntToNotAvoid() : nullptr;
    const Ent* secondSkip = nullptr;
    const Squadron* squadron = formation->getSquadron();
    if (squadron != nullptr) {
        const Command* active = squadron->getActiveCommand();
        secondSkip = active != nullptr ? active->getEntToNotAvoid() : nullptr;
        if (secondSkip == nullptr)
            secondSkip = squadron->getHeldSalCapShip();
    }

    if (family != -1) {
        const int own = priorityOf(family);
        const vector3 box(radius, height, radius);
        const float size = std::sqrt(height * height + 2.0f * radius * radius);
        addShips(own, notToAvoid, secondSkip, box, size, start, end, formation);
        if (SearchPriorityOf(lead) < avoidanceBoxPriority())
            addAsteroids(own, notToAvoid, secondSkip, box, size, start, end);
        else
            addAvoidanceBoxes(box, size, start, end);
    }
    finder.findPath(start, end, route, nullptr);
    finder.clearObjects();
}
