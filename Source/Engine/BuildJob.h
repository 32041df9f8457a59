// One job queued on a build queue: what is left to pay, its job type and id, and the flags the queue
// and its interface keep on it. The queue that holds it owns it. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/ResearchData.h"
#include "Source/Engine/Saveable.h"
#include "Source/Mathlib/QV2_Fixed.h"

// One queued job.
class BuildJob : public SaveObject {
public:
    BuildJob(BuildJobType* type, uint32_t id);
    explicit BuildJob(SaveGameData*);

    // Under "BuildJob": cost left, job type (a reference), id and the three flags.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData*) override {}
    const char* saveToken() const override { return "BuildJob"; }
    bool isDeterministic() const override { return true; }

    QV2_Fixed<10> m_costLeft;
    BuildJobType* m_jobTypeOwner = nullptr;
    uint32_t m_id = 0;
    // For display: the owner has no supply left for this item.
    bool m_unitCapsReached = false;
    bool m_paused = false;
    // Kept for the interface; no effect on the job.
    bool m_uipaused = false;
};
