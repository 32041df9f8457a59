// A squadron's formation. Stand-in of the part the tick relies on: its update updates the
// formation's ship (a dying one too, until it has
// left the simulation) and queues the ship's death when that update returns
// false. The formation issue completes it (slots, flight targets, formation commands).
#pragma once

#include "Source/Engine/EntRigidBody.h"

class Squadron;

class Formation : public EntRigidBody {
public:
    explicit Formation(Squadron* squadron);
    explicit Formation(SaveGameData* data);

    bool update(float dt) override;
    Squadron* getSquadron() const { return m_squadron; }
    void detach() { m_squadron = nullptr; }
    const char* saveToken() const override { return "Formation"; }
    // "Formation": its squadron (so that a loaded game flies its ships), then the body's chunks.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;

private:
    Squadron* m_squadron;
    friend struct FormationSaveRows;
};
