// The definition functions of hardpoints (on ship types), target boxes and axes, shader channels
// and shader properties (on meshed types).

#include <string>

#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/ScriptGlobals.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/StaticObjLoader.h"
#include "Source/Engine/Subsystems/HardPointStatic.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxTypes.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// StartShipHardPointConfig(ship, name, jointName, type, family, healthType, defaultSubSystem,
// fitting, ...): one hardpoint, appended to the ship's list once it is complete.
int StartShipHardPointConfig(lua_State* L)
{
    auto* ship = solRecordArgAs<ShipStatic>(L, 1, "solStartShipHardPointConfig: Invalid type for class pointer");
    // Owned here until the hardpoint is complete, so the early return below frees it and the ship
    // never holds a half-filled one.
    auto hardPoint = std::make_unique<HardPointStatic>();
    hardPoint->m_name = sctSafeGetString(2, "solStartShipHardPointConfig: Invalid name");
    const std::string jointName = sctSafeGetString(3, "solStartShipHardPointConfig: Invalid jointName");
    // The joint is looked up in the hierarchy of the ship's model, so the model has to be set
    // before hardpoints are defined; without one, a null hierarchy is passed on.
    const HierarchyStatic* hierarchy = ship->model != nullptr ? ship->model->hierarchy : nullptr;
    // A hardpoint without its position joint would sit nowhere: it is reported and not added.
    if (!loadHardPointCoordSys(jointName, hierarchy, hardPoint->m_position, hardPoint->m_orientation, ship->name))
        return 0;
    const char* type = sctSafeGetString(4, "solStartShipHardPointConfig: Invalid type for the hardpoint");
    // The name tables report what they do not know; the definition then ends there.
    hardPoint->m_type = getSubSystemTypeFromString(type, ship->name.c_str());
    if (hardPoint->m_type == SubSystemStatic::SST_None)
        lua_error(L, "unknown subsystem type");
    const char* family = sctSafeGetString(5, "solStartShipHardPointConfig: Invalid family for the hardpoint");
    hardPoint->m_family = getSubSystemFamilyFromString(family, ship->name.c_str());
    if (hardPoint->m_family == SSF_None)
        lua_error(L, "unknown subsystem family");
    const char* health = sctSafeGetString(6, "solStartShipHardPointConfig: Invalid string for the default SubSystem");
    // Health types have a separate test for known names, so it runs before the conversion, unlike
    // type and family, where the converted value itself tells of a failure.
    if (!isHardPointHealthType(health))
        solFatal(L, "Unknown HardpointType %s", health);
    hardPoint->m_healthType = getHardPointHealthTypeFromString(health);
    const std::string defaultSubSystem =
        sctSafeGetString(7, "solStartShipHardPointConfig: Invalid default subsystem for the hardpoint");
    if (!hardPoint->setDefaultSubSystemId(defaultSubSystem))
        lua_error(L, "unknown default subsystem");
    // The fitting names run to the end of the arguments or to the first empty string: with "A",
    // "", "B" only A is added.
    for (int index = 8; !sctIsNoParam(index); ++index) {
        const char* fitting = sctSafeGetString(index, "solStartShipHardPointConfig: Invalid name for fitting subsystems");
        if (fitting[0] == '\0')
            break;
        const uint32_t id = Qv2Identify::GetEntStaticId(fitting);
        // An id of 0 means the name could not be identified.
        if (id == 0)
            solFatal(L, "solStartShipHardPointConfig: Unknown Subsystem (%s). Could not be identified", fitting);
        hardPoint->addFittingSubSystem(id);
    }
    // The move hands ownership to the ship; hardPoint is null afterwards and must not be used.
    ship->hardPoints.push_back(std::move(hardPoint));
    return 0;
}

EntWithMeshStatic* MeshedRecord(lua_State* L, const char* message)
{
    return solRecordArgAs<EntWithMeshStatic>(L, 1, message);
}

