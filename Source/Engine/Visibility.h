// How well each player sees one simulation object: the fog-of-war level per player, a level set by
// mission scripts that fog of war never lowers, and the cloak and detection strengths.
//
// The record is embedded in its object and holds a copy of the object's handle; FogOfWar fills
// it. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/EntID.h"
#include "Source/Engine/Prefetch.h"
#include "Source/Engine/Saveable.h"
#include "src/Shared/Cross/Assist/StlExSmallVector.h"

enum VisibilityLevel : int32_t {
    VisNone = 0,
    VisSecondary = 1,
    VisFull = 2,
};

class Visibility : public Saveable {
public:
    static constexpr uint32_t kInlinePlayers = 8;

    // One entry per player slot of the game settings, all zero.
    Visibility();

    void setManagedEntID(const EntID& id) { m_managedEntID = id; }
    const EntID& getManagedEntID() const { return m_managedEntID; }

    void cloakByPlayer(uint32_t player, float level);
    void detectByPlayer(uint32_t player, float level);
    void inherentlyVisible(uint32_t player, VisibilityLevel level);
    void visualSpot(uint32_t player);
    void primarySensorsSpot(uint32_t player);
    void secondarySensorsSpot(uint32_t player);
    void clearCloaking();
    void clearVisibilityAndDetectionBy(uint32_t player);
    void clearAll();
    bool isCloaked() const;
    bool isCloakDetected(uint32_t player) const;
    // After a fog-of-war update: a ship (or a subsystem's ship) that attacks or does something
    // cloaking cannot go with loses its cloak; then every player that does not detect the cloak
    // loses sight of the object (its inherent level stays).
    void finaliseVisibilityForThisUpdate();
    // The greater of the fog level and the inherent level.
    VisibilityLevel getVisibility(uint32_t player) const;
    float getCloakLevel(uint32_t player) const { return At(m_cloakLevel, player); }
    float getDetectionLevel(uint32_t player) const { return At(m_detectionLevel, player); }
    uint32_t playerCount() const { return static_cast<uint32_t>(m_visiblity.size()); }
    // Fetches the levels into the caches; changes nothing.
    void warm() const
    {
        Prefetch::Range(m_cloakLevel.data(), m_cloakLevel.size() * sizeof(float));
        Prefetch::Range(m_detectionLevel.data(), m_detectionLevel.size() * sizeof(float));
        Prefetch::Range(m_visiblity.data(), m_visiblity.size() * sizeof(int32_t));
        Prefetch::Range(m_inherentVisibility.data(), m_inherentVisibility.size() * sizeof(int32_t));
    }

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData*) override {}
    const char* saveToken() const override { return "Visibility"; }
    bool isDeterministic() const override { return true; }

private:
    friend struct VisibilitySaveAccess;
    // The values of a game's players live inside the record (a game has at most eight players;
    // a saved game naming more moves them to the heap): the fog of war reads them for every
    // object every tick, and four heap blocks per object were four more cache misses.
    template <class T> using PerPlayer = std::smallvector<T, kInlinePlayers>;
    template <class T> static T At(const PerPlayer<T>& v, uint32_t i) { return i < v.size() ? v[i] : T(); }

    PerPlayer<float> m_cloakLevel;
    PerPlayer<float> m_detectionLevel;
    PerPlayer<int32_t> m_visiblity;
    PerPlayer<int32_t> m_inherentVisibility;
    EntID m_managedEntID;
};
