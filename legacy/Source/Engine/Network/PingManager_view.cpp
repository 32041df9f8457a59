// This edition's view of the pings: every update and draw is given its camera; the manager's
// drawing sets the renderer's state through its table and puts it back, takes the cursor from the
// system input and asks the main interface through drawing-only hooks; a loaded ping gets a new
// emitter for its template's sound.
#include "Source/Engine/Network/PingManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/Universe.h"
#include "Source/Platform/PlatInterfaces.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/Mesh.h"
#include "Source/SoundManager/SoundManager.h"

namespace {

// The renderer's capabilities and blend factors the drawing changes.
constexpr unsigned int kCapDepthTest = 1, kCapLighting = 4, kCapBlend = 6, kCapTexture2DUnit0 = 8;
// Blend factor values as the renderer's table takes them; render hands them to setSrcBlend and
// setDestBlend.
constexpr unsigned int kBlendSrcAlpha = 772, kBlendInvSrcAlpha = 773;

// The answers while no interface is tied in (the game session ties the main interface's in while a
// game runs): nothing under the mouse, no move mode, a still camera, no click targets.
const Selection* NoMouseOverSelection() { return nullptr; }
bool NotInMoveMode(float& originY)
{
    originY = 0.0f;
    return false;
}
bool CameraNotMoving() { return false; }
void NoMetaSelTarg(const Selection&, float, float, float, float, uint32_t, uint32_t) {}

// Fills all four slots, so a table built here can be called without testing any pointer.
PingInterfaceHooks NeutralHooks()
{
    PingInterfaceHooks hooks;
    hooks.mouseOverSelection = &NoMouseOverSelection;
    hooks.moveMode = &NotInMoveMode;
    hooks.cameraMoving = &CameraNotMoving;
    hooks.addMetaSelTarg = &NoMetaSelTarg;
    return hooks;
}

// No slot in this table is ever null: it starts neutral and SetPingInterface refills the empty
// ones. The drawing code relies on that and calls the hooks unchecked.
PingInterfaceHooks gHooks = NeutralHooks();
// The move plane's height, passed from PingManager::render to PingBase::render. It is written only
// while move mode is reported and read only under PVF_MovementMode, so an old value left here does
// no harm.
float gMoveOriginY = 0.0f;

// The ping's target for the camera: its position and pulse sphere, projected on the camera's screen.
bool ProjectTarget(const Camera* camera, const vector3& centre, float radius, PingProjection& out)
{
    if (camera == nullptr)
        return false;
    return PingCameraProjection(camera, centre, radius, out);
}

// Drops the group's members that have left the universe: this edition's selections keep a member
// listed after it is deleted, and a ping would otherwise read it. (A member is found by its
// address among the universe's objects; nothing here reads a member that is not found.)
void DropGone(Selection& selection)
{
    if (selection.empty())
        return;
    // The leavers are collected first and removed afterwards, because removing from the selection
    // while walking it could upset the iteration.
    std::vector<Ent*> gone;
    for (Ent* member : selection) {
        // With no universe no member counts as live, so the whole selection is emptied. Both lists
        // are searched because an object may be awake or asleep.
        const bool live = universe != nullptr && (std::find(universe->getAwakeEnts().begin(), universe->getAwakeEnts().end(),
                                                            member) != universe->getAwakeEnts().end() ||
                                                  std::find(universe->getSleepingEnts().begin(),
                                                            universe->getSleepingEnts().end(),
                                                            member) != universe->getSleepingEnts().end());
        if (!live)
            gone.push_back(member);
    }
    for (Ent* member : gone)
        selection.remove(member);
}

}  // namespace

const PingInterfaceHooks& PingInterface() { return gHooks; }

void SetPingInterface(const PingInterfaceHooks& hooks)
{
    const PingInterfaceHooks neutral = NeutralHooks();
    // The table is copied, so the caller's may go away afterwards. Passing a default
    // PingInterfaceHooks therefore resets every answer to neutral.
    gHooks = hooks;
    if (gHooks.mouseOverSelection == nullptr)
        gHooks.mouseOverSelection = neutral.mouseOverSelection;
    if (gHooks.moveMode == nullptr)
        gHooks.moveMode = neutral.moveMode;
    if (gHooks.cameraMoving == nullptr)
        gHooks.cameraMoving = neutral.cameraMoving;
    if (gHooks.addMetaSelTarg == nullptr)
        gHooks.addMetaSelTarg = neutral.addMetaSelTarg;
}

void PingManager::installViewDefaults() {}

// The one clock for both the update and the draw, so that expiry and animation are measured on the
// same time.
float PingManager::now() { return Interpolator::m_oldTime + Interpolator::m_renderTime; }

