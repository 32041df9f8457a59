// A style's record: its own chunk, then the base chunk, in both editions.
#include "Source/Engine/FormationCommands/AttackStyle.h"

bool AttackStyle::saveWith(SaveGameData* data, SaveType type, const char* chunk, std::span<const SaveData> rows)
{
    return data->saveChunksOf(*this, chunk, this, rows, type) && AttackStyle::save(data, type);
}

bool AttackStyle::restoreWith(SaveGameData* data, const char* chunk, std::span<const SaveData> rows)
{
    return data->readChunksOf(*this, chunk, this, rows) && AttackStyle::restore(data);
}
