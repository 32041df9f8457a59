#include "Source/Render/Objects/Cubemap.h"

#include <memory>
#include <string>

#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/FilePath.h"
#include "Source/Render/GL/gfxTexture.h"
#include "Source/Render/Objects/Image.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureRegistry.h"

namespace {

// The face's image, or null when its file is missing or not a DDS image whose every level the
// engine keeps (a level left without pixels would upload nothing meaningful), or when it is not
// square: the device refuses such a cube face, which would leave a texture that draws nothing
// reported as made.
std::unique_ptr<ImageDDS> ReadFace(TextureRegistry& registry, const char* name)
{
    char path[kPathMax + 1];
    if (name == nullptr || !registry.getFileToLoad(name, path))
        return nullptr;
    std::unique_ptr<ByteStream> stream(FilePath::OpenStream(path, SM_Read));
    if (stream == nullptr)
        return nullptr;
    std::unique_ptr<ImageDDS> image(imageReadDDS(*stream));
    if (image == nullptr || image->levels.empty() || image->width != image->height)
        return nullptr;
    for (const auto& level : image->levels) {
        if (level == nullptr)
            return nullptr;
    }
    return image;
}

}  // namespace

std::vector<std::pair<int, int>> Cubemap::levelSizes(texFormat format, int w, int h, int count)
{
    const int smallest = format == TF_DXT1 || format == TF_DXT3 || format == TF_DXT5 ? 4 : 1;
    std::vector<std::pair<int, int>> sizes;
    for (int level = 0; level < count; ++level) {
        sizes.emplace_back(w, h);
        w = w > smallest ? w >> 1 : smallest;
        h = h > smallest ? h >> 1 : smallest;
    }
    return sizes;
}

Texture* Cubemap::createTexture(const char** names)
{
    TextureRegistry* registry = TextureRegistry::instance();
    if (names == nullptr || registry == nullptr)
        return nullptr;
    const std::string name = registry->genTextureName();
    Texture* texture = registry->createBlank(name.c_str(), TEX_Cube, true, "def");
    if (texture == nullptr)
        return nullptr;
    GFX_texHandleBind(texture->getHandle(), 0);
    texture->setMaxLevel(0);
    texture->setFilter(TFILT_Linear, TFILT_Linear);
    texture->setWrap(TWRAP_ClampEdge, TWRAP_ClampEdge, TWRAP_ClampEdge);
    for (int face = 0; face < 6; ++face) {
        const std::unique_ptr<ImageDDS> image = ReadFace(*registry, names[face]);
        if (image == nullptr) {
            // The faces uploaded so far go with it.
            texture->release();
            return nullptr;
        }
        const int count = static_cast<int>(image->levels.size());
        const auto sizes = levelSizes(image->format, image->width, image->height, count);
        for (int level = 0; level < count; ++level) {
            const auto& [w, h] = sizes[static_cast<size_t>(level)];
            texture->setCubeData(image->format, w, h, face, image->levels[static_cast<size_t>(level)].get(),
                                 -(level + 1));
        }
        texture->setMaxLevel(static_cast<unsigned>(count - 1));
    }
    return texture;
}
