// The legacy waypoint manager's least form: its plain state and its chunk.
#include "Source/Engine/WaypointManager.h"

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveRowBuilders.h"
#include "Source/Engine/SaveTable.h"

namespace {

#define WM_OFF(member) QV_SAVE_OFFSET(WaypointManager::EditorState, member)
// stand-in: qv_orders_prevel
// The current selection, the path list and the paths' own chunks come with the paths.
constexpr SaveData kRows[] = {
    SaveRow::Plain("m_pEditingPath", WM_OFF(editing), 4, 1, SDF_None),
    SaveRow::Plain("m_rememberPath", WM_OFF(remembered), 4, 1, SDF_None),
    SaveRow::Plain("m_rememberP0", WM_OFF(rememberedStart), 4, 3, SDF_None),
    SaveRow::Plain("m_rememberT", WM_OFF(rememberedT), 4, 1, SDF_None),
    SaveRow::Plain("m_rememberSign", WM_OFF(rememberedSign), 4, 1, SDF_None),
    SaveRow::Plain("m_arrowDir", WM_OFF(arrow), 4, 3, SDF_None),
    SaveRow::Plain("m_joinPosition", WM_OFF(join), 4, 3, SDF_None),
    SaveRow::Plain("m_firstIndex", WM_OFF(first), 4, 1, SDF_None),
    SaveRow::Kind("m_currentPath", WM_OFF(points), SDT_VectorVector3, 1, 0, SDF_None),
    SaveRow::End(),
};
#undef WM_OFF

}  // namespace

bool WaypointManager::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<kRows>(data, *this, "WaypointManager", &m_editor, type);
}

bool WaypointManager::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "WaypointManager", &m_editor, kRows);
}
