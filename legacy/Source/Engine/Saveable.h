// The interface of everything the legacy edition saves with a game. Its post-restore takes no
// container: by then every object of the load holds its data and its links are resolved. The base
// of the numbered objects and their global list (SaveObject) are the shared ones.
#pragma once

#include <cstdint>

class SaveGameData;

enum SaveType : int32_t {
    SaveType_Full = 0,
    // Only the objects and members flagged deterministic (the sync checker's save).
    SaveType_Deterministic = 1,
};

// A class both editions compile declares its post-restore as `postRestore(PostRestoreArg)`: here
// that is `postRestore()`.
using PostRestoreArg = void;

class Saveable {
public:
    virtual ~Saveable() = default;
    virtual bool save(SaveGameData* data, SaveType type) = 0;
    virtual bool restore(SaveGameData* data) = 0;
    virtual void postRestore() = 0;
    virtual const char* saveToken() const = 0;
    virtual bool isDeterministic() const = 0;
};

#include "Source/Engine/SaveObject.h"
