/*
 * Saves and restores a billboard's phase, turn and spin through one row table shared by both
 * directions, so names, offsets and sizes cannot drift apart.
 */
#include "Source/Engine/BillboardRender.h"

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"

namespace {

// The orbit fields and the last matrix have no row.
constexpr SaveData kBillboardRenderRows[3] = {
    SaveRow::Plain("m_phase", QV_SAVE_OFFSET(BillboardRender, m_phase), 4, 1, SDF_None),
    SaveRow::Plain("m_rotation", QV_SAVE_OFFSET(BillboardRender, m_rotation), 4, 1, SDF_None),
    SaveRow::Plain("m_spin", QV_SAVE_OFFSET(BillboardRender, m_spin), 4, 1, SDF_None),
};

}  // namespace

bool BillboardRender::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<kBillboardRenderRows>(data, *this, "BillboardRender", this, type);
}

bool BillboardRender::restore(SaveGameData* data) { return data->readChunksOf(*this, "BillboardRender", this, kBillboardRenderRows); }
