// The result rows a missile applies, kept per weapon name until the legacy weapon types carry
// their own. An ordered map: nothing here depends on addresses or hashing.
#include <map>

#include "Source/Engine/Missile.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/WeaponStatic.h"

namespace {

struct Rows {
    std::vector<MissileResultRow> hit, miss;
};

std::map<std::string, Rows>& Table()
{
    static std::map<std::string, Rows> table;
    return table;
}

}  // namespace

// stand-in: qv_weapons_prevel
const std::vector<MissileResultRow>& missileResults(const WeaponStatic* weapon, bool hit)
{
    static const std::vector<MissileResultRow> none;
    if (weapon == nullptr)
        return none;
    const auto found = Table().find(weapon->getName());
    if (found == Table().end())
        return none;
    return hit ? found->second.hit : found->second.miss;
}

// stand-in: qv_weapons_prevel
void setMissileResults(const std::string& weaponName, std::vector<MissileResultRow> hit,
                       std::vector<MissileResultRow> miss)
{
    Table()[weaponName] = Rows{std::move(hit), std::move(miss)};
}

// stand-in: qv_weapons_prevel
void clearMissileResults() { Table().clear(); }

// stand-in: qv_weapons_prevel
float applyMissileResult(Missile* missile, Ent* target, const vector3&, const vector3&, const MissileResultRow& row)
{
    if (target == nullptr || row.latch)
        return 0.0f;
    const Player* owner = missile != nullptr ? missile->getPlayerOwner() : nullptr;
    const uint32_t attacker = owner != nullptr ? static_cast<uint32_t>(owner->getPlayerIndex()) : 0xFFFFFFFFu;
    target->takeDamage(row.value * (missile != nullptr ? missile->getDamageMultiplier() : 1.0f), nullptr, attacker,
                       Ent::RD_Damage);
    return row.value;
}
