/*
 * Fits one subsystem to a hardpoint, runs it and takes it off, holding it by a handle that is
 * resolved again on each access. Creation goes through the entity factory and takeOn, and removals
 * end in removeSubSystem. Two flags shared by update and destroySubSystem put off a deletion asked
 * for while the subsystem's own update is on the stack. Only the handle is saved, so static data
 * and manager must be set again after a load.
 */
#include "Source/Engine/Subsystems/HardPoint.h"

#include "Source/Engine/EntFactory.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Subsystems/HardPointManager.h"
#include "Source/Engine/Subsystems/HardPointStatic.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WeaponFire/WeaponFire.h"

class HardPointSaveAccess {
public:
    static SaveData row()
    {
        return SaveRow::Kind("m_deployedSubSystem", QV_SAVE_OFFSET(HardPoint, m_deployedSubSystem), SDT_EntID, 1, 4,
                             SDF_Determ);
    }
};

HardPoint::~HardPoint() { removeSubSystem(true); }

void HardPoint::init()
{
    if (m_static != nullptr)
        createSubSystem(m_static->m_defaultSubSystem);
}

SubSystem* HardPoint::getSubSystem() const
{
    // A handle that resolves to nothing, or to an entity of another type, reads as a free
    // hardpoint; the type test is what makes the cast valid.
    Ent* ent = m_deployedSubSystem.getEntPtr();
    return ent != nullptr && ent->getEntType() == EntType::SubSystem ? static_cast<SubSystem*>(ent) : nullptr;
}

SubSystem* HardPoint::createSubSystem(uint32_t id)
{
    if (id == 0)
        return nullptr;
    // Without a ship the subsystem is made with no owner.
    Ship* ship = getShip();
    return takeOn(EntFactory::instance()->createSubSystem(Qv2Identify::GetEntStaticName(id),
                                                          ship != nullptr ? ship->getPlayerOwner() : nullptr));
}

void HardPoint::update(float dt)
{
    SubSystem* subSystem = getSubSystem();
    if (subSystem == nullptr)
        return;
    m_updating = true;
    const bool done = subSystem->update(dt);
    m_updating = false;
    // Tested before the update's result, which no longer matters: the subsystem is deleted here
    // even if it should explode.
    if (m_removeAfterUpdate) {
        m_removeAfterUpdate = false;
        removeSubSystem(true);
        return;
    }
    if (done)
        removeSubSystem(!subSystem->shouldExplode());
}

void HardPoint::removeSubSystem(bool deleteOnly)
{
    SubSystem* subSystem = getSubSystem();
    if (subSystem == nullptr) {
        m_deployedSubSystem = EntID();
        return;
    }
    // Cleared before the subsystem is deleted or killed, so code reached from there finds this
    // hardpoint free and cannot remove it twice.
    m_deployedSubSystem = EntID();
    if (deleteOnly) {
        delete subSystem;
        return;
    }
    subSystem->makeDead(Ent::RD_None, 0, nullptr);
    if (universe != nullptr)
        universe->addToZombieList(subSystem);
}

void HardPoint::destroySubSystem(bool damageShip)
{
    SubSystem* subSystem = getSubSystem();
    if (subSystem == nullptr)
        return;
    Ship* ship = getShip();
    const SubSystemStatic* type = subSystem->getSubSystemStatic();
    // The ship takes the damage at once, even when the deletion below has to wait.
    if (damageShip && ship != nullptr && type != nullptr)
        ship->takeDamage(type->collateralDamage, static_cast<WeaponFire*>(nullptr));
    // Asked from inside the subsystem's own update: it is deleted once the update has returned.
    if (m_updating) {
        m_removeAfterUpdate = true;
        return;
    }
    removeSubSystem(true);
}

bool HardPoint::save(SaveGameData* data, SaveType type)
{
    const SaveData rows[] = {HardPointSaveAccess::row()};
    return data->saveChunks("HardPoint", this, rows, type);
}

bool HardPoint::restore(SaveGameData* data)
{
    const SaveData rows[] = {HardPointSaveAccess::row()};
    return data->readChunks("HardPoint", this, rows);
}
