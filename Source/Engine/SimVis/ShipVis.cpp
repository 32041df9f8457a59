#include <cstdio>

#include "Source/Engine/Ent.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimVis/EntVis.h"
#include "Source/Engine/Visibility.h"
#include "Source/SoundManager/SoundManager.h"

namespace {

constexpr const char* kDefaultGate = "hyperspace_gate";

}  // namespace

void ShipVis::update(const Camera& camera, float renderTime, float frameTime, int playerIndex)
{
    RenderModelVis::update(camera, renderTime, frameTime, playerIndex);
    updateHyperspaceFX(0.0f, visibilityLevel(playerIndex) == VisFull);
}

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
        if (shipType != nullptr && shipType->alternativeHyperspaceTime > 0.0f) {
            const FXManager::Type* gateType = fx->TypeGet(type, true);
            if (gateType != nullptr)
                fx->ObjectSetRate(m_hyperspace.gate, gateType->GetMaximumDuration() / shipType->alternativeHyperspaceTime);
        }
        started = true;
    }
    if (soundName != nullptr && soundName[0] != '\0') {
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

void ShipVis::updateHyperspaceFX(float, bool visible)
{
    if (m_hyperspace.soundChannel != -1) {
        SoundManager* sound = SoundManager::i();
        if (sound == nullptr || !sound->SetPatchPosition(m_hyperspace.soundChannel, m_hyperspace.soundPosition))
            m_hyperspace.soundChannel = -1;
    }
    FXManager::Instance()->ObjectSetVisible(m_hyperspace.gate, visible);
}

void ShipVis::stopHyperspaceFX() { FXManager::Instance()->ObjectDestroy(m_hyperspace.gate); }

bool ShipVis::isHyperspaceFXDead() const { return FXManager::Instance()->ObjectIsDead(m_hyperspace.gate); }

void ShipVis::setHyperspaceFXVisible(bool visible) { FXManager::Instance()->ObjectSetVisible(m_hyperspace.gate, visible); }

void ShipVis::setHyperspaceFXSize(float width, float height, float length)
{
    FXManager* fx = FXManager::Instance();
    fx->ObjectSetScale(m_hyperspace.gate, width);
    fx->ObjectSetHeight(m_hyperspace.gate, height);
    fx->ObjectSetLength(m_hyperspace.gate, length);
}

bool ShipVis::getHyperspaceFXOffset(vector3& out) const { return FXManager::Instance()->ObjectGetOffset(m_hyperspace.gate, out); }

void ShipVis::setHyperspaceFXTransform(const matrix4& transform)
{
    FXManager::Instance()->DeferObjectTransform(m_hyperspace.gate, transform);
}
