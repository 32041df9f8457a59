#include "Source/Engine/Graphics/TeamColour_trail.h"

#include <cstdint>

#include "Source/Render/Objects/Texture.h"

const Texture* trailColourTexture(const TeamColour*)
{
    static Texture* white = [] {
        auto* texture = new Texture(0, texture2DTarget);
        const uint32_t texels[4] = {0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu};
        texture->setTexture(rgba32, 0, 2, 2, 1, texels, linearFilter, 1, repeatWrap);
        return texture;
    }();
    return white;
}
