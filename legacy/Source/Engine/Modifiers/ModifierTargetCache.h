// Per modifier effect of a legacy ship, subsystem or nebula, the ships the effect reached at its
// last search: one list per effect of the carrier's static, in the applier's order, saved with the
// carrier through the cache's own save and restore (the lists' count, then each list). Nothing is
// left for its post-restore to do. Game thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Source/Engine/Saveable.h"
#include "Source/Engine/Selection.h"

class ModifierTargetCache : public Saveable {
public:
    explicit ModifierTargetCache(uint32_t slots = 0);
    ~ModifierTargetCache() override;
    ModifierTargetCache(const ModifierTargetCache&) = delete;
    ModifierTargetCache& operator=(const ModifierTargetCache&) = delete;

    // Exactly, or at least, that many lists; those added are empty.
    void resize(uint32_t slots);
    void ensureSlots(uint32_t slots);
    uint32_t slots() const { return static_cast<uint32_t>(m_cache.size()); }
    Selection* list(uint32_t i) const { return i < m_cache.size() ? m_cache[i].get() : nullptr; }

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override {}
    const char* saveToken() const override { return "ModifierTargetCache"; }
    bool isDeterministic() const override { return true; }

private:
    friend struct ModifierTargetCacheSaveAccess;
    std::vector<std::unique_ptr<Selection>> m_cache;
};
