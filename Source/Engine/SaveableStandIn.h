// A saveable member of the universe whose subsystem is not built yet: it saves an empty chunk
// under its token, so that saves and loads keep their shape until the subsystem fills it.
#pragma once

#include "Source/Engine/Saveable.h"

class SaveableStandIn : public Saveable {
public:
    SaveableStandIn(const char* token, bool deterministic) : m_token(token), m_deterministic(deterministic) {}

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData*) override {}
    const char* saveToken() const override { return m_token; }
    bool isDeterministic() const override { return m_deterministic; }

private:
    const char* m_token;
    bool m_deterministic;
};
