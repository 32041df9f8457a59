// How a font file's page image becomes this edition's page texture: a registered 2D texture,
// level 0 only, unfiltered and clamped. The texture stays bound from its creation to the upload.
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "Source/Render/Objects/Typeface.h"
#include "Source/Render/Objects/TypefacePages.h"

Texture* TypefaceCreatePage()
{
    TextureRegistry* registry = TextureRegistry::instance();
    return registry->createBlank(registry->genTextureName(), texture2DTarget, true, "def");
}

bool TypefaceUploadPage(Texture& texture, const Typeface::PageAttr& attr, const uint8_t* pixels)
{
    texture.setFilter(nearestFilter, nearestFilter);
    texture.setWrap(clampToEdgeWrap, clampToEdgeWrap, clampToEdgeWrap);
    texture.setData(attr.type == 1 ? alpha : rgba32, 0, static_cast<int>(attr.width), static_cast<int>(attr.height), 0,
                    pixels);
    return true;
}
