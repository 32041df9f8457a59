// addShield(record, shieldType, maximum, rechargeTime): a ship type's shield of one type.
#include "Source/Engine/Modifiers/ShieldType.h"
#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/StaticObjLoader.h"
#include "Source/Engine/StaticObjLoader_steps.h"

int solAddShield(lua_State* L)
{
    auto* ship = solRecordArgAs<ShipStatic>(L, 1, "solAddShield: Invalid type for class pointer");
    const char* typeName = sctSafeGetString(2, "solAddShield: Invalid type for shieldType");
    const float maximum = sctSafeGetReal32(3, "solAddShield: Invalid type for shield max");
    const float recharge = sctSafeGetReal32(4, "solAddShield: Invalid type for shield recharge time");
    const int32_t type = getShieldTypeFromString(typeName);
    // Only Bullet and EMP shields exist: any other name would write past the two entries.
    if (type != 0 && type != 1)
        solFatal(L, "solAddShield: Unknown shield type '%s' on ship %s", typeName, ship->name.c_str());
    ship->shieldMax[type] = maximum;
    ship->shieldRechargeTime[type] = recharge;
    return 0;
}
