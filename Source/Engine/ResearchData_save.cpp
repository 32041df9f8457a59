// What research items, build items and job types save: their own fields (with the edition's rows
// from the seams ResearchDataTagRow.h, BuildDataIdRows.h and BuildJobTypeRows.h) before their
// prerequisites' chunk; the research id is computed again after a load (what a build item
// computes, with its making).
#include "Source/Engine/ResearchData.h"

#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"

namespace {

// Each row ties a name to a member's offset and size, and saving and loading both walk this one
// table. The sizes of the plain rows are written out by hand, so a member that changes its type
// needs its row changed too. Rows marked SDF_Determ hold what the simulation depends on, m_Target
// among them because ships are matched by it; the display texts and the icon are SDF_None.
// m_researchId has no row, as it follows from the name.
constexpr SaveData kResearchRows[] = {
    SaveRow::Plain("m_nCost", QV_SAVE_OFFSET(ResearchData, m_nCost), 4, 1, SDF_Determ),
    SaveRow::Plain("m_isRestricted", QV_SAVE_OFFSET(ResearchData, m_isRestricted), 1, 1, SDF_Determ),
    SaveRow::Plain("m_nTime", QV_SAVE_OFFSET(ResearchData, m_nTime), 4, 1, SDF_Determ),
    SaveRow::Plain("m_nMoneySpent", QV_SAVE_OFFSET(ResearchData, m_nMoneySpent), 4, 1, SDF_Determ),
    SaveRow::Plain("m_nDisplayPriority", QV_SAVE_OFFSET(ResearchData, m_nDisplayPriority), 4, 1, SDF_Determ),
    SaveRow::Plain("m_State", QV_SAVE_OFFSET(ResearchData, m_State), 4, 1, SDF_Determ),
    SaveRow::Plain("m_TargetType", QV_SAVE_OFFSET(ResearchData, m_TargetType), 4, 1, SDF_Determ),
    SaveRow::Plain("m_UpgradeType", QV_SAVE_OFFSET(ResearchData, m_UpgradeType), 4, 1, SDF_Determ),
    SaveRow::Plain("m_targetId", QV_SAVE_OFFSET(ResearchData, m_targetId), 4, 1, SDF_Determ),
    SaveRow::Kind("m_Target", QV_SAVE_OFFSET(ResearchData, m_Target), SDT_String, 1, sizeof(std::string), SDF_Determ),
    SaveRow::Plain("m_upgradeTypeUnion", QV_SAVE_OFFSET(ResearchData, m_upgradeTypeUnion), 4, 1, SDF_Determ),
    SaveRow::Plain("m_UpgradeValue", QV_SAVE_OFFSET(ResearchData, m_UpgradeValue), 4, 1, SDF_Determ),
#include "Source/Engine/ResearchDataTagRow.h"
    SaveRow::Kind("m_ShortDisplayedName", QV_SAVE_OFFSET(ResearchData, m_ShortDisplayedName), SDT_WString, 1,
                  sizeof(std::wstring), SDF_None),
    SaveRow::Kind("m_DisplayedName", QV_SAVE_OFFSET(ResearchData, m_DisplayedName), SDT_WString, 1, sizeof(std::wstring),
                  SDF_None),
    SaveRow::Kind("m_Description", QV_SAVE_OFFSET(ResearchData, m_Description), SDT_WString, 1, sizeof(std::wstring),
                  SDF_None),
    SaveRow::Kind("m_icon", QV_SAVE_OFFSET(ResearchData, m_icon), SDT_String, 1, sizeof(std::string), SDF_None),
};

// The display priority is saved with its family part already added, and the two family indices are
// saved beside it, so loading needs no family list. The thing's name must be here: postRestore
// finds the definition through it.
constexpr SaveData kBuildRows[] = {
    SaveRow::Plain("m_nDisplayPriority", QV_SAVE_OFFSET(BuildData, m_nDisplayPriority), 4, 1, SDF_Determ),
    SaveRow::Plain("m_TypeToBuild", QV_SAVE_OFFSET(BuildData, m_TypeToBuild), 4, 1, SDF_Determ),
    SaveRow::Kind("m_ThingToBuild", QV_SAVE_OFFSET(BuildData, m_ThingToBuild), SDT_String, 1, sizeof(std::string),
                  SDF_Determ),
    SaveRow::Plain("m_SubSystemType", QV_SAVE_OFFSET(BuildData, m_SubSystemType), 4, 1, SDF_Determ),
    SaveRow::Plain("m_displayFamilyIndex", QV_SAVE_OFFSET(BuildData, m_displayFamilyIndex), 4, 1, SDF_Determ),
    SaveRow::Plain("m_buildFamilyIndex", QV_SAVE_OFFSET(BuildData, m_buildFamilyIndex), 4, 1, SDF_Determ),
#include "Source/Engine/BuildDataIdRows.h"
    SaveRow::Kind("m_DisplayedName", QV_SAVE_OFFSET(BuildData, m_DisplayedName), SDT_WString, 1, sizeof(std::wstring),
                  SDF_None),
    SaveRow::Kind("m_Description", QV_SAVE_OFFSET(BuildData, m_Description), SDT_WString, 1, sizeof(std::wstring),
                  SDF_None),
};

#include "Source/Engine/BuildJobTypeRows.h"

}  // namespace

// Writes the item's own chunk and then the base's. If the first fails, the base's is not written
// and the result is false.
bool ResearchData::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<kResearchRows>(data, "ResearchData", this, type) && DependencyData::save(data, type);
}

// Reads the chunks in the order save wrote them; the two methods must change together. A failure
// in the first leaves the base's fields unread. The research id isn't valid until postRestore has
// run, since it is made from the name.
bool ResearchData::restore(SaveGameData* data)
{
    return data->readChunks("ResearchData", this, kResearchRows) && DependencyData::restore(data);
}

// The base's post-restore does nothing.
void ResearchData::postRestore(PostRestoreArg) { m_researchId = static_cast<int32_t>(Qv2Identify::GetResearchId(m_Name)); }

// Two chunks again, with the item's own first. The pointer to the definition is not among the
// rows, because an address means nothing in a later session.
bool BuildData::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<kBuildRows>(data, "BuildData", this, type) && DependencyData::save(data, type);
}

// After this the item still lacks its definition, thing id and generic subsystem type, which
// postRestore fills in.
bool BuildData::restore(SaveGameData* data)
{
    return data->readChunks("BuildData", this, kBuildRows) && DependencyData::restore(data);
}

// A batch derives straight from SaveObject and has no prerequisites, so one chunk is all it
// writes. Its row table comes from the seam included in the unnamed namespace above and is
// therefore visible in this source file only.
bool BuildJobType::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<kBuildJobRows>(data, "BuildJobType", this, type);
}

// Nothing is computed afterwards, as the batch's postRestore is empty: a field without a row keeps
// the value it was constructed with.
bool BuildJobType::restore(SaveGameData* data) { return data->readChunks("BuildJobType", this, kBuildJobRows); }
