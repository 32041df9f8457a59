// This edition's view of the pings: the ping task expiring them and moving them to their objects,
// their drawing over the primary camera's projection with the interface's hooks, their click
// targets, and the emitter a loaded ping gets again.
#include "Source/Engine/Network/PingManager.h"

#include <algorithm>
#include <cmath>

#include "Source/Camera/Camera.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Platform/CoreInput.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "Source/SoundManager/SoundManager.h"

namespace {

// Drawing state shared by the whole view, set through the static setters and read during draws.
// Either a null projector or a null hook is allowed: its users test for it and go without.
PingProjector gProjector = nullptr;
PingViewHooks gViewHooks;
float gMovementOriginY = 0.0f;

}  // namespace

// Fills only the empty places, so a projector or hook set earlier is kept. The movement mode,
// camera, mouse-over and click target hooks get no default here.
void PingManager::installViewDefaults()
{
    // The game's view: the primary camera's projection, every render output, the cursor.
    if (gProjector == nullptr)
        gProjector = &PingScreenProjection;
    if (gViewHooks.setOutputs == nullptr)
        gViewHooks.setOutputs = [] { GFX_outputsSetCurrent(-1, true); };
    if (gViewHooks.cursor == nullptr)
        gViewHooks.cursor = [](float& x, float& y) {
            // Zeroed first, so with no input object the cursor is the bottom left corner. A cursor
            // at 0.2 from the top becomes 0.8.
            x = y = 0.0f;
            // The window's normalised cursor runs down from the top; the projection runs up.
            if (const CoreInput* input = CoreInput::i(); input != nullptr && input->CursorPosGet(CI_SPACE_NORMALISED, x, y))
                y = 1.0f - y;
        };
}

void PingManager::setProjector(PingProjector projector) { gProjector = projector; }
PingProjector PingManager::projector() { return gProjector; }
// Replaces the whole set at once, so a hook left null in the argument is cleared, including one
// that installViewDefaults filled.
void PingManager::setViewHooks(const PingViewHooks& hooks) { gViewHooks = hooks; }
const PingViewHooks& PingManager::viewHooks() { return gViewHooks; }
float PingManager::movementOriginY() { return gMovementOriginY; }

// Puts the centre through the view and projection matrices as a row vector, then divides by w. A
// centre at or nearer than the near clip fails with out untouched; one that is merely off the
// screen fails with out already filled.
bool PingScreenProjection(const vector3& centre, float radius, PingProjection& out)
{
    const CameraInfo& camera = Camera::m_primaryCam;
    const vector4 seen = vector4(centre.x, centre.y, centre.z, 1.0f) * camera.view;
    const vector4 clip = seen * camera.projection;
    // Written as negated comparisons so that a NaN is refused as well, and tested before the
    // divisions by w.
    if (!(clip.w > camera.nearClip) || !(clip.w > 0.0f))
        return false;
    // Screen units from the bottom left; the sphere's screen radius from the projection's scale.
    out.x = (clip.x / clip.w) * 0.5f + 0.5f;
    out.y = (clip.y / clip.w) * 0.5f + 0.5f;
    // The half turns the projection's -1 to 1 range into 0 to 1. With radius 10, a scale of 1.5
    // and w of 100, rx is 0.075, so a sphere centred at 0.5 spans 0.425 to 0.575.
    const float rx = radius * camera.projection.m[0] * 0.5f / clip.w;
    const float ry = radius * camera.projection.m[5] * 0.5f / clip.w;
    out.radius = std::max(std::fabs(rx), std::fabs(ry));
    out.depth = clip.w;
    // The absolute values keep each minimum below its maximum even when the projection flips an
    // axis.
    out.rect[0] = out.x - std::fabs(rx);
    out.rect[1] = out.y - std::fabs(ry);
    out.rect[2] = out.x + std::fabs(rx);
    out.rect[3] = out.y + std::fabs(ry);
    return out.rect[2] >= 0.0f && out.rect[0] <= 1.0f && out.rect[3] >= 0.0f && out.rect[1] <= 1.0f;
}
// Expiry and drawing both run on this clock, so m_expireTime has to be given in it.
float PingManager::now() { return Interpolator::m_lastTime + Interpolator::m_realRenderTime; }

// False makes keepLive delete the ping. One expiring at 12.0 survives a run at exactly 12.0 and
// goes at the first later run.
bool PingBase::update(float time) { return !(time > m_expireTime); }

