/*
 * Places a hardpoint on the hull from a ship's marker joints and gives it its default subsystem by
 * name. The position joint is required, as both axes are measured from it, while the direction and
 * rest joints each have a fixed axis to fall back on. Setting the default resolves the name to an
 * id and the id to a loaded type before any member is written, so a failed lookup leaves the
 * hardpoint as it was.
 */
#include "Source/Engine/Subsystems/HardPointStatic.h"

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// The unit vector from P to the named marker joint when the joint exists and lies farther than
// the tolerance; `fallback` otherwise.
vector3 MarkerAxis(const HierarchyStatic* hierarchy, const std::string& name, const vector3& p, const vector3& fallback)
{
    vector3 at;
    if (hierarchy == nullptr || !hierarchy->getJointPosition(name.c_str(), at))
        return fallback;
    vector3 d = at - p;
    // The squared length is compared, so the tolerance is a distance of about 0.003; a shorter
    // vector has no dependable direction to normalize.
    if (d.lengthSquared() <= 0.00001f)
        return fallback;
    return d.normalize();
}

}  // namespace

int32_t hardPointHealthTypeCount() { return 4; }

bool loadHardPointCoordSys(const std::string& jointName, const HierarchyStatic* hierarchy, vector3& position,
                           matrix3& orientation, const std::string& shipName)
{
    const std::string positionName = jointName + "_Position";
    vector3 p;
    if (hierarchy == nullptr || !hierarchy->getJointPosition(positionName.c_str(), p)) {
        dbFatalfAux("Cannot find the %s joint in the hardpoint on ship %s\n Are you sure you provided the correct "
                    "jointName in ShipTuning.xls?",
                    positionName.c_str(), shipName.c_str());
        return false;
    }
    position = p;
    const vector3 d = MarkerAxis(hierarchy, jointName + "_Direction", p, vector3(0.0f, 1.0f, 0.0f));
    const vector3 r = MarkerAxis(hierarchy, jointName + "_Rest", p, vector3(0.0f, 0.0f, 1.0f));
    // With both fallbacks, (0, 1, 0) cross (0, 0, 1) gives the side (1, 0, 0). Parallel axes give
    // a zero vector, which cannot be normalized, so a fixed axis stands in.
    vector3 side = cross(d, r);
    if (side.lengthSquared() == 0.0f)
        side = vector3(0.0f, 0.0f, 1.0f);
    else
        side.normalize();
    orientation.PutVector3InRow(0, side);
    orientation.PutVector3InRow(1, d);
    orientation.PutVector3InRow(2, r);
    return true;
}

bool HardPointStatic::setDefaultSubSystemId(const std::string& name)
{
    if (name.empty()) {
        // Only the default id is cleared; m_type and the fitting list keep what an earlier call
        // gave them.
        m_defaultSubSystem = 0;
        return true;
    }
    const uint32_t id = Qv2Identify::GetEntStaticId(name);
    if (id == 0) {
        dbFatalfAux("HardPointStatic:setDefaultSubSystemId: warning could not find subsystem (%s)", name.c_str());
        return false;
    }
    const auto* subsystem = dynamic_cast<const SubSystemStatic*>(staticGetId(EntType::SubSystem, id, false));
    if (subsystem == nullptr) {
        dbFatalfAux("HardPointStatic::setDefaultSubSystemId: Error: Cannot find subsystem called %s", name.c_str());
        return false;
    }
    m_type = subsystem->subSystemType;
    m_defaultSubSystem = id;
    // The id is appended without a search for duplicates, so setting the same default twice lists
    // it twice; doesSubSystemFit answers the same either way.
    addFittingSubSystem(id);
    return true;
}
