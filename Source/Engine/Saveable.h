// The interface of everything saved with a game. The base of the objects that are numbered in a
// save's id map, SaveObject, follows in its own header, which both editions share: the legacy
// edition replaces this interface alone (its post-restore takes no container).
#pragma once

#include <cstdint>

class SaveGameData;

enum SaveType : int32_t {
    SaveType_Full = 0,
    // Only deterministic objects, and of them only the members marked deterministic.
    SaveType_Deterministic = 1,
};

// What a post-restore is given, so that a class both editions compile declares it once as
// `postRestore(PostRestoreArg)`: the load's container here, nothing in the legacy edition.
using PostRestoreArg = SaveGameData*;

class Saveable {
public:
    virtual ~Saveable() = default;
    virtual bool save(SaveGameData* data, SaveType type) = 0;
    virtual bool restore(SaveGameData* data) = 0;
    // After every object of a load holds its data: rebuild links and derived state.
    virtual void postRestore(SaveGameData* data) = 0;
    // The class's token, under which its chunks and database entries are written.
    virtual const char* saveToken() const = 0;
    virtual bool isDeterministic() const = 0;
};

#include "Source/Engine/SaveObject.h"
