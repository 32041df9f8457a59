#include "Source/Render/Objects/Texture.h"

#include "Source/Render/GL/rglTable.h"

namespace {

void (*sTextureDestroyObserver)(const Texture*) = nullptr;

}  // namespace

Texture::~Texture()
{
    if (sTextureDestroyObserver != nullptr)
        sTextureDestroyObserver(this);
}

void Texture::setDestroyObserver(void (*observer)(const Texture*)) { sTextureDestroyObserver = observer; }

void Texture::bind() const
{
    if (gl.bindTexture != nullptr)
        gl.bindTexture(m_name);
}

bool Texture::bind(int unit) const
{
    if (unit < 0 || gl.getNumTextureUnits == nullptr || unsigned(unit) >= gl.getNumTextureUnits())
        return false;
    if (gl.getTextureUnit == nullptr || gl.setTextureUnit == nullptr)
        return false;
    const unsigned int previous = gl.getTextureUnit();
    gl.setTextureUnit(unsigned(unit));
    bind();
    gl.setTextureUnit(previous);
    return true;
}
