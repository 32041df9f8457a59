// The special attack: repairers hunted by those good at it, capturers shared among the capturable
// enemies by their free latch points, field ships guarding the others, subsystem hunters on the
// subsystems worth destroying; the rest attack plainly.

#include "Source/Engine/CPUPlayer/CpuHelper.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/CaptureManager.h"
#include "Source/Engine/CPUPlayer/CpuBlob.h"
#include "Source/Engine/CPUPlayer/CpuClassifier.h"
#include "Source/Engine/CPUPlayer/CpuCommon.h"
#include "Source/Engine/CPUPlayer/CpuSquadGroup.h"
#include "Source/Engine/CPUPlayer/CpuSquadronFormation.h"
#include "Source/Engine/CPUPlayer/CpuTargets.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/HyperSpaceViaGateCommand.h"
#include "Source/Engine/HyperspaceManager.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/SensorPingManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"

namespace {

using CpuHelper::DistSq;
using CpuHelper::OwnerIndex;

// Nearest first around a point (squared distances; strictly nearer sorts first).
struct SortCaptureTargets {
    vector3 point;
    bool operator()(const Ship* a, const Ship* b) const
    {
        return DistSq(a->getPosition(), point) < DistSq(b->getPosition(), point);
    }
};

// The enemy ships that can be captured now: capture data, capture possible and not disabled.
bool Capturable(const Ship& ship)
{
    const ShipStatic* type = ship.getShipStatic();
    const CaptureManager* capture = ship.getCaptureManager();
    return type != nullptr && type->captureData != nullptr && capture != nullptr && capture->m_activationState != 0 &&
           !(capture->m_disabledTime > 0.0f);
}

// Hands the capturers to the capturable enemies, nearest first, as many to each as it has free
// latch points; the capturers left over join the rest.
void SplitCapturers(SquadronList& capturers, const Selection& enemies, SquadronList& rest)
{
    std::vector<Ship*> targets;
    for (uint32_t i = 0; i < enemies.count(); ++i) {
        auto* ship = dynamic_cast<Ship*>(enemies[i]);
        if (ship != nullptr && Capturable(*ship))
            targets.push_back(ship);
    }
    if (targets.empty()) {
        rest.append(capturers);
        return;
    }
    vector3 centre;
    capturers.getAveragePositionDtrm(centre);
    VRK::StdLib::Sort::sort(targets.begin(), targets.end(), SortCaptureTargets{centre});
    // Capturers leave from the front, in order.
    size_t next = 0;
    for (Ship* target : targets) {
        const CaptureManager* capture = target->getCaptureManager();
        const int32_t free = capture->capacity() - capture->registeredCount();
        SquadronList taken;
        for (int32_t n = 0; n < free && next < capturers.size(); ++n)
            taken.push_back_no_find(capturers[next++]);
        // Capturers taken for a ship that is gone get no order.
        if (target->getEntID().getAliveEntPtr() != nullptr && !taken.empty()) {
            Selection prize;
            prize.push_back_no_find(target);
            sendCaptureOrder(taken, prize, OwnerIndex(taken[0]), false);
        }
    }
    for (; next < capturers.size(); ++next)
        rest.push_back_no_find(capturers[next]);
}

std::vector<uint32_t> s_subSystemsToAttack;
bool s_bEvilSubSystemsInit = false;

}  // namespace

namespace CpuHelper {

void DoSpecialAttackOrder(uint32_t player, const SquadronList& squadrons, const Selection& enemies, CpuCommon& common,
                          bool subSystems)
{
    const CpuClassifier* classifier = common.classifier;
    const auto isOf = [classifier](const Squadron* squadron, int32_t cls) {
        return classifier != nullptr && classifier->isOfClass(squadron->getShipTypeId(), cls);
    };
    SquadronList rest(squadrons);

    // Repair hunting: the enemy's repairers first, by the ships good at catching them.
    Selection repairers;
    for (uint32_t i = 0; i < enemies.count(); ++i) {
        const auto* ship = dynamic_cast<const Ship*>(enemies[i]);
        const Squadron* squadron = ship != nullptr ? ship->getSquadron() : nullptr;
        const Command* active = squadron != nullptr ? squadron->getActiveCommand() : nullptr;
        if (active != nullptr && active->getCommandType() == COMMAND_Repair)
            repairers.push_back_no_find(enemies[i]);
    }
    // Squadrons leave `rest` keeping the order of those that stay (a list's own removal moves
    // its last entry into the gap).
    if (repairers.count() != 0) {
        SquadronList hunters, kept;
        for (Squadron* squadron : rest)
            (isOf(squadron, CpuClassifier::eGoodRepairAttackers) ? hunters : kept).push_back_no_find(squadron);
        rest = kept;
        if (!hunters.empty())
            sendAttackOrder(hunters, repairers, false, OwnerIndex(hunters[0]), true);
    }

    // Roles, each squadron in order to the first that fits: capturers (one already capturing
    // keeps its capture), guards, subsystem hunters; the others stay.
    SquadronList capturers, guards, hunters, kept;
    for (Squadron* squadron : rest) {
        if (squadron->canExecuteOrder(OrderType::Capture)) {
            if (squadron->tryToGetCommand(COMMAND_Capture) == nullptr)
                capturers.push_back_no_find(squadron);
        } else if (squadron->canExecuteOrder(OrderType::DefenseField)) {
            guards.push_back_no_find(squadron);
        } else if (subSystems && isOf(squadron, CpuClassifier::eSubSystemAttackers)) {
            hunters.push_back_no_find(squadron);
        } else {
            kept.push_back_no_find(squadron);
        }
    }
    rest = kept;

    if (!capturers.empty())
        SplitCapturers(capturers, enemies, rest);

    SquadronList newGuards;
    for (Squadron* guard : guards) {
        if (guard->tryToGetCommand(COMMAND_Guard) == nullptr)
            newGuards.push_back_no_find(guard);
    }
    if (!newGuards.empty()) {
        Selection guarded;
        for (Squadron* squadron : rest) {
            if (Ship* ship = squadron->getLeadShip())
                guarded.push_back_no_find(ship);
        }
        sendGuardOrder(newGuards, guarded, OwnerIndex(newGuards[0]), false);
    }

    if (hunters.size() >= 2) {
        if (!s_bEvilSubSystemsInit) {
            for (const char* name : {"HEAVYPLASMALAUNCHERBC", "BCPULSEBEAMTURRET", "FRIGATEPRODUCTION", "CAPSHIPPRODUCTION"})
                s_subSystemsToAttack.push_back(Qv2Identify::GetEntStaticId(name));
            s_bEvilSubSystemsInit = true;
        }
        Selection chosen;
        for (uint32_t i = 0; i < enemies.count(); ++i) {
            const auto* ship = dynamic_cast<const Ship*>(enemies[i]);
            if (ship == nullptr)
                continue;
            for (SubSystem* subSystem : ship->getSubSystems()) {
                const SubSystemStatic* data = subSystem != nullptr ? subSystem->getSubSystemStatic() : nullptr;
                if (data != nullptr && std::find(s_subSystemsToAttack.begin(), s_subSystemsToAttack.end(),
                                                 data->typeStringId) != s_subSystemsToAttack.end()) {
                    chosen.push_back_no_find(subSystem);
                    break;
                }
            }
        }
        if (chosen.count() != 0)
            sendAttackOrder(hunters, chosen, false, OwnerIndex(hunters[0]), true);
        else
            rest.append(hunters);
    } else {
        rest.append(hunters);
    }

    if (!rest.empty())
        sendAttackOrder(rest, enemies, false, player, false);
}

}  // namespace CpuHelper
