/*
 * Builds a cube texture from six image files and switches the reflection set-up that samples one.
 * createTexture registers a blank texture, points its target at one face after another to upload
 * the pixels, then turns it back to the cube target. Every way out restores the table's texture
 * target, and a failed one also releases the texture if it was made.
 */
#include "Source/Render/Objects/Cubemap.h"

#include <memory>

#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/FilePath.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/ImageFile.h"
#include "Source/Render/Objects/TextureRegistry.h"

Texture* Cubemap::createTexture(rndTable& table, const char** faceFiles)
{
    const TextureTarget previous = table.getTextureTarget();
    TextureRegistry* registry = TextureRegistry::instance();
    Texture* cube = registry->createBlank(registry->genTextureName(), textureCubeTarget, true, "def");
    if (cube == nullptr || faceFiles == nullptr) {
        if (cube != nullptr)
            cube->release();
        table.setTextureTarget(previous);
        return nullptr;
    }
    for (int face = 0; face < 6; ++face) {
        std::unique_ptr<ByteStream> stream(faceFiles[face] != nullptr ? FilePath::OpenStream(faceFiles[face], SM_Read)
                                                                       : nullptr);
        std::unique_ptr<ImageTGA> image(stream != nullptr ? imageReadTarga(*stream) : nullptr);
        // One null, missing or unreadable face fails the whole cube; the faces already uploaded go
        // with it.
        if (image == nullptr) {
            table.setTextureTarget(previous);
            cube->release();
            return nullptr;
        }
        // The face targets are consecutive and follow the order of the files: face 3 is
        // textureCubePosX + 3, the -Y side.
        cube->setTarget(TextureTarget(textureCubePosX + face));
        cube->setTexture(rgba32, 0, image->width, image->height, 0, image->pixels.get(), linearFilter, 0,
                         clampToEdgeWrap);
    }
    cube->setTarget(textureCubeTarget);
    table.setTextureTarget(previous);
    return cube;
}

void Cubemap::eyespaceRenderSetup(rndTable& table, unsigned long unit, Texture*, bool enable)
{
    // The capability number moves with the unit, so unit 2 switches 36.
    table.setCap(unsigned(34 + unit), enable);
    for (unsigned int coordinate = 0; coordinate < 3; ++coordinate) {
        table.setTexgenMode(coordinate, reflectionMapGen);
        table.setCap(25 + coordinate, enable);
    }
}
