// The records a ship type keeps from its attack style scripts: every record it read (owned) and the
// record used against each attack family.
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/FormationCommands/AttackStyle.h"

AttackStyleTables::AttackStyleTables(int32_t families) : m_byFamily(families > 0 ? static_cast<size_t>(families) : 0u, nullptr)
{
}

AttackStyleTables::~AttackStyleTables() { clear(); }

// The slots of m_byFamily don't own their records, and several may hold the same one, so deletion
// goes through m_owned alone. The slot vector keeps its length, so add can fill it again after a
// clear.
void AttackStyleTables::clear()
{
    for (AttackStyleStatic* record : m_owned)
        delete record;
    m_owned.clear();
    for (AttackStyleStatic*& slot : m_byFamily)
        slot = nullptr;
}

const AttackStyleStatic* AttackStyleTables::tuningFor(int32_t family) const
{
    return family >= 0 && static_cast<size_t>(family) < m_byFamily.size() ? m_byFamily[static_cast<size_t>(family)] : nullptr;
}

// Takes ownership of the record whatever the index. A negative index writes it to every family
// slot, so a general record must be added before the specific ones it would otherwise overwrite.
// An index past the table stores the record where tuningFor can't reach it.
AttackStyleStatic* AttackStyleTables::add(AttackStyleStatic* record, int32_t familyIndex)
{
    m_owned.push_back(record);
    if (familyIndex < 0) {
        for (AttackStyleStatic*& slot : m_byFamily)
            slot = record;
    } else if (static_cast<size_t>(familyIndex) < m_byFamily.size()) {
        m_byFamily[static_cast<size_t>(familyIndex)] = record;
    }
    return record;
}

int32_t AttackCommandStaticInfo::getHowToBreakFormation(int32_t family) const
{
    const AttackStyleStatic* tuning = m_styleTables.tuningFor(family);
    return tuning != nullptr ? tuning->howToBreakFormation : AttackStyle::StraightAndScatter;
}
