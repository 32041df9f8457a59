// What a playing cinematic does for its script commands and for the manager beyond the clock: its
// handle, the end focus it hands the out transition, the static-noise and timecode overlays, the
// depth-of-field fades of its cameras, the orders and hyperspace moves of its ships, the effects
// of its followers and where a ship starts in it.
#include <cstring>

#include "Source/Engine/DeSpawnCommand.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/EntType.h"
#include "Source/Engine/HyperSpaceCommand.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/NIS/NIS.h"
#include "Source/Engine/NIS/NISStatic.h"
#include "Source/Engine/NIS/NISTransition.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SMPTE.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Squadron.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Render/GL/gfxFilter.h"
#include "Source/Render/GL/gfxIdent.h"

namespace nis_services {

constexpr Command::CommandOrigin kScript = Command::CO_Script;

// Puts the squadron's root formation back in place, and does nothing for a squadron without one.
// Both callers run it before they read a ship position or give an order.
void Reposition(Squadron& squadron)
{
    if (Formation* formation = squadron.getRootFormation())
        formation->reposition(true);
}

}  // namespace nis_services

// Null and entities of another type both give null, so callers need a single test. The type check
// has to come before the static_cast, which checks nothing itself.
Ship* nisShipOf(Ent* ent) { return ent != nullptr && ent->getEntType() == EntType::Ship ? static_cast<Ship*>(ent) : nullptr; }

// Gives -1 for a ship without an owner. attack() turns such ships away first, while the other
// orders pass the -1 on.
int32_t nisOwnerIndex(const Ship& ship)
{
    const Player* owner = ship.getPlayerOwner();
    return owner != nullptr ? owner->m_playerIndex : -1;
}

void NIS::setEndFocus(const Selection& selection) { m_transitionOut->setEndFocus(selection); }

void NIS::setEndFocus(const vector3& point) { m_transitionOut->setEndFocus(point); }

void NIS::setCameraDOFFade(const char* name, float amount, float distance, float duration)
{
    if (MotionCameraBase* camera = cameraNamed(name))
        camera->setCameraDOFFade(amount, distance, duration);
}

// Does nothing unless both the camera and the object are there; the joint name is handed on as it
// came, even when null.
void NIS::setCameraDOFFocusFade(const char* name, float amount, Ent* object, const char* joint, float duration)
{
    if (MotionCameraBase* camera = cameraNamed(name); camera != nullptr && object != nullptr)
        camera->setCameraDOFFade(amount, object, joint, duration);
}

// ---- Static noise ----

bool NIS::setStatic(int32_t index, const NISStatic& overlay)
{
    // The range is 0 to kMaxIndex inclusive. Testing for negatives first matters, because the
    // casts below would turn -1 into a huge size.
    if (index < 0 || index > NISStatic::kMaxIndex)
        return false;
    // The list only grows here: index 3 on an empty list makes four slots, with 0 to 2 left null.
    // That is why the loops over m_statics test each entry.
    if (static_cast<size_t>(index) >= m_statics.size())
        m_statics.resize(static_cast<size_t>(index) + 1);
    // Works on a copy, so the caller's overlay keeps its own index and gets no texture.
    auto made = std::make_unique<NISStatic>(overlay);
    made->index = index;
    if (made->textured)
        made->makeTexture(nisStaticRandom());
    // Stored only once its index and texture are set; it replaces whatever the slot held.
    m_statics[static_cast<size_t>(index)] = std::move(made);
    return true;
}

// Empties the slot without erasing it, so the other overlays keep their indices. An index out of
// range is ignored.
void NIS::removeStatic(int32_t index)
{
    if (index >= 0 && static_cast<size_t>(index) < m_statics.size())
        m_statics[static_cast<size_t>(index)].reset();
}

// The overlay stays owned by the list: the pointer must not be kept across a setStatic() or
// removeStatic() of the same index.
const NISStatic* NIS::getStatic(int32_t index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_statics.size() ? m_statics[static_cast<size_t>(index)].get()
                                                                       : nullptr;
}

bool NIS::hasOverlays() const
{
    if (m_smpte != nullptr)
        return true;
    // The size of the list proves nothing, since removed overlays leave null slots behind.
    for (const auto& overlay : m_statics)
        if (overlay != nullptr)
            return true;
    return false;
}

void NIS::drawStatics(int32_t width, int32_t height) const
{
    // Draws in rising index order, so a higher index is drawn later.
    for (const auto& overlay : m_statics)
        if (overlay != nullptr)
            overlay->draw(nisStaticRandom(), width, height);
}

void NIS::render2D()
{
    if (!hasOverlays())
        return;
    // The phase identifiers are generated on the first call that has something to draw, then
    // reused.
    static const uint32_t layerIn = GFX_identGenStr("PHASE_SceneUILayerIn", false);
    static const uint32_t layerOut = GFX_identGenStr("PHASE_SceneUILayerOut", false);
    // The in and out phases bracket the overlays and must stay paired, so there is no return
    // between them.
    GFX_filterRenderPhase(layerIn);
    if (m_smpte != nullptr)
        m_smpte->render(m_renderTime);
    int width = 0, height = 0;
    // Without a window size only the static noise is left out; the timecode has been rendered and
    // the closing phase still follows.
    if (MainUIImpl::s_windowSize != nullptr && MainUIImpl::s_windowSize(width, height))
        drawStatics(width, height);
    GFX_filterRenderPhase(layerOut);
}

