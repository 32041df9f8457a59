#include "Source/Engine/EntWithMesh.h"

#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/SaveGameData.h"

bool EntWithMesh::s_useOriginalTeamColour = false;

EntWithMesh::EntWithMesh(EntType type, const char* name, Player* owner, bool saveable)
    : EntRigidBody(type, name, saveable), m_playerOwner(owner)
{
}

EntWithMesh::EntWithMesh(EntType type, SaveGameData* data) : EntRigidBody(type, data) {}

EntWithMesh::~EntWithMesh() { delete m_hierarchy; }

void EntWithMesh::setHierarchy(HierarchyDynamic* hierarchy)
{
    if (hierarchy == m_hierarchy)
        return;
    delete m_hierarchy;
    m_hierarchy = hierarchy;
}

bool EntWithMesh::save(SaveGameData* data, SaveType type)
{
    return data->saveChunksOf(*this, "EntWithMesh", this, nullptr, 0, type) && EntRigidBody::save(data, type);
}

bool EntWithMesh::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "EntWithMesh", this, nullptr, 0) && EntRigidBody::restore(data);
}
