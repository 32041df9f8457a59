// What the legacy trail type loads and draws: one diffuse texture per dot and dash entry (dots with
// every border cleared, dashes with their top and bottom rows cleared, repeating along the dash),
// the dash mask with its left and right columns cleared; decals drawn batched by texture index or
// object by object, dashes through the mask on the second texture unit.
#include "Source/Engine/BattleScar/BattleScarTrail.h"

#include <cmath>
#include <string>

#include "Source/Engine/BattleScar/BattleScarLists.h"
#include "Source/Engine/BattleScar/BattleScarPoint.h"
#include "Source/Engine/BattleScar/BattleScarTextureLoad.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace BattleScarTrail {

namespace {

// The second texture unit's 2-D texturing.
constexpr unsigned int kUnit1Texture = 9;
// Vertex formats of the decal draws: a dash carries the mask's coordinates too.
constexpr unsigned int kDashFormat = 27;
constexpr unsigned int kDotFormat = 11;

// Alpha 0 in row y of an rgba32 level.
void ClearRow(unsigned char* texels, int width, int y)
{
    // A texel is 4 bytes with alpha last: in a level 4 texels wide, x 2 of row 1 has its alpha at
    // (1 * 4 + 2) * 4 + 3 = byte 27.
    for (int x = 0; x < width; ++x)
        texels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 + 3] = 0;
}

// Alpha 0 in the first and last texel of every row. For a width of 4, row 1 clears bytes 19 and
// 31; for a width of 1 both writes hit the same texel.
void ClearColumns(unsigned char* texels, int width, int height)
{
    for (int y = 0; y < height; ++y) {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(width);
        texels[row * 4 + 3] = 0;
        texels[(row + static_cast<size_t>(width) - 1) * 4 + 3] = 0;
    }
}

// The clearing helpers do no checks of their own. A width or height of 0 must be turned away here,
// since the last row or column is reached by subtracting 1.
bool Clearable(TextureFormat format, int width, int height, const void* texels)
{
    return format == rgba32 && texels != nullptr && width > 0 && height > 0;
}

using BattleScarTextureLoad::PathOf;
using BattleScarTextureLoad::UploadHook;

// Clamped to the edge in s and r, repeating in t.
void Wrap(Texture* texture)
{
    texture->bind();
    texture->setWrap(clampToEdgeWrap, repeatWrap, clampToEdgeWrap);
}

}  // namespace

// The level number is ignored, so every level handed in loses its own outer rows. The left and
// right columns keep their alpha, so that a dash is not cut across its length.
void clearTopBotBorderCB(TextureFormat format, int, int width, int height, void* texels)
{
    if (!Clearable(format, width, height, texels))
        return;
    unsigned char* p = static_cast<unsigned char*>(texels);
    ClearRow(p, width, 0);
    ClearRow(p, width, height - 1);
}

// The mask fades a dash out at its two ends. Transparent outer columns mean that coordinates
// clamped past either side of the mask find alpha 0.
void clearLeftRightBorderCB(TextureFormat format, int, int width, int height, void* texels)
{
    if (!Clearable(format, width, height, texels))
        return;
    ClearColumns(static_cast<unsigned char*>(texels), width, height);
}

// Obj -------------------------------------------------------------------------------------------------

void Obj::display() const { static_cast<const Type*>(m_type)->renderer().render(this); }

// Type: definition ------------------------------------------------------------------------------------

Type::Type(const char* name) : BattleScarManager::Type(name), m_renderer(std::make_unique<Renderer>())
{
    // The hook has to be in place before the lookup and ends with the constructor, so textures
    // loaded later by others are not cleared this way.
    UploadHook hook(&clearLeftRightBorderCB);
    dashMask = TextureRegistry::find(PathOf("dashMask.tga"), true, true, false, "def");
    if (dashMask != nullptr)
        Wrap(dashMask);
}

Type::~Type()
{
    for (Texture*& texture : textures) {
        if (texture != nullptr)
            texture->release();
        texture = nullptr;
    }
    // The mask is held apart from the textures array, so it needs its own release.
    if (dashMask != nullptr)
        dashMask->release();
    dashMask = nullptr;
}

