// The class registry of saved games: turns a save token from a save's id map into a new, empty
// object of that class, built by the class's constructor that takes a SaveGameData*.
//
// The table holds the classes that exist so far; classes join it with their own issues. A token
// it does not know is a fatal report, and the id then maps to no object.
#pragma once

class SaveGameData;
class SaveObject;

namespace SaveGameObjectRegistry {

SaveObject* construct(const char* token, SaveGameData* data);
// A class of a floor above the save container (the table cannot name it): its token and maker.
// Registering a token again replaces its maker.
typedef SaveObject* (*Constructor)(SaveGameData* data);
void registerClass(const char* token, Constructor make);
int getSizeOfEngineSaveObjectRegistry();
// The token of the table's row `index` (0 to the size less one), null past the table.
const char* getEngineSaveObjectToken(int index);

}  // namespace SaveGameObjectRegistry
