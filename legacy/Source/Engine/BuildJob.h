// One job queued on a legacy build queue: what is left to pay, its job type, its id and whether its
// ship's unit caps are used up. Jobs cannot be paused one by one: the queue pauses a whole kind.
// The queue that holds it owns it. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/ResearchData.h"
#include "Source/Engine/Saveable.h"
#include "Source/Mathlib/QV2_Fixed.h"

class BuildJob : public SaveObject {
public:
    // The whole price of the type left to pay.
    BuildJob(BuildJobType* type, uint32_t id);
    explicit BuildJob(SaveGameData*);

    // Under "BuildJob": cost left, job type (a reference), id and the unit-caps flag.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override {}
    const char* saveToken() const override { return "BuildJob"; }
    bool isDeterministic() const override { return true; }

    QV2_Fixed<10> m_costLeft;
    BuildJobType* m_jobTypeOwner = nullptr;
    uint32_t m_id = 0;
    // For display: the owner has no unit caps left for this ship.
    bool m_unitCapsReached = false;
};
