// The legacy rigid-body object's chunk (without the orientation cache), its post-restore and its
// tick; its body and transform are both editions' (EntRigidBody_body.cpp).
#include "Source/Engine/EntRigidBody.h"

#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/SaveGameData.h"

const SaveData EntRigidBody::s_rows[3] = {
    SaveRow::Pointer<RigidBody>("m_rigidBody", QV_SAVE_OFFSET(EntRigidBody, m_rigidBody), 1, SDF_Determ),
    EntIDSaveRow::Row("m_latchedObjectID", QV_SAVE_OFFSET(EntRigidBody, m_latchedObjectID), SDF_Determ),
    SaveRow::Plain("m_bLatched", QV_SAVE_OFFSET(EntRigidBody, m_bLatched), 1, 1, SDF_Determ),
};

bool EntRigidBody::save(SaveGameData* data, SaveType type)
{
    return data->saveChunksOf(*this, "EntRigidBody", this, s_rows, type) && Ent::save(data, type);
}

bool EntRigidBody::restore(SaveGameData* data) { return data->readChunksOf(*this, "EntRigidBody", this, s_rows) && Ent::restore(data); }

void EntRigidBody::postRestore()
{
    Ent::postRestore();
    invalidateOrientationCache();
}

// A body a damaged save could not link is passed over rather than followed.
bool EntRigidBody::update(float dt)
{
    if (m_rigidBody != nullptr && m_rigidBody->hasMoved())
        changedPosition();
    if (m_bLatched) {
        invalidateOrientationCache();
        if (m_rigidBody != nullptr && !m_rigidBody->m_simulationEnabled && m_latchedObjectID.getEntPtr() == nullptr)
            unSetLatched();
    }
    return Ent::update(dt);
}
