// How the legacy manager is made and what it does each frame: the switches it starts with, the
// models' requests, transforms and effects, and its own drawing pass through the renderer table.
#include "Source/Engine/BattleScar/BattleScarManager.h"

#include "Source/Camera/Camera.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Util/QV2Box.h"

namespace {

// Starts on and belongs to the process, not to one manager, so SetEnable works before any manager
// has been made.
bool g_scarOption = true;

FXManager* Effects() { return FXManager::Instance(); }

// object transform x local transform, through the shared matrix box when there is one.
matrix4 Place(const matrix4& object, const matrix4& local)
{
    if (QV2Box::s_pQV2Box == nullptr)
        return local * object;
    matrix4 result;
    QV2Box::s_pQV2Box->Matrix4FastMultiply(result, object, local);
    return result;
}

// Renderer capability ids: texture unit 0, blend, polygon offset fill, depth test, colour
// material; and user clip plane 0.
constexpr BooleanCap kScarCaps[] = {8, 6, 29, 1, 20, kCapListEnd};
constexpr BooleanCap kClipPlane0 = 53;
constexpr unsigned int kSrcAlphaBlend = 0x304;
constexpr unsigned int kInvSrcAlphaBlend = 0x305;

}  // namespace

// Both switches are read once, here: new scars need the option on and no "noBattleScar" on the
// command line. A later SetEnable changes only the option and leaves this manager's m_newScars as
// it is.
BattleScarManager::BattleScarManager()
    : m_newScars(BattleScarOption::GetEnable() && !CmdLine::Exist("noBattleScar"))
{
    m_decals.Initialize(100000);
}

void BattleScarOption::SetEnable(bool enable) { g_scarOption = enable; }
bool BattleScarOption::GetEnable() { return g_scarOption; }

// Objects and decals -------------------------------------------------------------------------------

void BattleScarManager::Object::Decal::setVisible(bool visible) const
{
    FXManager* fx = Effects();
    if (fx == nullptr)
        return;
    for (const Effect& effect : effects)
        fx->ObjectSetVisible(effect.handle, visible);
}

void BattleScarManager::Object::setTransform(const matrix4& transform)
{
    // Stored before the effects check because the batch renderer draws the decals with this
    // matrix, so the marks must follow the joint even when there is no effects manager.
    jointTransform = transform;
    FXManager* fx = Effects();
    if (fx == nullptr)
        return;
    for (Decal* decal : m_decals) {
        std::vector<Decal::Effect>& list = decal->effects;
        // The index moves on only when an effect is kept. With effects A, B, C and B dead, erasing
        // at 1 brings C down to 1, and the next turn looks at it there; a plain increment would
        // skip it.
        for (size_t i = 0; i < list.size();) {
            if (fx->ObjectIsDead(list[i].handle)) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            // Worked out afresh from the unchanged local matrix on each call, so rounding errors
            // do not build up from frame to frame.
            fx->ObjectSetTransform(list[i].handle, Place(jointTransform, list[i].local));
            ++i;
        }
    }
}

void BattleScarManager::Object::removeFX()
{
    FXManager* fx = Effects();
    for (Decal* decal : m_decals) {
        // The check sits inside the loop so that the handle lists are emptied even when there is
        // no effects manager to destroy anything.
        if (fx != nullptr) {
            for (const Decal::Effect& effect : decal->effects)
                fx->ObjectDestroy(effect.handle);
        }
        decal->effects.clear();
    }
}

void BattleScarManager::Object::setEffectsVisible(bool visible)
{
    for (const Decal* decal : m_decals)
        decal->setVisible(visible);
    effectsVisible = visible;
}

// The models' calls ---------------------------------------------------------------------------------

void BattleScarManager::addToRender(std::vector<Handle>& handles, float alpha) const
{
    for (const Handle& handle : handles) {
        // A handle whose object is gone gives null and is passed over. The request only marks the
        // object, and render() draws it later; if an object is requested twice before that, the
        // last alpha counts.
        if (Object* object = objectGet(handle)) {
            object->renderRequested = true;
            object->renderAlpha = alpha;
        }
    }
}

void BattleScarManager::setTransform(std::vector<Handle>& handles, const matrix4& transform) const
{
    for (const Handle& handle : handles) {
        if (Object* object = objectGet(handle))
            object->setTransform(transform);
    }
}

void BattleScarManager::removeFX(std::vector<Handle>& handles)
{
    for (const Handle& handle : handles) {
        if (Object* object = objectGet(handle))
            object->removeFX();
    }
}

// Drawing ---------------------------------------------------------------------------------------------

void BattleScarManager::render(const Camera* camera)
{
    // Leaves before any request is consumed, so renderRequested stays set on objects asked for
    // while drawing is off.
    if (!m_render)
        return;
    CapChanges changed{};
    gl.ensureCaps(kScarCaps, &changed);
    const bool clipWas = gl.getCap(kClipPlane0);
    if (m_clipPlane0)
        gl.setCap(kClipPlane0, true);
    // Kept because the batch renderer overwrites the vertex colour with each decal's fade.
    const vector4 colour = gl.getVertexColour();
    const unsigned int srcBlend = gl.getSrcBlend();
    const unsigned int destBlend = gl.getDestBlend();
    gl.setSrcBlend(kSrcAlphaBlend);
    gl.setDestBlend(kInvSrcAlphaBlend);
    gl.setPolygonOffset(-1.0f, 0.5f);
    gl.pushMatrix();
    gl.setIdentity();
    // The view matrix is the base on which each decal's joint transform is multiplied. Without a
    // camera the base is the identity.
    gl.setMatrix(camera != nullptr ? camera->getViewMatrix() : matrix4::ident);

    // Types must begin before any object displays itself: a point scar's display() only files its
    // decals by texture, and renderEnd() draws and empties those batches.
    for (const auto& entry : m_types)
        entry.second->renderBegin();
    for (const Handle& handle : m_objects) {
        Object* object = objectGet(handle);
        if (object == nullptr)
            continue;
        if (object->renderRequested) {
            object->display();
            if (!object->effectsVisible)
                object->setEffectsVisible(true);
            // A request lasts for one pass. An object requested in frame 1 but not in frame 2 is
            // drawn once, has its effects hidden in frame 2, and costs no further effect calls in
            // frame 3 because effectsVisible is already false.
            object->renderRequested = false;
        } else if (object->effectsVisible) {
            // A model not drawn this frame keeps its scars' effects hidden until it is again.
            object->setEffectsVisible(false);
        }
    }
    for (const auto& entry : m_types)
        entry.second->renderEnd();

    gl.popMatrix();
    gl.setSrcBlend(srcBlend);
    gl.setDestBlend(destBlend);
    gl.setVertexColour(colour);
    if (m_clipPlane0)
        gl.setCap(kClipPlane0, clipWas);
    gl.restoreCaps(&changed);
}
