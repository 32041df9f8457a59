// How a font file's page image becomes this edition's page texture: a registered 2D texture,
// filled with the page and its mip chain, filtered trilinearly and clamped.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "Source/Render/GL/gfxTexture.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "Source/Render/Objects/Typeface.h"
#include "Source/Render/Objects/TypefacePages.h"

namespace {

// The page and its mip chain down to 1 x 1, each level the 2 x 2 box average of the one above,
// made here rather than by the device: a device without hardware (llvmpipe) would compile a blit
// program for every new format the first time it makes a chain, which slows the start-up.
bool UploadWithChain(Texture& texture, texFormat format, int bytesPerPixel, uint32_t width, uint32_t height,
                     const uint8_t* pixels)
{
    std::vector<std::vector<uint8_t>> levels;
    std::vector<int> widths{static_cast<int>(width)}, heights{static_cast<int>(height)};
    levels.emplace_back(pixels, pixels + size_t(width) * height * size_t(bytesPerPixel));
    uint64_t bytes = levels.back().size();
    while (widths.back() > 1 || heights.back() > 1) {
        const int w = widths.back(), h = heights.back();
        const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        const std::vector<uint8_t>& above = levels.back();
        std::vector<uint8_t> level(size_t(nw) * size_t(nh) * size_t(bytesPerPixel));
        for (int y = 0; y < nh; ++y)
            for (int x = 0; x < nw; ++x)
                for (int c = 0; c < bytesPerPixel; ++c) {
                    const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
                    const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
                    auto at = [&](int px, int py) {
                        return above[(size_t(py) * size_t(w) + size_t(px)) * size_t(bytesPerPixel) + size_t(c)];
                    };
                    level[(size_t(y) * size_t(nw) + size_t(x)) * size_t(bytesPerPixel) + size_t(c)] =
                        static_cast<uint8_t>((at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1) + 2) / 4);
                }
        bytes += level.size();
        levels.push_back(std::move(level));
        widths.push_back(nw);
        heights.push_back(nh);
    }
    if (!texture.setByteSize(static_cast<uint32_t>(std::min<uint64_t>(bytes, 0xFFFFFFFFu))))
        return false;
    std::vector<void*> data;
    for (auto& level : levels)
        data.push_back(level.data());
    texture.setMIPData(format, widths.data(), heights.data(), data.data(), static_cast<int>(data.size()));
    return true;
}

}  // namespace

Texture* TypefaceCreatePage()
{
    TextureRegistry* registry = TextureRegistry::instance();
    return registry->createBlank(registry->genTextureName(), TEX_2D, true, "def");
}

bool TypefaceUploadPage(Texture& texture, const Typeface::PageAttr& attr, const uint8_t* pixels)
{
    const texFormat format = attr.type == 0 ? TF_RGBA8 : TF_Alpha8;
    if (!UploadWithChain(texture, format, attr.type == 0 ? 4 : 1, attr.width, attr.height, pixels))
        return false;
    texture.setFilter(TFILT_Trilinear, TFILT_Linear);
    texture.setWrap(TWRAP_ClampEdge, TWRAP_ClampEdge, TWRAP_ClampEdge);
    return true;
}