int SetTargetBox(lua_State* L)
{
    EntWithMeshStatic* record = MeshedRecord(L, "setTargetBox: Invalid type for class pointer");
    // The cast cuts off the fraction, so 7.9 selects box 7. The range check follows because the
    // index goes straight into an array of eight.
    const int index = static_cast<int>(solNumber(L, 2));
    if (index < 0 || index > 7) {
        dbTracefAux("Target Box %d out of range, ignoring...", index);
        return 0;
    }
    const float x1 = solNumber(L, 3), y1 = solNumber(L, 4), z1 = solNumber(L, 5);
    const float x2 = solNumber(L, 6), y2 = solNumber(L, 7), z2 = solNumber(L, 8);
    // The corners may come in any order: each axis is sorted by itself, so x values of 5 and -5
    // store -5 in the low corner and 5 in the high one.
    record->targetBoxes[index][0] = vector3(std::min(x1, x2), std::min(y1, y2), std::min(z1, z2));
    record->targetBoxes[index][1] = vector3(std::max(x1, x2), std::max(y1, y2), std::max(z1, z2));
    // The count is the highest index used plus one, not the number of calls: setting only box 3
    // makes it 4. Redefining a lower box leaves it alone.
    if (record->targetBoxCount < index + 1)
        record->targetBoxCount = index + 1;
    return 0;
}

int SetTargetAxis(lua_State* L)
{
    EntWithMeshStatic* record = MeshedRecord(L, "setTargetAxis: Invalid type for class pointer");
    const int index = static_cast<int>(solNumber(L, 2));
    if (index < 0 || index > 7) {
        dbTracefAux("Target Axis %d out of range, ignoring...", index);
        return 0;
    }
    vector3 axis(solNumber(L, 3), solNumber(L, 4), solNumber(L, 5));
    // A zero vector has no direction and normalizing it would divide by zero, so it becomes the Z
    // axis. Other axes are stored with unit length.
    if (axis.lengthSquared() == 0.0f)
        axis = vector3(0.0f, 0.0f, 1.0f);
    else
        axis.normalize();
    record->targetAxes[index].axis = axis;
    record->targetAxes[index].value = solNumber(L, 6);
    return 0;
}

int SetShaderChannels(lua_State* L)
{
    EntWithMeshStatic* record = MeshedRecord(L, "setShaderChannels: Invalid type for class pointer");
    const int first = static_cast<int>(solNumber(L, 2));
    // A start outside the 32 channels is ignored without a message.
    if (first < 0 || first > 31)
        return 0;
    // Stops at the last channel or the last argument, whichever comes first: starting at 30 with
    // four values fills 30 and 31 and drops the other two. Channels not reached keep their values.
    for (int channel = first, index = 3; channel < 32 && !sctIsNoParam(index); ++channel, ++index)
        record->shaderChannels[channel] = solNumber(L, index);
    return 0;
}

int AddShaderProp(lua_State* L)
{
    EntWithMeshStatic* record = MeshedRecord(L, "addShaderProp: Invalid type for class pointer");
    const char* name = sctIsString(2) ? sctGetString(2) : "";
    const int first = static_cast<int>(solNumber(L, 3));
    const int count = static_cast<int>(solNumber(L, 4));
    // The range must fit within the 32 channels: first 28 with count 4 passes, first 29 with count
    // 4 is ignored.
    if (first < 0 || count < 0 || first + count > 32)
        return 0;
    // The list is created with the first property, so null means that the record has none.
    if (record->namedDataList == nullptr)
        record->namedDataList = new std::vector<namedData*>();
    auto* prop = new namedData();
    prop->identifier = GFX_identGenStr(name, false);
    // Size in bytes, at four for each float channel.
    prop->size = 4 * count;
    prop->type = DT_Float;
    // Points into the record's own channels instead of copying them. Values set later by
    // setShaderChannels therefore show through the property, and the record must neither move nor
    // go away while the property is in use.
    prop->data = &record->shaderChannels[first];
    prop->revision = -1;
    record->namedDataList->push_back(prop);
    return 0;
}

}  // namespace

// Binds the functions above to their script names; they can be called from a definition only after
// this has run.
void solRegisterHardPointFunctions()
{
    sctRegister("StartShipHardPointConfig", StartShipHardPointConfig);
    sctRegister("setTargetBox", SetTargetBox);
    sctRegister("setTargetAxis", SetTargetAxis);
    sctRegister("setShaderChannels", SetShaderChannels);
    sctRegister("addShaderProp", AddShaderProp);
}