// ---- Object services ----

void NIS::attack(Ent* object, const char* followerName)
{
    Ship* ship = nisShipOf(object);
    Squadron* squadron = ship != nullptr ? ship->getSquadron() : nullptr;
    // A squadron that isn't null also proves that ship isn't null, which the owner test relies on.
    if (squadron == nullptr || ship->getPlayerOwner() == nullptr)
        return;
    MotionFollowerBase* follower = getMotionFollower(followerName != nullptr ? followerName : "");
    Ent* target = follower != nullptr ? follower->getEnt() : nullptr;
    if (target == nullptr)
        return;
    Selection targets;
    targets.push_back(target);
    // The order goes to the whole squadron of the ship, with the follower's entity as its one
    // target.
    squadron->orderAttackCommand(targets, nisOwnerIndex(*ship), nis_services::kScript, false, false,
                                 vector3::zero, false);
}

void NIS::haltAttack(Ent* object)
{
    Ship* ship = nisShipOf(object);
    if (Squadron* squadron = ship != nullptr ? ship->getSquadron() : nullptr)
        squadron->orderIdleCommand(nisOwnerIndex(*ship), nis_services::kScript);
}

// The squadron's active command decides how it arrives. With no command, or one of another kind,
// both casts give null and only the formation is repositioned.
void NIS::hyperspaceIn(Ent* object)
{
    Ship* ship = nisShipOf(object);
    Squadron* squadron = ship != nullptr ? ship->getSquadron() : nullptr;
    if (squadron == nullptr)
        return;
    nis_services::Reposition(*squadron);
    Command* command = squadron->getActiveCommand();
    if (auto* jump = dynamic_cast<HyperSpaceCommand*>(command)) {
        jump->bringOnMap(ship->getPosition(), !m_skipping);
    } else if (auto* despawn = dynamic_cast<DeSpawnCommand*>(command)) {
        despawn->spawn(ship->getPosition(), !m_skipping, true);
        // While skipping, the command gets a zero-length update within this same call.
        if (m_skipping)
            despawn->update(0.0f);
    }
}

void NIS::hyperspaceOut(Ent* object)
{
    Ship* ship = nisShipOf(object);
    if (Squadron* squadron = ship != nullptr ? ship->getSquadron() : nullptr)
        squadron->orderOffMapHyperspaceCommand(nisOwnerIndex(*ship), nis_services::kScript, !m_skipping);
}

void NIS::setInHyperspace(Ent* object)
{
    Ship* ship = nisShipOf(object);
    Squadron* squadron = ship != nullptr ? ship->getSquadron() : nullptr;
    if (squadron == nullptr)
        return;
    nis_services::Reposition(*squadron);
    // Given with the internal origin, unlike the other orders here, which count as script orders.
    squadron->orderDespawnCommand(nisOwnerIndex(*ship), Command::CO_Internal);
}

// The effect is looked up by the entity name of the follower's object. Nothing is created while
// the cinematic is being skipped.
void NIS::triggerEffect(MotionFollowerBase* follower, float scale)
{
    if (m_skipping || follower == nullptr)
        return;
    Ent* object = follower->getEnt();
    FXManager* effects = FXManager::Instance();
    if (object == nullptr || effects == nullptr)
        return;
    const FXManager::Handle handle = effects->ObjectCreate(object->getEntName().c_str(), nullptr, 0);
    if (!handle.isValid())
        return;
    InterpolEntData& at = object->getInterpolData();
    // The interpolated orientation fills the upper 3x3 part and the position goes into row 3, not
    // column 3; the last column stays as in the identity.
    matrix4 transform = matrix4::ident;
    const matrix3& orient = at.getInterpolCoordSys();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            transform(r, c) = orient(r, c);
    transform(3, 0) = at.getInterpolPosition().x;
    transform(3, 1) = at.getInterpolPosition().y;
    transform(3, 2) = at.getInterpolPosition().z;
    effects->ObjectSetTransform(handle, transform);
    effects->ObjectSetScale(handle, scale);
    // The follower receives the handle, as nothing in this method keeps it.
    follower->addEffect(handle);
}

// A match of 2 wins at once, while a match of 1 is a fallback of which the first is kept. Results
// of 1, 0, 2 choose the third follower; 1, 0, 1 choose the first.
bool NIS::shipStartPosition(vector3& position, matrix3& orientation, const char* name, int instance)
{
    MotionFollowerBase* chosen = nullptr;
    for (auto& [key, follower] : m_followers) {
        const int match = follower->isCentreShip(name, instance);
        if (match == 2) {
            chosen = follower.get();
            break;
        }
        if (match == 1 && chosen == nullptr)
            chosen = follower.get();
    }
    if (chosen == nullptr) {
        // Both outputs are written on failure too, so a caller that ignores the result gets the
        // origin and no rotation.
        position = vector3::zero;
        orientation = matrix3::ident;
        return false;
    }
    // The start is the chosen follower's curves evaluated at time 0, whatever the cinematic's
    // present time.
    chosen->evaluateCurves(0.0f, position, orientation);
    return true;
}
