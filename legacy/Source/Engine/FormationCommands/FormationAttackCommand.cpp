/*
 * Runs an attack as a chain of styles: update makes a style on demand, ticks it and turns its
 * result into 1 for finished or 0 for keep running. The command and the style hold separate target
 * lists, which are brought back in step when a run ends and when new targets are accepted. Saving
 * and loading go through one row table, and a static initialiser registers the maker for loaded
 * commands.
 */
#include "Source/Engine/FormationCommands/FormationAttackCommand.h"

#include "Source/Engine/FormationCommands/AttackStyle.h"
#include "Source/Engine/SaveGameObjectRegistry.h"
#include "Source/Engine/Ship/Formation.h"

namespace {

const SaveData kFormationAttackCommandRows[3] = {
    SaveRow::Embedded<Selection>("m_targetList", QV_SAVE_OFFSET(FormationAttackCommand, m_targetList), 1, SDF_Determ),
    SaveRow::Pointer<AttackStyle>("m_pAttackStyle", QV_SAVE_OFFSET(FormationAttackCommand, m_pAttackStyle), 1, SDF_Determ),
    SaveRow::Plain("m_firstTime", QV_SAVE_OFFSET(FormationAttackCommand, m_firstTime), 1, 1, SDF_Determ),
};

}  // namespace

FormationAttackCommand::FormationAttackCommand(Formation* formation, const Selection& targets)
    : FormationCommand(formation), m_targetList(targets)
{
    if (formation != nullptr)
        formation->stop();
}

FormationAttackCommand::FormationAttackCommand(SaveGameData* data) : FormationCommand(data) {}

FormationAttackCommand::~FormationAttackCommand() { delete m_pAttackStyle; }

int32_t FormationAttackCommand::update(float dt)
{
    if (m_targetList.empty() || m_pFormation == nullptr || m_pFormation->getShipsCount() == 0)
        return 1;
    if (m_pAttackStyle == nullptr) {
        m_pAttackStyle = AttackStyle::CreateAttackStyle(this, m_pFormation, m_targetList);
        if (m_pAttackStyle == nullptr)
            return 1;
    }
    const int32_t result = m_pAttackStyle->update(dt);
    if (result == AttackStyle::Finished)
        return 1;
    if (result == AttackStyle::RunOver) {
        // The targets live in the style, so they are copied out before the delete. If none are
        // left, the next update returns 1 at its first test.
        m_targetList = m_pAttackStyle->m_Targets;
        delete m_pAttackStyle;
        m_pAttackStyle = nullptr;
    }
    m_firstTime = false;
    return 0;
}

bool FormationAttackCommand::handleNewTargets(const Selection& targets)
{
    if (m_pAttackStyle == nullptr)
        return false;
    // One shared target is enough: a style holding A and B accepts a selection of B and C, but
    // refuses C alone.
    bool holdsCurrent = false;
    for (Ent* target : m_pAttackStyle->m_Targets)
        holdsCurrent = holdsCurrent || targets.has(target);
    if (!holdsCurrent)
        return false;
    m_pAttackStyle->m_Targets = targets;
    m_targetList = targets;
    return true;
}

bool FormationAttackCommand::save(SaveGameData* data, SaveType type)
{
    return saveWith(data, type, "FormationAttackCommand", kFormationAttackCommandRows);
}

bool FormationAttackCommand::restore(SaveGameData* data)
{
    return restoreWith(data, "FormationAttackCommand", kFormationAttackCommandRows);
}

namespace {
SaveObject* RestoredFormationAttackCommand(SaveGameData* data) { return new FormationAttackCommand(data); }
// Runs during static initialisation; the name is the same string that saveToken() returns.
const bool kFormationAttackCommandRegistered = [] {
    SaveGameObjectRegistry::registerClass("FormationAttackCommand", &RestoredFormationAttackCommand);
    return true;
}();
}  // namespace