bool PingCameraProjection(const Camera* camera, const vector3& centre, float radius, PingProjection& out)
{
    if (camera == nullptr)
        return false;
    const matrix4& projection = camera->getProjectionMatrix();
    // The vector stands on the left, so the view matrix is applied first and the projection
    // second.
    const vector4 clip = (vector4(centre.x, centre.y, centre.z, 1.0f) * camera->getViewMatrix()) * projection;
    // Written as negated comparisons so that a NaN is refused too. The test against zero keeps the
    // divisions below valid whatever the near clip is.
    if (!(clip.w > camera->getNearClip()) || !(clip.w > 0.0f))
        return false;
    // Maps -1..1 after the divide to 0..1: clip.x 5 with clip.w 10 gives 0.5, which becomes 0.75.
    out.x = (clip.x / clip.w) * 0.5f + 0.5f;
    out.y = (clip.y / clip.w) * 0.5f + 0.5f;
    // Half the sphere's width on screen, shrinking with distance: radius 2, scale 1 and clip.w 10
    // give 0.1. The absolute value keeps the rectangle's edges in order if the projection mirrors
    // an axis.
    const float rx = std::fabs(radius * projection.m[0] * 0.5f / clip.w);
    const float ry = std::fabs(radius * projection.m[5] * 0.5f / clip.w);
    // One radius has to serve both axes, so the larger is kept; the rectangle below keeps the two
    // apart.
    out.radius = std::max(rx, ry);
    out.depth = clip.w;
    out.rect[0] = out.x - rx;
    out.rect[1] = out.y - ry;
    out.rect[2] = out.x + rx;
    out.rect[3] = out.y + ry;
    // An overlap test on the rectangle, not the centre: x at -0.05 with rx 0.1 spans -0.15 to 0.05
    // and still counts as on screen.
    return out.rect[2] >= 0.0f && out.rect[0] <= 1.0f && out.rect[3] >= 0.0f && out.rect[1] <= 1.0f;
}

// The ping still lives at exactly m_expireTime and ends just after it.
bool PingBase::update(const Camera*, float time) { return !(time > m_expireTime); }

bool PingBase::render(const Camera* camera, float time, float, unsigned flags)
{
    PingProjection radius;
    // This leaves before startDraw, so a ping off the camera's screen plays no pulse sound for
    // that view.
    if (m_template == nullptr || !ProjectTarget(camera, m_position, m_radius, radius))
        return false;
    bool sound = false;
    // Gives the size of this moment's pulse and sets `sound` when a pulse sound is due.
    const float size = startDraw(time, flags, sound, radius);
    ATIParameter params[8];
    const vector3 scale(size, 0.0f, size);
    // In move mode the foot stands on the move plane.
    const float foot = (flags & PVF_MovementMode) != 0 ? m_position.y - gMoveOriginY : m_position.y;
    // The foot's height travels as the y of this vector. In move mode a ping at y 120 over a plane
    // at 100 passes 20.
    const vector3 height(1.0f, foot, 1.0f);
    // The returned flags replace the given ones for every draw below and for choosing the sound.
    flags = fillParameters(params, scale, height, flags);

    auto* look = const_cast<ATITemplatePing*>(m_template);
    PrimRectangle first{radius.rect[0], radius.rect[1], radius.rect[2] - radius.rect[0], radius.rect[3] - radius.rect[1]};
    look->display2D(&first, params, 8, flags | PVF_RadiusSize, time);
    PingProjection expand;
    // The expanding sphere is projected on its own and may miss the screen although the first did
    // not. The 3D part is then skipped as well, since it needs this rectangle's area, but the
    // sound below still plays.
    if (ProjectTarget(camera, m_position, m_expandRadius, expand)) {
        PrimRectangle second{expand.rect[0], expand.rect[1], expand.rect[2] - expand.rect[0],
                             expand.rect[3] - expand.rect[1]};
        look->display2D(&second, params, 8, flags | PVF_PingSize, time);
        const vector3 extent(m_expandRadius * size, m_expandRadius * size, m_expandRadius * size);
        look->display3D(camera, &m_position, &extent, second.width * second.height, params, 8, flags, time);
    }
    // Played at the ping's world position. The result reports that a sound was due, even when
    // there is no sound manager to play it.
    if (sound) {
        if (SoundManager* manager = SoundManager::i())
            manager->PlayPatch(pulsePatch(flags), m_position, -1, -1, false);
    }
    return sound;
}

void PingBase::postRestore()
{
    // The handle a save held named an emitter of another run: a loaded ping always gets its own.
    m_emitter = SoundEntityHandle::Invalid;
    // The handle is cleared before this test, so a ping without a template does not keep the saved
    // one.
    if (m_template == nullptr)
        return;
    if (SoundManager* sound = SoundManager::i())
        m_emitter = sound->AddEmmiter(m_template->emitterSfxPatch, m_position);
}

bool PingOwner::update(const Camera* camera, float time)
{
    Ent* object = m_entID.getEntPtr();
    if (object == nullptr)
        return false;
    // The position is taken before the emitter is moved and before the expiry test, so both work
    // for where the object is now. A missing object ends the ping early.
    m_position = object->getPosition();
    moveEmitter();
    return PingBase::update(camera, time);
}

bool PingOwner::render(const Camera* camera, float time, float pulse, unsigned flags)
{
    // Asked again here because the object may have gone since the last update. The position drawn
    // is the one that update stored.
    return m_entID.getEntPtr() != nullptr && PingBase::render(camera, time, pulse, flags);
}

