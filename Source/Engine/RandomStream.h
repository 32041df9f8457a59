// The game's random streams. Streams 0 to 11 belong to the shared simulation: every peer draws from
// them in the same order. Streams 12 to 17 serve the computer player and presentation and may
// differ between peers. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/Saveable.h"

// A subtract-with-borrow generator (modulo 2^32 - 18, lags 3 and 2) combined with a linear
// congruential one, with a fixed default state.
class RandomStream {
public:
    explicit RandomStream(bool deterministic);

    uint32_t hashRandom();
    void parametersSet(uint32_t s0, uint32_t s1, uint32_t s2, uint32_t carry, uint32_t lcg);
    void parametersGet(uint32_t* s0, uint32_t* s1, uint32_t* s2, uint32_t* carry, uint32_t* lcg) const;
    void parametersReset();
    // Seeds the process-wide Windows-compatible generator and takes the state from it.
    void seedSet(uint32_t seed);
    bool isDeterministic() const { return m_deterministic; }

private:
    uint32_t m_s0, m_s1, m_s2, m_carry, m_lcg;
    bool m_deterministic;
};

// A draw as a number in [0, 1]: the value × 2^-32 in single precision. The top 128 values
// (0xFFFFFF80 and above) round to exactly 1.0.
inline float randomUnit(uint32_t value) { return static_cast<float>(value) * (1.0f / 4294967296.0f); }

// A draw scaled to a whole number below `count` (count > 0): randomUnit × count in single
// precision, truncated, and clamped to count - 1, since a draw that rounds to 1.0 would give count
// itself. Every peer clamps alike, so the stream and the shared simulation stay the same.
inline uint32_t randomIndex(uint32_t value, uint32_t count)
{
    const uint32_t index = static_cast<uint32_t>(randomUnit(value) * static_cast<float>(count));
    return index < count ? index : count - 1;
}

class GameRandomStreams : public Saveable {
public:
    static constexpr int32_t kStreamCount = 18;

    GameRandomStreams();
    ~GameRandomStreams() override;

    void resetAllSeeds();
    void setAllSeeds(uint32_t seed);
    RandomStream& stream(int32_t index) { return *m_streams[index]; }
    // The legacy edition's sync word (RandomStream_checksum.cpp): the wrapping sum of one draw
    // of each deterministic stream, kept in m_lastChecksum.
    int32_t getChecksum();

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(PostRestoreArg) override;
    const char* saveToken() const override { return "GameRandomStreams"; }
    bool isDeterministic() const override { return true; }

    RandomStream m_diceyDamage{true};
    RandomStream m_diceyBattle{true};
    RandomStream m_diceyStatic{true};
    RandomStream m_diceyGame{true};
    RandomStream m_diceyCommands{true};
    RandomStream m_diceyWeapon{true};
    RandomStream m_diceyMissile{true};
    RandomStream m_diceyEnt{true};
    RandomStream m_diceyAttackStyle{true};
    RandomStream m_diceyPath{true};
    RandomStream m_diceyLua{true};
    RandomStream m_syncRandom{true};
    RandomStream m_diceyAIPlayer{false};
    RandomStream m_diceyParticleStream{false};
    RandomStream m_diceyETG{false};
    RandomStream m_diceySound{false};
    RandomStream m_diceyTrails{false};
    RandomStream m_diceyRender{false};
    uint32_t m_lastChecksum = 0;

private:
    RandomStream* m_streams[kStreamCount];
};

// The current set of streams, or null.
extern GameRandomStreams* randomStreams;

// The "RandomStream" entries of the application and game start-up lists.
bool initAllRandomStreams();
void allocateRandomStreams();
bool shutdownAllRandomStreams();
bool resetAllRandomStreamsSeeds();
bool saveAllRandomStreams(SaveGameData* data, SaveType type);
bool restoreAllRandomStreams(SaveGameData* data);
