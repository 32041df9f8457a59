// A ship type's attack style tables until this edition's attack styles exist: a style is known by
// its type's name, and no script tuning is read, so every family has none.
#include <strings.h>

#include "Source/Engine/CommandStaticInfo.h"

AttackStyleTables::AttackStyleTables(int32_t families) : m_byFamily(families > 0 ? static_cast<size_t>(families) : 0u, nullptr)
{
}

// No tuning is ever kept (m_owned stays empty), so there is nothing to delete.
AttackStyleTables::~AttackStyleTables() { clear(); }

void AttackStyleTables::clear()
{
    m_owned.clear();
    for (AttackStyleStatic*& slot : m_byFamily)
        slot = nullptr;
}

// stand-in: qv_formations_prevel
const AttackStyleStatic* AttackStyleTables::tuningFor(int32_t) const { return nullptr; }

// stand-in: qv_formations_prevel
int32_t AttackStyleTables::load(const char* name, int32_t)
{
    static const char* const kStyles[AttackStyles::kNotRegistered] = {
        "JustShoot", "MoveToTargetAndShoot", "DogFight", "CircleStrafe", "FlyRound", "FaceTarget", "Kamikaze", "AttackRun"};
    for (int32_t i = 0; i < AttackStyles::kNotRegistered; ++i) {
        if (name != nullptr && strcasecmp(name, kStyles[i]) == 0)
            return i;
    }
    return AttackStyles::kNotRegistered;
}