// Settings come first, then dots, then dashes. A false return leaves the textures already loaded
// in place, and the destructor releases them.
bool Type::load(LuaConfig& config)
{
    loadSettings(config);

    {
        // The block ends this hook before the dash hook starts. A guard's end sets the callback to
        // null rather than to the previous one, so two guards must not overlap.
        UploadHook hook(&BattleScarUtil::clearBorderCB);
        for (const std::string& name : BattleScarLists::strings(config, "dotTextures")) {
            Texture* texture = TextureRegistry::find(PathOf(name), true, true, false, "def");
            if (texture == nullptr)
                continue;
            Wrap(texture);
            textures.push_back(texture);
            // The flag is pushed together with the texture, so an index valid in one array is
            // valid in the other. The renderer relies on this to tell dashes from dots.
            dashFlags.push_back(false);
            ++dotCount;
        }
    }
    {
        UploadHook hook(&clearTopBotBorderCB);
        for (const std::string& name : BattleScarLists::strings(config, "dashTextures")) {
            Texture* texture = TextureRegistry::find(PathOf(name), true, true, false, "def");
            if (texture == nullptr)
                continue;
            Wrap(texture);
            textures.push_back(texture);
            dashFlags.push_back(true);
            // A texture 256 wide and 64 high gives an aspect of 0.25. A width of 0 gives 1 instead
            // of a division by zero. The dash count is kept by addDash, not here.
            addDash(texture->getWidth() > 0
                        ? static_cast<float>(texture->getHeight()) / static_cast<float>(texture->getWidth())
                        : 1.0f);
        }
    }

    loadEffects(config);

    // The counts cover loaded textures only, so a definition whose names all fail to load ends
    // here just like an empty list.
    if (dotCount == 0) {
        dbFatalfAux("Invalid battle scar type (%s).  Cannot have scar type with no dot texture.", getName().c_str());
        return false;
    }
    if (dashCount == 0) {
        dbFatalfAux("Invalid battle scar type (%s).  Cannot have scar type with no dash texture.", getName().c_str());
        return false;
    }
    return true;
}

void Type::reloadTextures()
{
    UploadHook hook(&clearTopBotBorderCB);
    TextureRegistry* registry = TextureRegistry::instance();
    for (Texture* texture : textures) {
        if (texture == nullptr)
            continue;
        if (registry != nullptr)
            registry->reloadTexture(texture);
        Wrap(texture);
    }
}

void Type::renderBegin() const { m_renderer->begin(&textures, &dashFlags, dashMask, batchRender, dashOverDot); }

void Type::renderEnd() const { m_renderer->renderEnd(); }

// Renderer ----------------------------------------------------------------------------------------------

void Renderer::begin(const std::vector<Texture*>* textures, const std::vector<bool>* dashFlags, Texture* dashMask,
                     bool batch, bool dashOverDot)
{
    // The renderer keeps pointers into the type and owns none of it, so the arrays have to stay
    // alive and unchanged until the batches have been drawn.
    m_textures = textures;
    m_dashFlags = dashFlags;
    m_dashMask = dashMask;
    m_batch = batch;
    m_dashOverDot = dashOverDot;
}

void Renderer::registerDecal(int textureIndex, const matrix4& transform, float alpha,
                             const BattleScarManager::Object::Decal* decal)
{
    // Transform and alpha are copied, but the decal is held by pointer and must live until
    // renderEnd.
    m_batches[textureIndex].push_back({decal, transform, alpha});
}

// An index out of range, or a call before begin, counts as a dot, so the second texture unit is
// left alone.
bool Renderer::isDash(int index) const
{
    return m_dashFlags != nullptr && index >= 0 && index < static_cast<int>(m_dashFlags->size()) &&
           (*m_dashFlags)[static_cast<size_t>(index)];
}

