// The legacy special attack: the squadrons and targets are described for the split the legacy
// player makes (CpuDecisions), then each share gets its order through the legacy send functions.
// Repairers are hunted by class 21, capturers go to the capturable targets nearest first as far
// as their free points reach, field ships not guarding yet guard the rest, two or more class-19
// squadrons take the subsystems worth destroying, and everyone else attacks plainly.

#include "Source/Engine/CPUPlayer/CpuHelper.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Source/Engine/CaptureManager.h"
#include "Source/Engine/CPUPlayer/CpuClassifier.h"
#include "Source/Engine/CPUPlayer/CpuCommon.h"
#include "Source/Engine/CPUPlayer/CpuDecisions.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"

namespace {

// The four subsystem types worth destroying first, looked up once.
const std::vector<uint32_t>& SubSystemsToAttack()
{
    // Filled on the first call and kept for the rest of the run. The ids are compared with each
    // subsystem's typeStringId when targets are described.
    static const std::vector<uint32_t> ids = [] {
        std::vector<uint32_t> out;
        for (const char* name : {"HEAVYPLASMALAUNCHERBC", "BCPULSEBEAMTURRET", "FRIGATEPRODUCTION", "CAPSHIPPRODUCTION"})
            out.push_back(Qv2Identify::GetEntStaticId(name));
        return out;
    }();
    return ids;
}

// Needs capture data on the ship's type as well as a manager on the ship itself, activated and
// with no disabled time left. FreeCapturePoints uses that manager without a null check, so it may
// be called only after this has returned true.
bool Capturable(const Ship& ship)
{
    const ShipStatic* type = ship.getShipStatic();
    const CaptureManager* capture = ship.getCaptureManager();
    return type != nullptr && type->captureData != nullptr && capture != nullptr && capture->m_activationState != 0 &&
           !(capture->m_disabledTime > 0.0f);
}

// As many capturers as the target has capture points free.
uint32_t FreeCapturePoints(const Ship& ship) { return ship.getCaptureManager()->freeCapturePoints(); }

// The result follows the order of ids, not that of squadrons, and an id without a match is
// dropped. The first match ends the inner search, so squadron ids need to be unique within the
// list.
SquadronList SquadronsOf(const std::vector<uint32_t>& ids, const std::vector<Squadron*>& squadrons)
{
    SquadronList out;
    for (uint32_t id : ids) {
        for (Squadron* squadron : squadrons) {
            if (squadron->m_id == id) {
                out.push_back_no_find(squadron);
                break;
            }
        }
    }
    return out;
}

}  // namespace

