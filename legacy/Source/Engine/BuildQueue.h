// A legacy ship's build queue as far as the players and the ship reach it: the ship it belongs to
// and the owner whose jobs it last let go. Its jobs, their progress, costs and events come with the
// legacy production. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/EntID.h"
#include "Source/Engine/Saveable.h"

class Player;
class Ship;

// stand-in: qv_players_prevel
class BuildQueue : public SaveObject {
public:
    explicit BuildQueue(Ship* ship);
    explicit BuildQueue(SaveGameData* data);
    Ship* getShip() const { return m_ship; }
    // The ship changed hands: the old owner's jobs are cancelled (none are kept yet).
    void changePlayerOwner(Player* oldOwner);
    uint32_t getOwnerChanges() const { return m_ownerChanges; }
    // Books a job of the ship type; a preview books it on the sending side only, before the order
    // travels. False when refused. The jobs themselves come with the legacy production: this
    // queue refuses every job once its ship is gone and only counts the previews it took.
    bool addJobToBuildQueue(uint32_t shipType, bool fromScript, bool preview, bool replacesTarget);
    uint32_t getPreviewedJobs() const { return m_previewedJobs; }
    // Cancelling a job and moving it to the top; a preview changes only what the sending side shows.
    // The jobs come with the legacy production: these are only reported.
    void cancelBuildJob(uint32_t jobId, bool preview);
    void moveJobToTop(uint32_t jobId, bool preview);
    // The pause the interface shows for a build type (1-based: ships, subsystems; others ignored),
    // toggled at once when the player asks (the queue's own flag toggles when the order runs).
    // Never saved.
    void toggleUIQueuePause(uint32_t buildType);
    bool isUIQueuePaused(uint32_t buildType) const;

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override;
    const char* saveToken() const override { return "BuildQueue"; }
    bool isDeterministic() const override { return true; }

    EntID m_shipID;
    uint32_t m_ownerChanges = 0;

private:
    Ship* m_ship = nullptr;
    // Interface state, never saved.
    uint32_t m_previewedJobs = 0;
    // Ships and subsystems.
    static constexpr uint32_t kBuildTypes = 2;
    bool m_uiPaused[kBuildTypes] = {};
};
