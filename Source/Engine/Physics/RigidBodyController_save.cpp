// A controller's chunk: the body it drives, by object number.
#include "Source/Engine/Physics/RigidBodyController.h"

#include "Source/Engine/Physics/RigidBody.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"

// The offset is measured from a RigidBodyController, so save and restore must hand over an address
// of that type; inside both methods `this` has it, whatever concrete controller derives from the
// class.
constexpr SaveData RigidBodyController::s_rows[1] = {
    SaveRow::Pointer<RigidBody>("m_rigidBody", QV_SAVE_OFFSET(RigidBodyController, m_rigidBody), 1, SDF_Determ),
};

bool RigidBodyController::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<RigidBodyController::s_rows>(data, *this, "RigidBodyController", this, type);
}

bool RigidBodyController::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "RigidBodyController", this, s_rows);
}
