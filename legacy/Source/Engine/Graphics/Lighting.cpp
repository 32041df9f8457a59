/*
 * Keeps a single lighting modifier that holds the inverse of the view's rotation, and lists it
 * with geometry and materials between lightBegin and lightEnd. Setting the view transform changes
 * only the stored matrix.
 */
#include "Source/Engine/Graphics/Lighting.h"

#include "Source/Render/Objects/Material.h"
#include "Source/Render/Objects/Modifier.h"
#include "Source/Render/Objects/VertexArray.h"

namespace {

class LightingModifier : public Modifier {
public:
    matrix4 inverseViewRotation = matrix4::ident;
};

LightingModifier& TheModifier()
{
    static LightingModifier modifier;
    return modifier;
}

}  // namespace

void lightSetViewTransform(const matrix4& view)
{
    matrix4 rotation = view;
    rotation.m[12] = rotation.m[13] = rotation.m[14] = 0.0f;
    // Transposing inverts a pure rotation only, so the translation has to be zeroed first.
    rotation.Transpose();
    TheModifier().inverseViewRotation = rotation;
}

const matrix4& lightInverseViewRotation() { return TheModifier().inverseViewRotation; }

bool lightBegin()
{
    Geometry::addModifier(&TheModifier());
    Material::addModifier(&TheModifier());
    return true;
}

bool lightEnd()
{
    Geometry::remModifier(&TheModifier());
    Material::remModifier(&TheModifier());
    return true;
}
