// Per modifier effect of an object's type, the ships the effect reached at its last sphere search:
// one selection per effect, in the applier's order. The ship, subsystem or nebula that carries the
// effects owns the cache and saves it with itself.
//
// The selections are watched: a ship that leaves the simulation drops out of every cache at once,
// so no cache ever holds a dead ship between two searches. Game thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Source/Engine/Saveable.h"

class Selection;

class ModifierTargetCache : public Saveable {
public:
    // That many empty lists.
    explicit ModifierTargetCache(uint32_t slots = 0);
    ~ModifierTargetCache() override;
    ModifierTargetCache(const ModifierTargetCache&) = delete;
    ModifierTargetCache& operator=(const ModifierTargetCache&) = delete;

    // Exactly that many lists: new ones empty, lists beyond the count dropped.
    void resize(uint32_t slots);
    // At least that many lists (a restored cache may hold fewer than its type has effects).
    void ensureSlots(uint32_t slots);
    uint32_t slots() const { return static_cast<uint32_t>(m_cache.size()); }
    // The i-th list; null beyond the count.
    Selection* list(uint32_t i) const { return i < m_cache.size() ? m_cache[i].get() : nullptr; }

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData*) override {}
    const char* saveToken() const override { return "ModifierTargetCache"; }
    bool isDeterministic() const override { return true; }

private:
    friend struct ModifierTargetCacheSaveAccess;
    std::vector<std::unique_ptr<Selection>> m_cache;
};
