// Squadron blobs: clusters of squadrons close together, each weighed against the hostile
// squadrons around it. The blob manager rebuilds them at the start of every think; targets keep
// one blob around each target.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Engine/CPUPlayer/CpuCounterValue.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Mathlib/vector3.h"

class CpuCommon;
class Player;
class Squadron;
class SquadronList;

class CpuBlob {
public:
    CpuBlob(const vector3& position, float radius);
    // The squadron alone, at its lead ship, reaching as far as the ship's sensors or eyes.
    explicit CpuBlob(Squadron* squadron);
    CpuBlob(Squadron* squadron, float radius);

    void Clear();
    void AddFriendlySquad(Squadron* squadron) { m_members.push_back(squadron); }
    void AddEnemySquad(Squadron* squadron) { m_enemies.push_back(squadron); }
    // Takes the other blob's members; the other is marked merged (radius 0).
    void Combine(CpuBlob& other);
    // The lead ships within GetRadiusMult() × radius of the centre: hostile to `player` as
    // enemies, the others (unless `player`'s own and includeFriends is false) as members.
    void AddSquadrons(const Player* player, bool includeFriends);
    void Analyze();
    void EnemyAnalyze();
    static float GetRadiusMult() { return 1.25f; }

    bool m_attacking = false;
    int32_t m_memberValue = 0;
    int32_t m_enemyValue = 0;
    CounterValue m_memberCounter;
    CounterValue m_enemyCounter;
    std::vector<Squadron*> m_members;
    std::vector<Squadron*> m_enemies;
    vector3 m_position;
    float m_radius = 0.0f;
    vector3 m_targetPoint;
};

class CpuBlobManager {
public:
    explicit CpuBlobManager(CpuCommon& common) : m_common(common) {}

    void Update();
    CpuBlob* FindBlob(const Squadron* squadron);
    void FindBlobs(const SquadronList& squadrons, std::vector<CpuBlob*>& out);
    void GetEnemyInBlobs(const SquadronList& squadrons, SquadronList& out);
    void GetShipsInBlobs(const SquadronList& squadrons, SquadronList& members, SquadronList& enemies);

    std::vector<CpuBlob> m_ownBlobs;
    std::vector<CpuBlob> m_enemyBlobs;
    bool m_underAttack = false;
    int32_t m_enemiesNear = 0;

    // The merge of founding blobs: a blob absorbs another whose centre lies closer than
    // factor × its radius less the other's radius; the survivors in founding order.
    static void MergeBlobs(std::vector<CpuBlob>& blobs, float factor);

private:
    CpuCommon& m_common;
};
