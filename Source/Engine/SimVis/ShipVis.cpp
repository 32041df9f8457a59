/*
 * Keeps a ship's hyperspace gate effect and its sound in step with the ship's drawing. Each update
 * refreshes the gate's visibility after the base model update, and the other methods forward to
 * the effects manager through the one gate handle in m_hyperspace.
 */
#include "Source/Engine/Ent.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/SimVis/EntVis.h"
#include "Source/Engine/Visibility.h"
#include "Source/SoundManager/SoundManager.h"

void ShipVis::update(const Camera& camera, float renderTime, float frameTime, int playerIndex)
{
    RenderModelVis::update(camera, renderTime, frameTime, playerIndex);
    updateHyperspaceFX(0.0f, visibilityLevel(playerIndex) == VisFull);
}

// A sound channel of -1 means nothing is playing. When the sound manager is gone or refuses the
// position, the channel is forgotten, so later frames stop asking for it.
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

// Width goes in as the effect's scale, while height and length have setters of their own.
void ShipVis::setHyperspaceFXSize(float width, float height, float length)
{
    FXManager* fx = FXManager::Instance();
    fx->ObjectSetScale(m_hyperspace.gate, width);
    fx->ObjectSetHeight(m_hyperspace.gate, height);
    fx->ObjectSetLength(m_hyperspace.gate, length);
}

bool ShipVis::getHyperspaceFXOffset(vector3& out) const { return FXManager::Instance()->ObjectGetOffset(m_hyperspace.gate, out); }
