// The legacy ship's drawing members that are not its render sections: the slot that must never be
// called, and the shader variables set before its mesh and its subsystems' are drawn. The view's
// (draw pass, game thread); nothing here feeds the simulation.
#include <vector>

#include "Source/Engine/Ship.h"
#include "Source/Engine/Subsystems/HardPointManager.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Mathlib/vector4.h"
#include "Source/Render/Objects/MeshInstance.h"
#include "src/Shared/Cross/Debug/Debug.h"

void Ship::render(const Camera*)
{
    // Ships draw through their render sections. A caller of this slot is reported once, and
    // nothing is drawn.
    static bool reported = false;
    if (!reported) {
        reported = true;
        dbFatalfAux("should never call ship::render");
    }
}

// The owner's team colour goes into the state blocks once the legacy team colours keep their
// versions and badges; until then only the fog variable is set.
// stand-in: qv_gamerender_prevel
void Ship::resetShaderVars(const vector4& v)
{
    if (MeshInstance* instance = getMeshInstance())
        instance->updateCacheVariable(0, &v);
    // One list for every call: the pass draws ship after ship.
    static std::vector<SubSystem*> subsystems;
    getHardPointManager().getSubSystems(subsystems);
    for (SubSystem* subSystem : subsystems) {
        if (MeshInstance* instance = subSystem->getMeshInstance())
            instance->updateCacheVariable(0, &v);
    }
}
