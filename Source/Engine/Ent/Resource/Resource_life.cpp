// What both editions' resources do alike in their life: the destruction and leaving of the
// simulation (the drift controller goes with them), and the kinds' saves, which hold nothing of
// their own before the resource's.
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/Physics/RigidBody.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"

namespace {

struct ResourceKindRows {
    static const SaveData rows[1];
};

constexpr SaveData ResourceKindRows::rows[1] = {
    SaveRow::Kind("Nothing", 0, SDT_Nothing, 0, 0, SDF_Determ),
};

}  // namespace

Resource::~Resource()
{
    m_shipsResourcingMe.Remove_Observer(this);
    if (m_resourceController != nullptr) {
        if (m_rigidBody != nullptr)
            m_rigidBody->removeController(m_resourceController);
        delete m_resourceController;
    }
}

void Resource::RemoveFromSimulation()
{
    m_shipsResourcingMe.Remove_Observer(this);
    if (m_resourceController != nullptr) {
        if (m_rigidBody != nullptr)
            m_rigidBody->removeController(m_resourceController);
        delete m_resourceController;
        m_resourceController = nullptr;
    }
    EntWithMesh::RemoveFromSimulation();
}

bool Asteroid::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<ResourceKindRows::rows>(data, "Asteroid", this, type) && Resource::save(data, type);
}

bool Asteroid::restore(SaveGameData* data)
{
    return data->readChunks("Asteroid", this, ResourceKindRows::rows) && Resource::restore(data);
}

bool Salvage::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<ResourceKindRows::rows>(data, "Salvage", this, type) && Resource::save(data, type);
}

bool Salvage::restore(SaveGameData* data)
{
    return data->readChunks("Salvage", this, ResourceKindRows::rows) && Resource::restore(data);
}
