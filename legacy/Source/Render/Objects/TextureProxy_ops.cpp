// The legacy edition's forms of the proxy's operations that take a texture or an animation and
// that load one by name. The fixed-function renderer sets wrapping on the bound texture, so every
// texture is bound before its wraps are set; and a name that does not load leaves the proxy
// showing what it showed (there is no fallback texture).
#include <string>

#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureProxy.h"
#include "Source/Render/Objects/TextureRegistry.h"

namespace {

void BindClamped(Texture* texture)
{
    texture->bind();
    texture->setWrap(clampToEdgeWrap, clampToEdgeWrap, clampToEdgeWrap);
}

}  // namespace

void TextureProxy::SetTexture(Texture* texture)
{
    if (texture == m_texture)
        return;
    if (texture != nullptr)
        texture->reference();
    clear();
    m_texture = texture;
    if (texture != nullptr)
        BindClamped(texture);
}

void TextureProxy::SetTextureAnim(TextureAnim* anim)
{
    if (anim == m_anim.get())
        return;
    clear();
    m_anim.reset(anim);
    if (anim == nullptr)
        return;
    for (unsigned long i = 0; i < anim->getNumTextures(); ++i)
        if (Texture* frame = anim->getTexture(i))
            BindClamped(frame);
}

bool TextureProxy::Load(const char* name, const char* space)
{
    if (name == nullptr)
        return false;
    // Compared in one case, so ".anim" and ".ANIM" are one extension.
    const std::string ext = TextureRegistry::extensionOf(name);
    if (ext == ".anim") {
        TextureAnim* anim = TextureAnim::loadAnimation(name);
        if (anim == nullptr)
            return false;
        SetTextureAnim(anim);
        return true;
    }
    Texture* texture = ext == ".mres" ? LoadMultiResTexture(name, m_scale, space)
                                      : TextureRegistry::instance()->find(name, false, true, false, space);
    if (texture == nullptr)
        return false;
    SetTexture(texture);
    return true;
}