bool PingSelection::update(const Camera* camera, float time)
{
    // Must come before computeBounds, which works from the members. A selection left empty ends
    // the ping before its time.
    DropGone(m_selection);
    if (m_selection.empty())
        return false;
    computeBounds();
    moveEmitter();
    return PingBase::update(camera, time);
}

bool PingSelection::render(const Camera* camera, float time, float pulse, unsigned flags)
{
    // Members can leave between an update and a draw, so the list is cleaned again and the bounds
    // are taken afresh for this frame.
    DropGone(m_selection);
    if (m_selection.empty())
        return false;
    computeBounds();
    return PingBase::render(camera, time, pulse, flags);
}

bool PingSelectionList::update(const Camera* camera, float time)
{
    // Gone members are dropped before refresh works on the selection; its answer decides whether
    // the ping goes on.
    DropGone(m_selection);
    if (!refresh())
        return false;
    moveEmitter();
    return PingBase::update(camera, time);
}

bool PingSelectionList::render(const Camera* camera, float time, float pulse, unsigned flags)
{
    DropGone(m_selection);
    return refresh() && PingBase::render(camera, time, pulse, flags);
}

int PingManager::taskFunction(float)
{
    if (m_pings.empty())
        return 0;
    const Camera* camera = Camera::getCurrent();
    const float time = now();
    // Each ping's own update tells keepLive whether it stays. Camera and time are captured once,
    // so all pings are judged at the same moment.
    keepLive([camera, time](PingBase& ping) { return ping.update(camera, time); });
    return 0;
}

void PingManager::render(const Camera* camera, float, float pulse)
{
    // Reset before the early return, so that a frame without pings leaves no old hovered id
    // behind.
    m_hovered = 0;
    if (m_pings.empty())
        return;
    const float time = now();
    rndTable* gl = Core::m_gl;
    bool texturing = false, lighting = false, blending = false;
    unsigned int srcBlend = 0, destBlend = 0;
    // Without a renderer table only the state changes are skipped; picking and the pings' own
    // render calls still run.
    if (gl != nullptr) {
        gl->setCap(kCapDepthTest, false);
        gl->setDepthWrite(false);
        // setCap's result is kept as the earlier state and handed back after the drawing.
        texturing = gl->setCap(kCapTexture2DUnit0, false);
        lighting = gl->setCap(kCapLighting, false);
        srcBlend = gl->getSrcBlend();
        destBlend = gl->getDestBlend();
        gl->setSrcBlend(kBlendSrcAlpha);
        gl->setDestBlend(kBlendInvSrcAlpha);
        blending = gl->setCap(kCapBlend, true);
    }

    const Selection* mouseOver = gHooks.mouseOverSelection();
    unsigned flags = pulse > 0.0f ? PVF_SensorsManager : PVF_MainGameView;
    float originY = 0.0f;
    // The height is stored only on a true answer, so the zero of the neutral hook never reaches
    // gMoveOriginY.
    if (gHooks.moveMode(originY)) {
        flags |= PVF_MovementMode;
        gMoveOriginY = originY;
    }
    // With no system input the cursor stays at 0, 0 and the pick still runs with it.
    float cursorX = 0.0f, cursorY = 0.0f;
    if (SysInputInterface* input = SysInputInterface::i())
        input->GetCursorPos(cursorX, cursorY);

    const bool moving = gHooks.cameraMoving();
    // Settled before the loop below, which compares every ping's id with it.
    m_hovered = pickHovered(
        [camera](const vector3& centre, float radius, PingProjection& out) {
            return ProjectTarget(camera, centre, radius, out);
        },
        [mouseOver](const Ent* object) { return mouseOver != nullptr && mouseOver->has(object); }, cursorX, cursorY,
        moving);
    // The hover bit is joined per call and not stored in flags, so it cannot carry over to the
    // next ping.
    for (auto& entry : m_pings)
        entry.second->render(camera, time, pulse, flags | (entry.first == m_hovered ? PVF_MouseOver : 0u));

    if (gl != nullptr) {
        gl->setSrcBlend(srcBlend);
        gl->setDestBlend(destBlend);
        gl->setCap(kCapBlend, blending);
        // Depth test and depth writes were not remembered: they are switched on whatever they were
        // before.
        gl->setCap(kCapDepthTest, true);
        gl->setCap(kCapTexture2DUnit0, texturing);
        gl->setCap(kCapLighting, lighting);
        gl->setDepthWrite(true);
    }
}

void PingManager::addMetaSelTargs(const Camera* camera, bool inSensorsManager)
{
    offerSelectionTargets(
        [camera](const vector3& centre, float radius, PingProjection& out) {
            return ProjectTarget(camera, centre, radius, out);
        },
        [](const Selection& selection, const PingProjection& sphere, uint32_t priority) {
            // The radius passed on is the larger of the two screen half sizes, so the target is
            // round even where the sphere's rectangle is not.
            gHooks.addMetaSelTarg(selection, sphere.x, sphere.y, sphere.radius, sphere.depth, 8, priority);
        },
        inSensorsManager);
}
