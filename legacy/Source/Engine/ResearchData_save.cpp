// What this edition's research items, build items and job types save: research sixteen fields,
// build items eleven (with the unit-caps indices and the type id), job types the type id, name and
// both unit-caps indices; the texts and the icon only in full saves. The ids are computed again
// after a load.
#include "Source/Engine/ResearchData.h"

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveGameObjectRegistry.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"

namespace {

// Each row gives a member's name, offset and size, and the size must follow the member's type: 4
// for the integers and the float, 1 for the flag. m_researchId has no row because postRestore
// computes it from m_Name; m_Name has none here either, yet it must be in place by then. Adding a
// member to the class does not save it until it gets a row.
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
    SaveRow::Kind("m_ShortDisplayedName", QV_SAVE_OFFSET(ResearchData, m_ShortDisplayedName), SDT_WString, 1,
                  sizeof(std::wstring), SDF_None),
    SaveRow::Kind("m_DisplayedName", QV_SAVE_OFFSET(ResearchData, m_DisplayedName), SDT_WString, 1, sizeof(std::wstring),
                  SDF_None),
    SaveRow::Kind("m_Description", QV_SAVE_OFFSET(ResearchData, m_Description), SDT_WString, 1, sizeof(std::wstring),
                  SDF_None),
    SaveRow::Kind("m_icon", QV_SAVE_OFFSET(ResearchData, m_icon), SDT_String, 1, sizeof(std::string), SDF_None),
};

// m_nDisplayPriority is saved with the family's share already added: 30026 comes back as 30026, so
// nothing may add that share again after a load. m_subSystemTypeId has no row and is found again
// in postRestore; m_SubSystemType, which is saved, is a different member. m_typeid is saved too,
// but postRestore overwrites it.
constexpr SaveData kBuildRows[] = {
    SaveRow::Plain("m_nDisplayPriority", QV_SAVE_OFFSET(BuildData, m_nDisplayPriority), 4, 1, SDF_Determ),
    SaveRow::Plain("m_TypeToBuild", QV_SAVE_OFFSET(BuildData, m_TypeToBuild), 4, 1, SDF_Determ),
    SaveRow::Kind("m_ThingToBuild", QV_SAVE_OFFSET(BuildData, m_ThingToBuild), SDT_String, 1, sizeof(std::string),
                  SDF_Determ),
    SaveRow::Plain("m_SubSystemType", QV_SAVE_OFFSET(BuildData, m_SubSystemType), 4, 1, SDF_Determ),
    SaveRow::Plain("m_displayFamilyIndex", QV_SAVE_OFFSET(BuildData, m_displayFamilyIndex), 4, 1, SDF_Determ),
    SaveRow::Plain("m_buildFamilyIndex", QV_SAVE_OFFSET(BuildData, m_buildFamilyIndex), 4, 1, SDF_Determ),
    SaveRow::Plain("m_ucFamilyIndex", QV_SAVE_OFFSET(BuildData, m_ucFamilyIndex), 4, 1, SDF_Determ),
    SaveRow::Plain("m_ucShipTypeIndex", QV_SAVE_OFFSET(BuildData, m_ucShipTypeIndex), 4, 1, SDF_Determ),
    SaveRow::Plain("m_typeid", QV_SAVE_OFFSET(BuildData, m_typeid), 4, 1, SDF_Determ),
    SaveRow::Kind("m_DisplayedName", QV_SAVE_OFFSET(BuildData, m_DisplayedName), SDT_WString, 1, sizeof(std::wstring),
                  SDF_None),
    SaveRow::Kind("m_Description", QV_SAVE_OFFSET(BuildData, m_Description), SDT_WString, 1, sizeof(std::wstring),
                  SDF_None),
};