// Draws the template over the radius rectangle, then over the expanded one, then in the world. The
// result tells whether a pulse sound was due, not whether anything was drawn.
bool PingBase::render(float time, float, uint32_t flags)
{
    PingProjector project = PingManager::projector();
    PingProjection radius;
    if (m_template == nullptr || project == nullptr || !project(m_position, m_radius, radius))
        return false;
    bool sound = false;
    // Has to come before the first rectangle is built, because it widens radius in place and also
    // sets the pulse flags and sound.
    const float size = startDraw(time, flags, sound, radius);
    ATIParameter params[8];
    const vector3 scale(size, 0.0f, size);
    // In movement mode the foot stands on the movement plane.
    const float foot = (flags & PVF_MovementMode) != 0 ? m_position.y - PingManager::movementOriginY() : m_position.y;
    const vector3 height(1.0f, foot, 1.0f);
    flags = fillParameters(params, scale, height, flags);

    auto* look = const_cast<ATITemplatePing*>(m_template);
    PrimRectangle first{radius.rect[0], radius.rect[1], radius.rect[2], radius.rect[3]};
    look->display2D(&first, params, 8, flags | PVF_RadiusSize, time);
    PingProjection expand;
    if (project(m_position, m_expandRadius, expand)) {
        PrimRectangle second{expand.rect[0], expand.rect[1], expand.rect[2], expand.rect[3]};
        look->display2D(&second, params, 8, flags | PVF_PingSize, time);
        const vector3 extent(m_expandRadius, m_expandRadius, m_expandRadius);
        // The third argument is the expanded rectangle's screen area: 0.2 wide by 0.1 high gives
        // 0.02.
        look->display3D(&m_position, &extent, (expand.rect[2] - expand.rect[0]) * (expand.rect[3] - expand.rect[1]),
                        params, 8, flags, time);
    }
    if (sound) {
        // Uses the flags fillParameters returned, since the battle bits it adds bear on the choice
        // of patch.
        if (SoundManager* manager = SoundManager::i())
            manager->PlayPatch(pulsePatch(flags), m_position, -1, -1, false);
    }
    return sound;
}

void PingBase::postRestore(SaveGameData*)
{
    // The handle test keeps a ping that already has an emitter from getting a second one.
    if (m_template != nullptr && m_emitter == SoundEntityHandle::Invalid) {
        if (SoundManager* sound = SoundManager::i())
            m_emitter = sound->AddEmmiter(m_template->emitterSfxPatch, m_position);
    }
}

bool PingOwner::update(float time)
{
    Ent* object = m_entID.getEntPtr();
    if (object == nullptr)
        return false;
    // The position is taken before the emitter is moved to it. Draws between two task runs use
    // this stored position.
    m_position = object->getPosition();
    moveEmitter();
    return PingBase::update(time);
}

bool PingOwner::render(float time, float extra, uint32_t flags)
{
    // The object can vanish between two task runs, so the draw checks it again and leaves the
    // deletion to update.
    return m_entID.getEntPtr() != nullptr && PingBase::render(time, extra, flags);
}

bool PingSelection::update(float time)
{
    if (m_selection.empty())
        return false;
    moveEmitter();
    return PingBase::update(time);
}

bool PingSelection::render(float time, float extra, uint32_t flags)
{
    if (m_selection.empty())
        return false;
    // The members may have moved since the last frame, and the base draw projects m_position and
    // the radii, so the bounds come first. update does not recompute them and moves the emitter to
    // the position already stored.
    computeBounds();
    return PingBase::render(time, extra, flags);
}

bool PingSelectionList::update(float time)
{
    if (!refresh())
        return false;
    moveEmitter();
    return PingBase::update(time);
}

bool PingSelectionList::render(float time, float extra, uint32_t flags)
{
    // refresh may switch to another object of the group here, between task runs, when the current
    // one is gone.
    return refresh() && PingBase::render(time, extra, flags);
}

int PingManager::taskFunction(float)
{
    if (m_pings.empty())
        return 0;
    // Read once, so all pings in a run are judged at the same time.
    const float time = now();
    keepLive([time](PingBase& ping) { return ping.update(time); });
    return 0;
}

void PingManager::render(float fade)
{
    // Cleared before the early return, so hoveredPing answers 0 once the last ping is gone.
    m_hovered = 0;
    if (m_pings.empty())
        return;
    const PingViewHooks& hooks = viewHooks();
    if (hooks.setOutputs != nullptr)
        hooks.setOutputs();
    const float time = now();
    uint32_t flags = fade > 0.0f ? PVF_SensorsManager : PVF_MainGameView;
    float originY = 0.0f;
    if (hooks.movementMode != nullptr && hooks.movementMode(originY)) {
        flags |= PVF_MovementMode;
        // Stored before the pings draw, because PingBase::render reads it back. Outside movement
        // mode the old height stays but is not used, as the flag is off.
        gMovementOriginY = originY;
    }
    float cursorX = 0.0f, cursorY = 0.0f;
    if (hooks.cursor != nullptr)
        hooks.cursor(cursorX, cursorY);
    const bool moving = hooks.cameraMoving != nullptr && hooks.cameraMoving();
    PingProjector project = projector();
    // Picked before any ping draws, so selection pings are tested with the bounds they had before
    // this frame's computeBounds.
    m_hovered = pickHovered(
        [project](const vector3& centre, float radius, PingProjection& out) {
            return project != nullptr && project(centre, radius, out);
        },
        [&hooks](const Ent* object) { return hooks.mouseOver != nullptr && hooks.mouseOver(object); }, cursorX, cursorY,
        moving);
    for (auto& entry : m_pings)
        entry.second->render(time, 0.0f, flags | (entry.first == m_hovered ? PVF_MouseOver : 0u));
}

void PingManager::addMetaSelTargs(bool inSensorsManager)
{
    const PingViewHooks& hooks = viewHooks();
    PingProjector project = projector();
    if (hooks.addMetaSelTarg == nullptr || project == nullptr)
        return;
    // The priority arrives as a whole number, cut down from the template's float: 10.5 is offered
    // as 10.
    offerSelectionTargets(project,
                          [&hooks](const Selection& selection, const PingProjection& sphere, uint32_t priority) {
                              hooks.addMetaSelTarg(selection, sphere.x, sphere.y, sphere.radius, sphere.depth, 8,
                                                   priority);
                          },
                          inSensorsManager);
}
