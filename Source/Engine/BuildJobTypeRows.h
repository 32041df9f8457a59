// The saved rows of this edition's build job types: price, rate, batch counts, build item and
// whether it counts against the supply.
// No include guard: read once, inside the save file's namespace.
constexpr SaveData kBuildJobRows[] = {
    SaveRow::Plain("originalCost", QV_SAVE_OFFSET(BuildJobType, originalCost), 4, 1, SDF_Determ),
    SaveRow::Plain("costPerSecond", QV_SAVE_OFFSET(BuildJobType, costPerSecond), 4, 1, SDF_Determ),
    SaveRow::Plain("numShipsInBatch", QV_SAVE_OFFSET(BuildJobType, numShipsInBatch), 4, 1, SDF_Determ),
    SaveRow::Plain("numShipsRemaining", QV_SAVE_OFFSET(BuildJobType, numShipsRemaining), 4, 1, SDF_Determ),
    SaveRow::Pointer<BuildData>("buildData", QV_SAVE_OFFSET(BuildJobType, buildData), 1, SDF_Determ),
    SaveRow::Plain("useUnitCaps", QV_SAVE_OFFSET(BuildJobType, useUnitCaps), 1, 1, SDF_Determ),
};
