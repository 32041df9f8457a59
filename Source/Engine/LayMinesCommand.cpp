#include "Source/Engine/LayMinesCommand.h"

#include "Source/Engine/StandIn.h"

namespace {

const SaveData kRows[1] = {
    SaveRow::Kind("m_points", QV_SAVE_OFFSET(LayMinesCommand, m_points), SDT_ListVector3, 1, 0, SDF_Determ),
};

}  // namespace

LayMinesCommand::LayMinesCommand(Squadron* squadron, const std::list<vector3>& points, CommandOrigin origin)
    : Command(squadron, origin), m_points(points)
{
}

LayMinesCommand::LayMinesCommand(SaveGameData* data) : Command(data) {}

// stand-in: qv_orders
bool LayMinesCommand::update(float) { return finishAtFirstUpdate("LayMinesCommand::update"); }

bool LayMinesCommand::save(SaveGameData* data, SaveType type) { return saveWith(data, type, "LayMinesCommand", kRows); }

bool LayMinesCommand::restore(SaveGameData* data) { return restoreWith(data, "LayMinesCommand", kRows); }

// stand-in: qv_orders
bool LayMinesCommand::initialiseSpheres() { return StandIn::succeeds("LayMinesCommand::initialiseSpheres"); }
// stand-in: qv_orders
bool LayMinesCommand::shutdownSpheres() { return StandIn::succeeds("LayMinesCommand::shutdownSpheres"); }
