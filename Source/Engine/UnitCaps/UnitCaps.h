// Supply limits. Stand-in of what the universe calls; the unit-caps issue completes it.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Engine/Saveable.h"

class UnitCaps : public Saveable {
public:
    void SetPlayerCount(int32_t count) { m_playerCount = count; }
    int32_t getPlayerCount() const { return m_playerCount; }
    // Reads the caps file of that name from the unit-caps folder (stand-in: remembers the name).
    bool LoadUnitCap(const char* fileName);
    const std::string& getLoadedFile() const { return m_loaded; }

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData*) override {}
    const char* saveToken() const override { return "UnitCaps"; }
    bool isDeterministic() const override { return true; }

private:
    friend struct UnitCapsSaveAccess;
    int32_t m_playerCount = 0;
    std::string m_loaded;
};
