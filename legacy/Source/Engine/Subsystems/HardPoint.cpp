/*
 * Fits, updates and removes the one subsystem of a mount, with the entity handle as the only link
 * to it. Uses go through getSubSystem, which resolves the handle anew, so a handle leading to
 * nothing or to another kind of entity reads as a free mount. The static must be set before init,
 * since it supplies both the default subsystem and the mount's type. Update, destruction and the
 * destructor all end in removeSubSystem.
 */
#include "Source/Engine/Subsystems/HardPoint.h"

#include "Source/Engine/EntFactory.h"
#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Subsystems/HardPointManager.h"
#include "Source/Engine/Subsystems/HardPointStatic.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/FilePath.h"
#include "src/Shared/Cross/Debug/Debug.h"

struct HardPointSaveAccess {
    static constexpr SaveData rows[1] = {
        EntIDSaveRow::Row("m_deployedSubSystem", QV_SAVE_OFFSET(HardPoint, m_deployedSubSystem), SDF_Determ),
    };
};

HardPoint::~HardPoint() { removeSubSystem(); }

void HardPoint::init()
{
    // A default id of 0 leaves the mount empty without a report, as addSubSystem returns null for
    // it first.
    if (m_static != nullptr)
        addSubSystem(m_static->m_defaultSubSystem);
}

SubSystem* HardPoint::getSubSystem() const
{
    Ent* ent = m_deployedSubSystem.getEntPtr();
    // The type test is what makes the static_cast below valid.
    if (ent == nullptr || ent->getEntType() != EntType::SubSystem)
        return nullptr;
    auto* subSystem = static_cast<SubSystem*>(ent);
    // A loaded subsystem learns its hardpoint once its handle names it again.
    if (subSystem->getHardPoint() == nullptr)
        subSystem->setHardPointAfterRestore(const_cast<HardPoint*>(this));
    return subSystem;
}

SubSystem* HardPoint::addSubSystem(uint32_t staticId)
{
    Ship* ship = getShip();
    const char* shipName = ship != nullptr ? ship->getEntName().c_str() : "";
    if (staticId == 0)
        return nullptr;
    const std::string name = Qv2Identify::GetEntStaticName(staticId);
    if (name.empty())
        return nullptr;
    char meshFile[kPathMax + 1];
    if (!staticGetMeshFilename(EntType::SubSystem, name, meshFile, EntStatic::GetMeshExt())) {
        dbFatalfAux("HardPoint::addSubSystem: couldn't find the mesh filename for %s", name.c_str());
        return nullptr;
    }
    // Neither this hardpoint nor the subsystem type may be of no type: such a subsystem would be
    // half made.
    const int32_t hardPointType = m_static != nullptr ? m_static->m_type : SST_None;
    const auto* type = dynamic_cast<const SubSystemStatic*>(staticGet(EntType::SubSystem, name, false));
    if (type == nullptr)
        return nullptr;
    // A mount without a static counts as SST_None too, so it is refused here.
    if (hardPointType == SST_None) {
        dbFatalfAux("Unknown Subsystem type '%d' on ship/subsystem '%s'", hardPointType, shipName);
        return nullptr;
    }
    if (getSubSystemTypeFromString(type->subSystemType.c_str(), name.c_str()) == SST_None)
        return nullptr;
    // The mesh file is opened and closed again: a file the name finds but that cannot be read
    // is the file layer's to report.
    delete FilePath::OpenStream(meshFile, SM_Read);
    // Every refusal above returns before this creation, so none leaves anything to undo. Without a
    // ship the owner passed is null.
    return takeOn(EntFactory::instance()->createSubSystem(name.c_str(), ship != nullptr ? ship->getPlayerOwner() : nullptr));
}

void HardPoint::update(float dt)
{
    SubSystem* subSystem = getSubSystem();
    if (subSystem != nullptr && subSystem->update(dt))
        removeSubSystem();
}

void HardPoint::removeSubSystem()
{
    SubSystem* subSystem = getSubSystem();
    // The handle is cleared before the delete, so anything asking this hardpoint during the
    // subsystem's destructor finds it free. With nothing fitted, the delete of null does nothing.
    m_deployedSubSystem = EntID();
    delete subSystem;
}

void HardPoint::destroySubSystem(bool damageShip)
{
    SubSystem* subSystem = getSubSystem();
    if (subSystem == nullptr)
        return;
    const SubSystemStatic* type = subSystem->getSubSystemStatic();
    Ship* ship = getShip();
    if (damageShip && ship != nullptr && type != nullptr)
        ship->takeDamage(type->collateralDamage, nullptr, 0, Ent::RD_Damage);
    // Resolves the handle again instead of using the pointer from above, which the ship's damage
    // handling might have outdated.
    removeSubSystem();
}

bool HardPoint::save(SaveGameData* data, SaveType type)
{
    // Saving and restoring share the chunk name and the rows, so a change to either must suit
    // both.
    return data->saveChunks("HardPoint", this, HardPointSaveAccess::rows, type);
}

bool HardPoint::restore(SaveGameData* data) { return data->readChunks("HardPoint", this, HardPointSaveAccess::rows); }
