/*
 * Generates small utility textures in code: a cube map that turns a direction into a colour, a
 * volume that returns its own coordinate as a colour, and a single white texel. startup only
 * creates the manager; initialize needs a render table and builds the textures, and
 * getGeneratedTexture then hands them out. shutdown releases them before deleting the manager. The
 * cube and the volume depend on what the table supports, so callers must be ready for null.
 */
#include "Source/Render/Objects/MiscTextureManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/TextureRegistry.h"

MiscTextureManager* MiscTextureManager::m_instance = nullptr;

namespace {

constexpr BooleanCap kCubeMapCap = 33, kCubeMapUnit0Cap = 34, kTexture3DCap = 62;

// Gives 0 when the table cannot be queried, which makes the size tests in initialize skip that
// texture.
int Setting(rndTable* table, SystemSetting setting)
{
    int value = 0;
    if (table->getInteger != nullptr)
        table->getInteger(setting, value);
    return value;
}

}  // namespace

bool MiscTextureManager::startup()
{
    if (m_instance != nullptr)
        return false;
    m_instance = new MiscTextureManager();
    return true;
}

bool MiscTextureManager::shutdown()
{
    if (m_instance == nullptr)
        return false;
    for (Texture*& texture : m_instance->m_textures)
        if (texture != nullptr) {
            texture->release();
            texture = nullptr;
        }
    delete m_instance;
    m_instance = nullptr;
    return true;
}

// Writes size * size RGB texels, row by row, each holding the unit direction from the cube's
// centre through that texel. Faces run +x, -x, +y, -y, +z, -z, with the axis signs of OpenGL's
// cube map layout.
void MiscTextureManager::normalCubeFace(int face, int size, uint8_t* out)
{
    for (int r = 0; r < size; ++r)
        for (int k = 0; k < size; ++k) {
            // Samples at texel centres: with size 32, column 0 gives -0.96875 and column 31 gives
            // 0.96875, so the edges themselves are not reached.
            const float s = 2.0f * (float(k) + 0.5f) / float(size) - 1.0f;
            const float t = 2.0f * (float(r) + 0.5f) / float(size) - 1.0f;
            float d[3] = {0, 0, 0};
            switch (face) {
            case 0: d[0] = 1; d[1] = -t; d[2] = -s; break;
            case 1: d[0] = -1; d[1] = -t; d[2] = s; break;
            case 2: d[0] = s; d[1] = 1; d[2] = t; break;
            case 3: d[0] = s; d[1] = -1; d[2] = -t; break;
            case 4: d[0] = s; d[1] = -t; d[2] = 1; break;
            default: d[0] = -s; d[1] = -t; d[2] = -1; break;
            }
            const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            uint8_t* texel = out + 3 * (size_t(r) * size_t(size) + size_t(k));
            // Packs -1..1 into a byte: -1 becomes 1, 0 becomes 128 and 1 becomes 255, so the
            // result cannot overflow.
            for (int c = 0; c < 3; ++c)
                texel[c] = static_cast<uint8_t>(int(d[c] / length * 127.0f + 128.0f));
        }
}

// Fills size cubed RGB texels, x fastest and z slowest, each storing the middle of its own cell.
// With size 32 the step is 8, so x = 0 stores 4 and x = 31 stores 252. size must be 1 to 256: zero
// would divide by zero, and above 256 the step becomes 0.
void MiscTextureManager::passThroughTexels(int size, uint8_t* out)
{
    const int step = 256 / size;
    for (int z = 0; z < size; ++z)
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                uint8_t* texel = out + 3 * ((size_t(z) * size_t(size) + size_t(y)) * size_t(size) + size_t(x));
                texel[0] = static_cast<uint8_t>(x * step + step / 2);
                texel[1] = static_cast<uint8_t>(y * step + step / 2);
                texel[2] = static_cast<uint8_t>(z * step + step / 2);
            }
}

// Success depends on the white texture alone; a missing cube map or volume does not make it fail.
bool MiscTextureManager::initialize(rndTable* table)
{
    m_gl = table;
    if (table == nullptr)
        return false;
    TextureRegistry* registry = TextureRegistry::instance();
    if (table->canUse != nullptr && table->canUse(kCubeMapCap, false)) {
        const TextureTarget previous = table->getTextureTarget();
        table->setCap(kCubeMapUnit0Cap, true);
        const int size = std::min(Setting(table, maxCubeMapTextureSize), 32);
        if (size > 0) {
            Texture* cube = registry->createBlank(registry->genTextureName(), textureCubeTarget, true, "def");
            std::vector<uint8_t> texels(size_t(size) * size_t(size) * 3);
            for (int face = 0; cube != nullptr && face < 6; ++face) {
                normalCubeFace(face, size, texels.data());
                // Each face is uploaded under its own target, which relies on the six face targets
                // being consecutive and in normalCubeFace's order.
                cube->setTarget(TextureTarget(textureCubePosX + face));
                cube->setTexture(rgb24, 0, size, size, 0, texels.data(), linearFilter, 0, clampToEdgeWrap);
            }
            // The loop leaves the last face as the target; the texture must stand for the whole
            // cube again before it is used.
            if (cube != nullptr)
                cube->setTarget(textureCubeTarget);
            m_textures[normalCubeMapTexture] = cube;
        }
        table->setCap(kCubeMapUnit0Cap, false);
        table->setTextureTarget(previous);
    }
    if (table->canUse != nullptr && table->canUse(kTexture3DCap, false)) {
        const TextureTarget previous = table->getTextureTarget();
        const int size = std::min(Setting(table, max3DTextureSize), 32);
        if (size > 0) {
            Texture* volume = registry->createBlank(registry->genTextureName(), texture3DTarget, true, "def");
            std::vector<uint8_t> texels(size_t(size) * size_t(size) * size_t(size) * 3);
            passThroughTexels(size, texels.data());
            if (volume != nullptr)
                volume->setTexture(rgb24, 0, size, size, size, texels.data(), linearFilter, 0, clampToEdgeWrap);
            m_textures[passThrough3DTexture] = volume;
        }
        // Puts back the target that was current before the volume was made, so the caller's state
        // is kept.
        table->setTextureTarget(previous);
    }
    Texture* white = registry->createBlank(registry->genTextureName(), texture2DTarget, true, "def");
    const uint8_t texel[4] = {255, 255, 255, 255};
    if (white != nullptr)
        white->setTexture(rgba32, 0, 1, 1, 0, texel, nearestFilter, 0, clampToEdgeWrap);
    m_textures[whiteTexture] = white;
    return white != nullptr;
}

// whiteTexture is the highest index accepted. A valid index can still give null when the texture
// could not be created.
Texture* MiscTextureManager::getGeneratedTexture(GeneratedTextures which)
{
    return which <= whiteTexture ? m_textures[which] : nullptr;
}
