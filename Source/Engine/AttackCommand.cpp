#include "Source/Engine/AttackCommand.h"

#include <algorithm>

#include "Source/Engine/Ent.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/StandIn.h"

namespace {

const SaveData kRows[5] = {
    SaveRow::Custom("m_targets", QV_SAVE_OFFSET(AttackCommand, m_targets), &commandSaveIdList, &commandRestoreIdList,
                    SDF_Determ),
    SaveRow::Plain("m_retaliating", QV_SAVE_OFFSET(AttackCommand, m_retaliating), 1, 1, SDF_Determ),
    SaveRow::Plain("m_specialAttack", QV_SAVE_OFFSET(AttackCommand, m_specialAttack), 1, 1, SDF_Determ),
    SaveRow::Plain("m_groupOffset", QV_SAVE_OFFSET(AttackCommand, m_groupOffset), 4, 3, SDF_Determ),
    SaveRow::Plain("m_kamikaze", QV_SAVE_OFFSET(AttackCommand, m_kamikaze), 1, 1, SDF_Determ),
};

}  // namespace

AttackCommand::AttackCommand(Squadron* squadron, const Selection& targets, CommandOrigin origin, bool retaliating,
                             bool specialAttack, const vector3& groupOffset, bool kamikaze)
    : Command(squadron, origin),
      m_retaliating(retaliating),
      m_specialAttack(specialAttack),
      m_groupOffset(groupOffset),
      m_kamikaze(kamikaze)
{
    commandTargetIds(targets, m_targets);
}

AttackCommand::AttackCommand(SaveGameData* data) : Command(data) {}

Ent* AttackCommand::getCurrentTarget() const
{
    for (const EntID& id : m_targets) {
        Ent* target = id.getEntPtr();
        if (target != nullptr && !target->isDead())
            return target;
    }
    return nullptr;
}

bool AttackCommand::update(float) { return getCurrentTarget() != nullptr; }

bool AttackCommand::canBeInterrupted(CommandType newType, Command* newCommand)
{
    if (newCommand == nullptr || newType != COMMAND_Attack)
        return true;
    auto* other = static_cast<AttackCommand*>(newCommand);
    if (m_retaliating && !other->m_retaliating)
        return true;
    const Ent* current = getCurrentTarget();
    if (current == nullptr || std::find(other->m_targets.begin(), other->m_targets.end(), current->getEntID()) == other->m_targets.end())
        return true;
    m_targets = other->m_targets;
    m_retaliating = false;
    m_specialAttack = other->m_specialAttack;
    return false;
}

bool AttackCommand::isAttackable(const Ent* target, const Command*) { return target != nullptr && !target->isDead(); }

bool AttackCommand::save(SaveGameData* data, SaveType type) { return saveWith(data, type, "AttackCommand", kRows); }

bool AttackCommand::restore(SaveGameData* data) { return restoreWith(data, "AttackCommand", kRows); }

// stand-in: qv_orders
Ent* AttackCommand::getBestTarget(Squadron*, const Selection& targets)
{
    StandIn::record("AttackCommand::getBestTarget", targets.count());
    return targets.empty() ? nullptr : targets[0];
}

bool AttackCommand::isATarget(const Ent* ent) const
{
    if (ent == nullptr)
        return false;
    for (const EntID& id : m_targets) {
        if (id.getEntPtr() == ent)
            return true;
    }
    return false;
}
