// Records what the simulation tells the view of objects' engine trails: while it lives, every
// state set and every forced stop is kept in order with its object (a stop as state -1); the hooks
// it found are put back when it goes.
#pragma once

#include <utility>
#include <vector>

#include "Source/Engine/SimHooks/Visuals.h"

class EntWithMesh;

class TrailWordRecorder {
public:
    static constexpr int kForcedOff = -1;
    typedef std::vector<std::pair<EntWithMesh*, int>> Words;

    TrailWordRecorder() : m_saved(SimHooks::visuals())
    {
        current() = this;
        SimHooks::Visuals& hooks = SimHooks::visuals();
        hooks.engineTrailState = [](EntWithMesh* ent, int state) { current()->words.emplace_back(ent, state); };
        hooks.engineTrailsOff = [](EntWithMesh* ent) { current()->words.emplace_back(ent, kForcedOff); };
    }
    ~TrailWordRecorder()
    {
        SimHooks::visuals() = m_saved;
        current() = nullptr;
    }
    TrailWordRecorder(const TrailWordRecorder&) = delete;
    TrailWordRecorder& operator=(const TrailWordRecorder&) = delete;

    Words take()
    {
        Words out;
        out.swap(words);
        return out;
    }

    Words words;

private:
    static TrailWordRecorder*& current()
    {
        static TrailWordRecorder* recorder = nullptr;
        return recorder;
    }
    SimHooks::Visuals m_saved;
};
