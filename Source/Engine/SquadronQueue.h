// A first-in-first-out queue of squadrons waiting for something shared (a dock path). Both
// editions' lists include it. Game thread only.
#pragma once

#include <cstdint>
#include <list>

#include "Source/Engine/Saveable.h"

class Squadron;

class SquadronQueue : public Saveable {
public:
    virtual void addToQueue(Squadron* squadron) { m_queue.push_back(squadron); }
    // Every occurrence goes.
    virtual void removeFromQueue(Squadron* squadron) { m_queue.remove(squadron); }
    bool isQueueEmpty() const { return m_queue.empty(); }
    bool atFrontOfQueue(const Squadron* squadron) const { return !m_queue.empty() && m_queue.front() == squadron; }
    bool isSquadInQueue(const Squadron* squadron) const;
    // Every occurrence of `old` becomes `replacement`, in place.
    void replaceSquadInQueue(const Squadron* old, Squadron* replacement);
    uint32_t squadronsInQueue() const { return static_cast<uint32_t>(m_queue.size()); }

    // Chunk "SquadronQueue": the squadrons by reference.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(PostRestoreArg) override {}
    const char* saveToken() const override { return "SquadronQueue"; }
    bool isDeterministic() const override { return true; }

    std::list<Squadron*> m_queue;  // front: served first
};