// A false return comes before any GL state is changed, so textureEnd is called only after a true
// one.
bool Renderer::textureBegin(int index)
{
    // An index the type has no texture for draws nothing: it would show another scar's mark.
    if (m_textures == nullptr || index < 0 || index >= static_cast<int>(m_textures->size()) ||
        (*m_textures)[static_cast<size_t>(index)] == nullptr)
        return false;
    (*m_textures)[static_cast<size_t>(index)]->bind(0);
    if (isDash(index)) {
        // There is one slot for the saved switch, so a begin must be ended before the next begin.
        m_unit1Was = gl.getCap(kUnit1Texture);
        gl.setCap(kUnit1Texture, true);
        if (m_dashMask != nullptr)
            m_dashMask->bind(1);
        gl.setTextureUnit(1);
        // Modulating multiplies the dot or dash texture's result by the mask, so mask alpha 0
        // hides the dash. Unit 0 is selected again afterwards for the drawing that follows.
        gl.setTextureUnitMode(modulateMode);
        gl.setTextureUnit(0);
    }
    return true;
}

void Renderer::textureEnd(int index)
{
    if (!isDash(index))
        return;
    gl.setTextureUnit(1);
    // The mode is set to replace rather than restored from a saved value; only the unit's on/off
    // switch goes back to what it was.
    gl.setTextureUnitMode(replaceMode);
    gl.setTextureUnit(0);
    gl.setCap(kUnit1Texture, m_unit1Was);
}

void Renderer::draw(const DecalDesc& desc) const
{
    // Colour and alpha are scaled by the same factor, so a fading scar loses both together.
    gl.setVertexColour(vector4(desc.alpha, desc.alpha, desc.alpha, desc.alpha));
    gl.pushMatrix();
    // The decal's mesh is in the joint's space; the object's joint transform places it for the
    // draw.
    gl.multMatrix(desc.transform);
    desc.decal->decal->Render();
    gl.popMatrix();
}

void Renderer::drawOne(const BattleScarManager::Object* object, const BattleScarManager::Object::Decal* decal)
{
    BattleScarManager* manager = BattleScarManager::instance();
    if (manager == nullptr || decal->decal == nullptr)
        return;
    const int index = decal->decal->getTextureIndex();
    DecalManager* decals = manager->getDecalManager();
    // The vertex format has to match the texture's kind. RenderEnd follows even when no texture
    // could be bound, so that the pair stays balanced.
    decals->RenderBegin(isDash(index) ? kDashFormat : kDotFormat);
    if (textureBegin(index)) {
        draw({decal, object->jointTransform, object->renderAlpha});
        textureEnd(index);
    }
    decals->RenderEnd();
}

void Renderer::render(const BattleScarManager::Object* object)
{
    if (object == nullptr)
        return;
    const std::vector<BattleScarManager::Object::Decal*>& decals = object->getDecalList();
    // In batch mode nothing is drawn here: the decals are only queued, and renderEnd draws them.
    if (m_batch) {
        for (const BattleScarManager::Object::Decal* decal : decals) {
            if (decal->decal != nullptr)
                registerDecal(decal->decal->getTextureIndex(), object->jointTransform, object->renderAlpha, decal);
        }
        return;
    }
    if (!m_dashOverDot) {
        for (const BattleScarManager::Object::Decal* decal : decals)
            drawOne(object, decal);
        return;
    }
    // Two passes: a trail stored as start dot, dash, dot, dash, dot draws its three dots first and
    // then its two dashes on top.
    for (const BattleScarManager::Object::Decal* decal : decals) {
        if (decal->kind != Kind_Dash)
            drawOne(object, decal);
    }
    for (const BattleScarManager::Object::Decal* decal : decals) {
        if (decal->kind == Kind_Dash)
            drawOne(object, decal);
    }
}

void Renderer::renderEnd()
{
    BattleScarManager* manager = BattleScarManager::instance();
    if (manager == nullptr || m_batches.empty()) {
        // The queue is emptied even when nothing can be drawn, so that no decal pointer is carried
        // into the next frame.
        m_batches.clear();
        return;
    }
    DecalManager* decals = manager->getDecalManager();
    // The map runs by ascending index and dot textures are stored before dash textures, so batched
    // dashes come after all dots whatever m_dashOverDot says.
    for (const auto& batch : m_batches) {
        const int index = batch.first;
        decals->RenderBegin(isDash(index) ? kDashFormat : kDotFormat);
        if (textureBegin(index)) {
            for (const DecalDesc& desc : batch.second)
                draw(desc);
            textureEnd(index);
        }
        decals->RenderEnd();
    }
    m_batches.clear();
}

}  // namespace BattleScarTrail
