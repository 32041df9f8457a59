/*
 * Holds the live salvage-capture commands, passes a reported docking on to them and saves the list
 * as pointers.
 */
#include "Source/Engine/SalCapDockListener.h"

#include "Source/Engine/SalCapCommand.h"
#include "Source/Engine/SaveTable.h"

namespace {

constexpr SaveData kSalCapDockListenerRows[1] = {
    SaveRow::Pointers<std::vector<SalCapCommand*>>("m_listeningCommands",
                                                   QV_SAVE_OFFSET(SalCapDockListener, m_listeningCommands),
                                                   SDT_VectorPtrs, SDF_Determ),
};

}  // namespace

void SalCapDockListener::tell(SalCapCommand* command, const EntID& docked, const EntID& carrier)
{
    command->shipHasDocked(docked, carrier);
}

void SalCapDockListener::add(SalCapCommand* command)
{
    // A restored command may already be in the list that came with the load; adding it again
    // changes nothing, so it is not told twice of one docking. Null is ignored.
    if (command != nullptr && !isListed(command))
        m_listeningCommands.push_back(command);
}

bool SalCapDockListener::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<kSalCapDockListenerRows>(data, *this, "SalCapDockListener", this, type);
}

bool SalCapDockListener::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "SalCapDockListener", this, kSalCapDockListenerRows);
}
