// The random streams' saved members, for both editions' containers: each stream's five parameters
// and the last checksum; the streams of the computer players, effects, sound and drawing stay out
// of a deterministic save.
#pragma once

#include "Source/Engine/RandomStream.h"
#include "Source/Engine/SaveRowBuilders.h"
#include "Source/Engine/SaveRows.h"

namespace RandomStreamRows {

// The five words go out as s0, s1, s2, carry, lcg, and SetStreamWords must take them in the same
// order. `words` needs room for the five entries that kStreamOps declares. The stream's
// deterministic flag is not among them, so a restored stream keeps the one it was constructed
// with.
inline void GetStreamWords(const void* element, uint32_t, uint32_t* words)
{
    static_cast<const RandomStream*>(element)->parametersGet(&words[0], &words[1], &words[2], &words[3], &words[4]);
}

inline void SetStreamWords(void* element, const uint32_t* words)
{
    static_cast<RandomStream*>(element)->parametersSet(words[0], words[1], words[2], words[3], words[4]);
}

inline constexpr SaveRowOps kStreamOps = [] {
    SaveRowOps ops;
    ops.getWords = &GetStreamWords;
    ops.setWords = &SetStreamWords;
    ops.words = 5;
    return ops;
}();

// The row takes its name from the member's spelling, so renaming a member also renames its row.
#define QV_STREAM_ROW(member, flags)                                                                    \
    SaveData{#member, 1, static_cast<uint32_t>(sizeof(RandomStream)), QV_SAVE_OFFSET(GameRandomStreams, member), \
             SDT_RandomStream, flags, nullptr, nullptr, &kStreamOps}

// A row's flag follows the bool its stream is constructed with: m_syncRandom{true} has SDF_Determ,
// m_diceyAIPlayer{false} has SDF_None. A new stream needs a row here as well as its place in
// m_streams and kStreamCount; without the row its state is not part of the table.
inline constexpr SaveData kSaveData[] = {
    QV_STREAM_ROW(m_diceyDamage, SDF_Determ),
    QV_STREAM_ROW(m_diceyBattle, SDF_Determ),
    QV_STREAM_ROW(m_diceyStatic, SDF_Determ),
    QV_STREAM_ROW(m_diceyGame, SDF_Determ),
    QV_STREAM_ROW(m_diceyCommands, SDF_Determ),
    QV_STREAM_ROW(m_diceyWeapon, SDF_Determ),
    QV_STREAM_ROW(m_diceyMissile, SDF_Determ),
    QV_STREAM_ROW(m_diceyEnt, SDF_Determ),
    QV_STREAM_ROW(m_diceyAttackStyle, SDF_Determ),
    QV_STREAM_ROW(m_diceyPath, SDF_Determ),
    QV_STREAM_ROW(m_diceyLua, SDF_Determ),
    QV_STREAM_ROW(m_syncRandom, SDF_Determ),
    SaveRow::Plain("m_lastChecksum", QV_SAVE_OFFSET(GameRandomStreams, m_lastChecksum), 4, 1, SDF_Determ),
    QV_STREAM_ROW(m_diceyAIPlayer, SDF_None),
    QV_STREAM_ROW(m_diceyParticleStream, SDF_None),
    QV_STREAM_ROW(m_diceyETG, SDF_None),
    QV_STREAM_ROW(m_diceySound, SDF_None),
    QV_STREAM_ROW(m_diceyTrails, SDF_None),
    QV_STREAM_ROW(m_diceyRender, SDF_None),
};

#undef QV_STREAM_ROW

}  // namespace RandomStreamRows
