/*
 * Works out where an object or one of its markers is in the world and moves a running effect or
 * sound emitter there. Both updaters take the same path: setup stores what to follow, then each
 * update checks that the target still lives, asks RenderModelFollowedFrame for the frame and
 * passes it on. An update returns false once its target or the manager is gone.
 */
#include "Source/Engine/SimVis/RenderModelUpdates.h"

#include "Source/Engine/Ent.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Visibility.h"
#include "Source/SoundManager/SoundManager.h"

// Free functions -------------------------------------------------------------------------------

matrix4 RenderModelGetEntTransform(const Ent* ent)
{
    // Starting from the identity supplies the last column, as only the first three elements of
    // each row come from the object.
    matrix4 m = matrix4::ident;
    if (ent == nullptr)
        return m;
    const matrix3 orientation = ent->getCoordSys();
    for (int row = 0; row < 3; ++row)
        m.PutVector3InRow(row, orientation.GetRow(row));
    m.PutVector3InRow(3, ent->getPosition());
    return m;
}

bool RenderModelEntFullyVisible(const Ent* ent)
{
    if (ent == nullptr || universe == nullptr || universe->getCurrentPlayer() == nullptr)
        return false;
    const int32_t player = universe->getCurrentPlayer()->getPlayerIndex();
    // The sign is tested before the cast, since an index of -1 would turn into 4294967295.
    return player >= 0 && const_cast<Ent*>(ent)->getVisibility().getVisibility(static_cast<uint32_t>(player)) == VisFull;
}

matrix4 RenderModelFollowedFrame(const Ent* ent, const RenderModelInstance* instance, int marker)
{
    const matrix4 world = RenderModelGetEntTransform(ent);
    if (marker == -1 || instance == nullptr)
        return world;
    matrix4 frame;
    instance->getMarkerTransform(marker, frame);
    // The marker's frame applies first: a marker at (0, 0, 5) on an unrotated object at (100, 0,
    // 0) ends up at (100, 0, 5).
    return frame * world;
}

// RenderModelFXUpdate --------------------------------------------------------------------------

void RenderModelFXUpdate::setup(RenderModelInstance* instance, const AnimEvent&, FXManager::Handle effect, int marker)
{
    m_instance = instance;
    m_effect = effect;
    m_marker = marker;
}

bool RenderModelFXUpdate::update()
{
    FXManager* manager = FXManager::Instance();
    if (manager == nullptr || manager->ObjectIsDead(m_effect))
        return false;
    const matrix4 transform = RenderModelFollowedFrame(m_ent, m_instance, m_marker);
    manager->ObjectSetTransform(m_effect, transform);
    // An object out of sight only hides its effect; the updater goes on, so the effect shows again
    // in the right place.
    manager->ObjectSetVisible(m_effect, RenderModelEntFullyVisible(m_ent));
    return true;
}

// RenderModelSoundUpdate -----------------------------------------------------------------------

void RenderModelSoundUpdate::setup(RenderModelInstance* instance, const SoundEntityHandle& emitter, int marker)
{
    m_instance = instance;
    m_emitter = emitter;
    m_marker = marker;
}

bool RenderModelSoundUpdate::update()
{
    SoundManager* speakers = SoundManager::i();
    if (speakers == nullptr || !speakers->EmmiterIsValid(m_emitter))
        return false;
    const matrix4 transform = RenderModelFollowedFrame(m_ent, m_instance, m_marker);
    // Row 3 is the translation; the emitter takes no orientation.
    speakers->EmmiterSetPosition(m_emitter, transform.GetRow(3));
    return true;
}
