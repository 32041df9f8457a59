// A ship's hyperspace window: the gate effect started round the ship with its sound, and the
// window's frame that the ship pass moves with the ship. Each edition has its own.
#include <cstdio>

#include "Source/Engine/Ent.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimVis/EntVis.h"
#include "Source/SoundManager/SoundManager.h"

namespace {

constexpr const char* kDefaultGate = "hyperspace_gate";

}  // namespace

// Returns whether the gate effect was created. The sound is tried either way, so it can play even
// when this returns false.
bool ShipVis::startHyperspaceFX(const vector3& position, const matrix3& orientation, float width, float height,
                                float length, const char* effectName, const char* soundName)
{
    FXManager* fx = FXManager::Instance();
    const char* type = effectName != nullptr ? effectName : kDefaultGate;
    m_hyperspace.gate = fx->ObjectCreate(type, nullptr, 2);
    bool started = false;
    if (m_hyperspace.gate.isValid()) {
        fx->ObjectSetTransform(m_hyperspace.gate, EffectFrame(orientation, position));
        setHyperspaceFXSize(width, height, length);
        fx->ObjectSetOffset(m_hyperspace.gate, vector3(0.0f, 0.0f, 1.0f));
        const auto* shipType = m_ent != nullptr ? dynamic_cast<const ShipStatic*>(m_ent->getStatic()) : nullptr;
        // The ship type can set how long its window lasts, and the effect's rate is fitted to
        // that: a gate with a maximum duration of 12 and a ship time of 6 runs at rate 2. The test
        // for a time above zero also keeps the division valid.
        if (shipType != nullptr && shipType->alternativeHyperspaceTime > 0.0f) {
            const FXManager::Type* gateType = fx->TypeGet(type, true);
            if (gateType != nullptr)
                fx->ObjectSetRate(m_hyperspace.gate, gateType->GetMaximumDuration() / shipType->alternativeHyperspaceTime);
        }
        started = true;
    }
    if (soundName != nullptr && soundName[0] != '\0') {
        // The position is kept because updateHyperspaceFX sends it to the playing channel again on
        // each update.
        m_hyperspace.soundPosition = position;
        char path[512];
        std::snprintf(path, sizeof(path), "%s%s", "data:sound/sfx/", soundName);
        PatchID patch;
        patch.Load(path);
        if (SoundManager* sound = SoundManager::i())
            m_hyperspace.soundChannel = sound->PlayPatch(patch, position, -1, -1, true);
    }
    return started;
}

// Hands the transform over as a deferred one, unlike the start, which sets the gate's first frame
// directly.
void ShipVis::setHyperspaceFXTransform(const matrix4& transform)
{
    FXManager::Instance()->DeferObjectTransform(m_hyperspace.gate, transform);
}