// m_pBuildData is written as an object reference and not as raw bytes, since an address means
// nothing in another run. Cost, rate and the batch counts are stored as they stand, so a job half
// done resumes from its saved numbers and is not worked out anew from the build item.
constexpr SaveData kBuildJobRows[] = {
    SaveRow::Plain("typeIdToBuild", QV_SAVE_OFFSET(BuildJobType, typeIdToBuild), 4, 1, SDF_Determ),
    SaveRow::Kind("entNameToBuild", QV_SAVE_OFFSET(BuildJobType, entNameToBuild), SDT_String, 1, sizeof(std::string),
                  SDF_Determ),
    SaveRow::Plain("originalCost", QV_SAVE_OFFSET(BuildJobType, originalCost), 4, 1, SDF_Determ),
    SaveRow::Plain("costPerSecond", QV_SAVE_OFFSET(BuildJobType, costPerSecond), 4, 1, SDF_Determ),
    SaveRow::Plain("numShipsInBatch", QV_SAVE_OFFSET(BuildJobType, numShipsInBatch), 4, 1, SDF_Determ),
    SaveRow::Plain("numShipsRemaining", QV_SAVE_OFFSET(BuildJobType, numShipsRemaining), 4, 1, SDF_Determ),
    SaveRow::Pointer<BuildData>("m_pBuildData", QV_SAVE_OFFSET(BuildJobType, m_pBuildData), 1, SDF_Determ),
    SaveRow::Plain("m_useUnitCaps", QV_SAVE_OFFSET(BuildJobType, m_useUnitCaps), 1, 1, SDF_Determ),
    SaveRow::Plain("m_UCFamilyIndex", QV_SAVE_OFFSET(BuildJobType, m_UCFamilyIndex), 4, 1, SDF_Determ),
    SaveRow::Plain("m_UCShipTypeIndex", QV_SAVE_OFFSET(BuildJobType, m_UCShipTypeIndex), 4, 1, SDF_Determ),
};

// Gives every class the same function signature for the registry. T needs a constructor taking
// SaveGameData* and must derive from SaveObject; the new object belongs to whoever calls the
// function.
template <class T>
SaveObject* Restored(SaveGameData* data)
{
    return new T(data);
}

// A loaded game makes the items and their prerequisites through their restoring constructors.
const bool kItemClassesRegistered = [] {
    // The registration runs while the program's statics are initialized, so the registry has to
    // accept classes that early. The strings are the keys for finding a class again: renaming one
    // makes saves written under the old name unreadable for it.
    SaveGameObjectRegistry::registerClass("Term", &Restored<Term>);
    SaveGameObjectRegistry::registerClass("ResearchData", &Restored<ResearchData>);
    SaveGameObjectRegistry::registerClass("BuildData", &Restored<BuildData>);
    // The value only gives the constant something to hold, so that the lambda runs once.
    return true;
}();

}  // namespace

// The item's own chunk comes first and the prerequisites after it; restore reads in the same
// order, and the two must change together. If the first part fails, && skips the second and the
// result is false.
bool ResearchData::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<kResearchRows>(data, "ResearchData", this, type) && DependencyData::save(data, type);
}

bool ResearchData::restore(SaveGameData* data)
{
    return data->readChunks("ResearchData", this, kResearchRows) && DependencyData::restore(data);
}

// The base part goes first, so that anything it rebuilds is ready before the id is computed. The
// id is taken from the name again because the loaded rows do not hold it.
void ResearchData::postRestore()
{
    DependencyData::postRestore();
    m_researchId = static_cast<int32_t>(Qv2Identify::GetResearchId(m_Name));
}

// Same order as for research: the build rows, then the prerequisites, with a failure in the first
// part ending the save.
bool BuildData::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<kBuildRows>(data, "BuildData", this, type) && DependencyData::save(data, type);
}

// Fills in saved values only; the type id and the subsystem's type are right only after
// postRestore has run.
bool BuildData::restore(SaveGameData* data)
{
    return data->readChunks("BuildData", this, kBuildRows) && DependencyData::restore(data);
}

void BuildData::postRestore()
{
    DependencyData::postRestore();
    // The id in the save is replaced by one computed from the name, so the name decides if the two
    // differ.
    m_typeid = Qv2Identify::GetEntStaticId(m_ThingToBuild);
    m_subSystemTypeId = 0;
    // Only subsystems have this type id. A name that is empty or has no record leaves the 0 set
    // above, and the unchecked cast relies on the lookup asking for EntType::SubSystem.
    if (m_TypeToBuild == BuildSubSystem && !m_ThingToBuild.empty()) {
        if (const EntStatic* record = staticGet(EntType::SubSystem, m_ThingToBuild, false))
            m_subSystemTypeId = static_cast<const SubSystemStatic*>(record)->typeStringId;
    }
}

// Unlike the two items, a job type has no prerequisites, so this one chunk is its whole record.
bool BuildJobType::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<kBuildJobRows>(data, "BuildJobType", this, type);
}

// The chunk name and the row table must be the ones save uses, or the chunk is not matched.
bool BuildJobType::restore(SaveGameData* data) { return data->readChunks("BuildJobType", this, kBuildJobRows); }
