// The computer player's targets: own squadrons or points to defend and enemy squadrons to attack,
// each watching the area around it through a blob of its own and remembering the strength seen
// there.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "Source/Engine/CPUPlayer/CpuBlob.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Mathlib/vector3.h"

class CpuClassifier;
class Player;
class SaveStream;
class Squadron;

class BaseTarget {
public:
    static constexpr int32_t kNoEnemy = -9999;

    BaseTarget(uint32_t id, const vector3& position, int32_t priority, int32_t type, float radius, float memory);
    BaseTarget(uint32_t id, Squadron* squadron, int32_t priority, int32_t type, float radius, float memory);
    // The saved form read back; a target whose squadron is gone has no squadron and no area.
    explicit BaseTarget(SaveStream* stream);
    BaseTarget(const BaseTarget&) = delete;
    BaseTarget& operator=(const BaseTarget&) = delete;

    // Once per think: the area refilled around the target and weighed.
    void Analyze(const Player* player);
    vector3 getPosition() const;
    void setRadius(float radius);
    Squadron* firstSquadron() const;
    void save(SaveStream* stream) const;
    bool readOk() const { return m_readOk; }

    std::unique_ptr<CpuBlob> m_area;
    CounterValue m_enemyValue;
    CounterValue m_friendlyValue;
    int32_t m_advantage = kNoEnemy;
    bool m_positional = false;
    vector3 m_position;
    float m_radius = 0.0f;
    SquadronList m_squadrons;
    int32_t m_priority = 0;
    int32_t m_type = 0;
    bool m_analysed = false;
    uint32_t m_id = 0;
    float m_lastSeen = 0.0f;
    float m_memory = 0.0f;

private:
    bool m_readOk = true;
};

class TargetList {
public:
    enum Kind : int32_t { Defend = 0, Attack = 1 };

    explicit TargetList(Kind kind) : m_kind(kind) {}
    ~TargetList() { clear(); }
    TargetList(const TargetList&) = delete;
    TargetList& operator=(const TargetList&) = delete;

    // A squadron target: an existing one on the squadron gets the priority and radius.
    uint32_t push_back(Squadron* squadron, int32_t priority, float radius, int32_t type, float memory);
    // A point: always a new target.
    uint32_t push_back(const vector3& position, int32_t priority, float radius, int32_t type, float memory);
    BaseTarget* find(uint32_t id) const;
    BaseTarget* find(const Squadron* squadron) const;
    bool exist(const BaseTarget* target) const;
    void change_priority(int32_t type, int32_t priority);
    void remove(uint32_t id);
    void remove(const Squadron* squadron);
    void removedead();
    BaseTarget* findclosest(const vector3& position) const;
    template <class Score>
    BaseTarget* FindBest(Score score) const;
    void clear();
    size_t size() const { return m_targets.size(); }
    BaseTarget* at(size_t i) const { return m_targets[i]; }
    uint32_t nextId() const { return m_nextId; }

    void save(SaveStream* stream) const;
    // Appends the targets read. Restored targets, whose type is not saved, take the type their
    // squadron's classes give (3 for points and unclassified squadrons). False when the stream ends
    // early; what was read before stays.
    bool restore(SaveStream* stream, const CpuClassifier* classifier);

    // The type a target of this list gets for a squadron of that ship type (3 when none fits).
    int32_t TypeFor(uint32_t shipType, const CpuClassifier* classifier) const;

private:
    void removeAt(size_t index);

    Kind m_kind;
    uint32_t m_nextId = 1;
    std::vector<BaseTarget*> m_targets;
};

template <class Score>
BaseTarget* TargetList::FindBest(Score score) const
{
    BaseTarget* best = nullptr;
    float bestScore = std::numeric_limits<float>::lowest();
    for (BaseTarget* target : m_targets) {
        const float value = score(*target);
        if (value > bestScore) {
            bestScore = value;
            best = target;
        }
    }
    return best;
}