namespace CpuHelper {

// Works in three stages: describe both sides as plain values, let PlanSpecialAttack divide them,
// then turn the plan's numbers back into squadrons and entities and send the orders. Attackers are
// known by squadron id, targets by their index in enemies, and subsystems by a position in
// subSystemEnts, so enemies and that list must keep their order until the last order is sent.
void DoSpecialAttackOrder(uint32_t player, const SquadronList& squadrons, const Selection& enemies, CpuCommon& common,
                          bool subSystems)
{
    // Without a classifier no squadron gets a class, so there are no repair hunters or subsystem
    // attackers, while capturing, fields and plain attacks still work.
    const CpuClassifier* classifier = common.classifier;
    const std::vector<Squadron*> own(squadrons.begin(), squadrons.end());
    std::vector<CpuDecisions::Attacker> attackers;
    for (const Squadron* squadron : own) {
        CpuDecisions::Attacker a;
        a.id = squadron->m_id;
        const uint32_t type = squadron->getShipTypeId();
        // A squadron has room for one class only; one that fits both is taken as a repair hunter.
        if (classifier != nullptr && classifier->isOfClass(type, CpuDecisions::kRepairHunterClass))
            a.cpuClass = CpuDecisions::kRepairHunterClass;
        else if (classifier != nullptr && classifier->isOfClass(type, CpuDecisions::kSubSystemAttackerClass))
            a.cpuClass = CpuDecisions::kSubSystemAttackerClass;
        a.canCapture = squadron->canExecuteOrder(OrderType::Capture);
        a.capturing = squadron->tryToGetCommand(COMMAND_Capture) != nullptr;
        a.canField = squadron->canExecuteOrder(OrderType::DefenseField);
        a.guarding = squadron->tryToGetCommand(COMMAND_Guard) != nullptr;
        attackers.push_back(a);
    }
    vector3 centre;
    // The centre is that of all squadrons sent, not just the ones able to capture.
    squadrons.getAveragePositionDtrm(centre);
    std::vector<CpuDecisions::Target> targets;
    std::vector<Ent*> subSystemEnts;
    // An enemy that is not a ship keeps the default description: it is never repaired from,
    // captured or searched for subsystems, but still belongs to the plain attack. It must be added
    // all the same, so that targets and enemies stay in step.
    for (uint32_t i = 0; i < enemies.count(); ++i) {
        CpuDecisions::Target t;
        t.id = i;
        const auto* ship = dynamic_cast<const Ship*>(enemies[i]);
        if (ship != nullptr) {
            const Squadron* squadron = ship->getSquadron();
            const Command* active = squadron != nullptr ? squadron->getActiveCommand() : nullptr;
            // Read from the squadron's active command, so each targeted ship of a repairing
            // squadron counts as repairing.
            t.repairing = active != nullptr && active->getCommandType() == COMMAND_Repair;
            t.capturable = Capturable(*ship);
            t.freeLatchPoints = t.capturable ? FreeCapturePoints(*ship) : 0u;
            // The squared distance is enough, since the plan only compares these values with one
            // another.
            t.distanceFromCapturers = (ship->getPosition() - centre).lengthSquared();
            const std::vector<uint32_t>& worth = SubSystemsToAttack();
            for (SubSystem* subSystem : ship->getSubSystems()) {
                const SubSystemStatic* data = subSystem != nullptr ? subSystem->getSubSystemStatic() : nullptr;
                if (data != nullptr && std::find(worth.begin(), worth.end(), data->typeStringId) != worth.end()) {
                    subSystemEnts.push_back(subSystem);
                    // Stored after the push and therefore counted from 1, because 0 means no
                    // subsystem; the first one found gets 1 and sits at index 0.
                    t.subSystemToAttack = static_cast<uint32_t>(subSystemEnts.size());
                    // One subsystem per ship is enough: the first match in the ship's own
                    // subsystem order, not in the order of the names.
                    break;
                }
            }
        }
        targets.push_back(t);
    }

    const CpuDecisions::Plan plan = CpuDecisions::PlanSpecialAttack(attackers, targets, subSystems);
    // Turns target indices back into entities, in the order the plan lists them.
    const auto targetsOf = [&enemies](const std::vector<uint32_t>& ids) {
        Selection out;
        for (uint32_t id : ids)
            out.push_back(enemies[id]);
        return out;
    };
    // Hunters are listed only when there is a repairing target, so neither side of this order is
    // empty, and hunters[0] exists because the ids came from own.
    if (!plan.repairHunters.empty()) {
        const SquadronList hunters = SquadronsOf(plan.repairHunters, own);
        sendAttackOrder(hunters, targetsOf(plan.repairTargets), false, OwnerIndex(hunters[0]), true);
    }
    for (const CpuDecisions::Capture& capture : plan.captures) {
        const SquadronList taken = SquadronsOf(capture.capturers, own);
        const Ent* prize = enemies[capture.target];
        // The order names its target by entity id, so it is sent only while that id still leads to
        // a living entity.
        if (prize != nullptr && prize->getEntID().getAliveEntPtr() != nullptr)
            sendCaptureOrder(taken, prize->getEntID(), OwnerIndex(taken[0]), false);
    }
    if (!plan.fieldShips.empty()) {
        const SquadronList fields = SquadronsOf(plan.fieldShips, own);
        Selection guarded;
        // Each guarded squadron is represented by its lead ship; one without a lead ship is passed
        // over. These squadrons can also appear in the capture-leftover and plain lists, so being
        // guarded does not take their own attack away.
        for (Squadron* squadron : SquadronsOf(plan.guarded, own)) {
            if (Ship* ship = squadron->getLeadShip())
                guarded.push_back(ship);
        }
        sendGuardOrder(fields, guarded, OwnerIndex(fields[0]), false);
    }
    if (!plan.subSystemAttackers.empty()) {
        const SquadronList hunters = SquadronsOf(plan.subSystemAttackers, own);
        Selection chosen;
        // Undoes the count from 1 used when the subsystems were collected.
        for (uint32_t n : plan.subSystems)
            chosen.push_back(subSystemEnts[n - 1]);
        sendAttackOrder(hunters, chosen, false, OwnerIndex(hunters[0]), true);
    }
    // The rest attack the whole enemy selection, including targets already given to hunters or
    // capturers, and the order carries the player passed in instead of a squadron's owner.
    if (!plan.plain.empty())
        sendAttackOrder(SquadronsOf(plan.plain, own), enemies, false, player, false);
}

}  // namespace CpuHelper
