// The squadrons waiting for one live dock path, in the order they will be served. So far the
// queue itself and its saving; the waiting positions (rows per dock family) come with the ship
// commands issue, which completes it in place. Owned by its path. Game thread only.
#pragma once

#include "Source/Engine/SquadronList.h"

class DockQueue : public SquadronQueue {
public:
    // Chunk "DockQueue" (no members of its own), then the queue's.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "DockQueue"; }
};
