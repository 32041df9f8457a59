// Records the hits the simulation offers to the view's battle scars: while it lives, the visual
// hooks' scar answers are its own (scarring allowed or not, as the test says) and every offered
// hit is kept with its arguments; the hooks it found are put back when it goes.
#pragma once

#include <string>
#include <vector>

#include "Source/Engine/SimHooks/Visuals.h"
#include "Source/Mathlib/vector3.h"

class Ent;

class ScarHitRecorder {
public:
    struct Hit {
        Ent* ent;
        std::string scarType;
        vector3 position, direction, normal;
        float damage, time;
        long source;
    };

    explicit ScarHitRecorder(bool allowed) : m_saved(SimHooks::visuals())
    {
        current() = this;
        m_allowed = allowed;
        SimHooks::Visuals& hooks = SimHooks::visuals();
        hooks.canScar = [](const Ent*) { return current()->m_allowed; };
        hooks.scarHit = [](Ent* ent, const char* type, const vector3& position, const vector3& direction,
                           const vector3& normal, float damage, float time, long source) {
            current()->hits.push_back({ent, type != nullptr ? type : "", position, direction, normal, damage, time,
                                       source});
        };
    }
    ~ScarHitRecorder()
    {
        SimHooks::visuals() = m_saved;
        current() = nullptr;
    }
    ScarHitRecorder(const ScarHitRecorder&) = delete;
    ScarHitRecorder& operator=(const ScarHitRecorder&) = delete;

    std::vector<Hit> hits;

private:
    static ScarHitRecorder*& current()
    {
        static ScarHitRecorder* recorder = nullptr;
        return recorder;
    }
    SimHooks::Visuals m_saved;
    bool m_allowed = false;
};
