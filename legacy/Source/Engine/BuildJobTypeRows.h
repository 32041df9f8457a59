// The saved rows of this edition's build job types: the type id and name of what they build, price,
// rate, batch counts, build item, and the unit caps a ship counts against.
// No include guard: read once, inside the save file's namespace.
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
