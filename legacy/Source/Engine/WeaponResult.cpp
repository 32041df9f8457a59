#include "Source/Engine/WeaponResult.h"

#include <algorithm>
#include <cmath>

#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

const char kArmourAndShieldsFile[] = "data:scripts\\ArmourAndShields.lua";

float Draw(int32_t stream)
{
    // Without streams (a tool with no game) every draw is 0, so the rules stay defined.
    return randomStreams != nullptr ? randomUnit(randomStreams->stream(stream).hashRandom()) : 0.0f;
}

struct ShieldWords {
    bool read = false;
    // None, Normal, Enhanced, Bypass.
    float values[4] = {0.0f, 1.0f, 2.0f, -1.0f};
};

ShieldWords& Words()
{
    static ShieldWords words;
    return words;
}

void ReadShieldWords(ShieldWords& words)
{
    words = ShieldWords{};
    words.read = true;
    LuaConfig config("ArmourAndShields");
    if (!config.LoadFile(kArmourAndShieldsFile)) {
        dbWarningfAux(0, "%s: could not be read; the shield words keep 0, 1, 2 and -1", kArmourAndShieldsFile);
        return;
    }
    // The table's name is spelt as the game's data has always spelt it.
    if (config.GetType("WeoponStatic") != LuaConfig::LT_Table)
        return;
    config.PushTable("WeoponStatic");
    static const char* const kNames[4] = {"None", "Normal", "Enhanced", "Bypass"};
    for (int32_t i = 0; i < 4; ++i)
        config.GetFloat(kNames[i], words.values[i], words.values[i]);
    config.PopTable();
}

}  // namespace

float weaponResultRoll(float p1, float p2) { return p1 + (p2 - p1) * Draw(kWeaponResultStream); }

float weaponArmourFactor(const vector3& heading, const vector3& normal, float side, float rear)
{
    const float cosine = std::max(-1.0f, std::min(1.0f, dot(heading, normal)));
    const float angle = std::acos(cosine);
    if (angle <= 0.7853982f)
        return 1.0f;
    return angle > 2.3561945f ? rear : side;
}

WeaponShieldAbsorption weaponShieldAbsorb(float damage, float shield, float penetration)
{
    if (shield <= 0.0f || penetration < 0.0f)
        return {damage, 0.0f};
    const float absorbed = std::min(shield, damage);
    return {damage - absorbed, absorbed * penetration};
}

float weaponPushScale(float along, float added, float limit)
{
    const float a = along + added;
    if (limit < 0.0f) {
        if (limit >= a)
            return limit / a;
        if (a < 0.0f)
            return (a - limit) / -limit;
        return 1.0f;
    }
    if (a >= limit)
        return a != 0.0f ? limit / a : 0.0f;
    if (a > 0.0f)
        return (limit - a) / limit;
    return 1.0f;
}

bool weaponHitEffectPlays(float lifetime, uint32_t maxEffectSpawned, float remaining)
{
    const int32_t total = static_cast<int32_t>(lifetime * 10.0f);
    const int32_t every = total / static_cast<int32_t>(std::max<uint32_t>(1u, maxEffectSpawned));
    return every == 0 || (total - static_cast<int32_t>(remaining * 10.0f)) % every == 0;
}

bool weaponMissedShotHits(bool targetIsShip, float speed, float topSpeed)
{
    if (!targetIsShip)
        return false;
    if (topSpeed <= 0.0f)
        return true;
    const float ratio = speed / topSpeed;
    if (ratio < 0.05f)
        return true;
    return ratio < 0.05f + 0.25f * Draw(kWeaponResultStream);
}

bool defenseFieldStops(float penetrationChance) { return penetrationChance < 100.0f * Draw(kDefenseFieldStream); }

float weaponShieldPenetration(const std::string& word)
{
    if (word.empty())
        return 1.0f;
    ShieldWords& words = Words();
    if (!words.read)
        ReadShieldWords(words);
    if (word == "None")
        return words.values[0];
    if (word == "Enhanced")
        return words.values[2];
    if (word == "Bypass")
        return words.values[3];
    return words.values[1];
}

void weaponShieldPenetrationReset() { Words() = ShieldWords{}; }

float weaponDamageShip(Ship& ship, float damage, const vector3& normal, float penetration)
{
    const ShipStatic* type = ship.getShipStatic();
    if (type != nullptr)
        damage *= weaponArmourFactor(ship.getCoordSys().GetRow(2), normal, type->sideArmourDamage, type->rearArmourDamage);
    const float shield = ship.getShield(Ship::Bullet);
    if (shield <= 0.0f || penetration < 0.0f)
        return damage;
    const WeaponShieldAbsorption soaked = weaponShieldAbsorb(damage, shield, penetration);
    ship.takeDamageToShield(Ship::Bullet, soaked.shieldLoss);
    return soaked.damage;
}

bool weaponDisableShip(Ship& ship, float seconds)
{
    if (ship.getDisabledTime() > 0.0f)
        return false;
    const ShipStatic* type = ship.getShipStatic();
    const float shieldMax = type != nullptr ? type->shieldMax[Ship::EMP] : 0.0f;
    if (seconds > 0.0f && shieldMax > 0.0f)
        ship.takeDamageToShield(Ship::EMP, seconds);
    if (ship.getShield(Ship::EMP) > 0.0f)
        return false;
    ship.takeDamageToShield(Ship::EMP, -ship.getMaxShield(Ship::EMP));
    ship.setDisabledTime(seconds);
    return true;
}
