// What a point scar type keeps in both editions besides its textures: the effects its definition
// lists and the state of the hit being processed (valid between damageBegin and damageEnd).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/BattleScar/BattleScarManagerBase.h"

class BattleScarStats;

namespace BattleScarPoint {

struct TypeEffect {
    std::string name;
    float size = 0.0f;
    int32_t kind = 0;
};

struct TypeEvent {
    BattleScarManagerBase::DamageInfo info;
    float time = 0.0f;
    int32_t triangleCap = 0;
    long source = 0;
    int32_t targetsScarred = 0;
    std::vector<std::vector<BattleScarManagerBase::Handle>*> touched;
    bool abort = false;
    BattleScarStats* stats = nullptr;
    vector3 position;
    int32_t effect = -1;
    float effectScale = 0.0f;
    int32_t texture = 0;
    float radius = 0.0f;
    int32_t triangles = 0;
    vector3 normal;
    vector3 u;
    vector3 v;
    float texScale = 0.0f;
    std::vector<BattleScarManagerBase::Handle> scars;
};

}  // namespace BattleScarPoint
