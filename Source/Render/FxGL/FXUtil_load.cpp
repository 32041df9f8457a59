// The effect resource loaders: a texture or an animation bound with a type's blending, and an
// effect mesh.
#include "Source/Render/FxGL/FXUtil.h"

#include <memory>

#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/IFF.h"
#include "Source/Render/Objects/MeshLoader.h"
#include "Source/Render/Objects/ParentMesh.h"
#include "Source/Render/Objects/TextureProxy.h"
#include "Source/Render/Objects/TextureRegistry.h"

namespace {

// Each loader passes either a texture or an animation and null for the other; the null is set on
// the shader as well.
FXShader* MakeShader(Texture* texture, TextureAnim* animation, int blend, bool wrap)
{
    FXShader* shader = new FXShader();
    shader->setTexture(texture);
    shader->setTextureAnim(animation);
    shader->setWrapMode(wrap ? TWRAP_Repeat : TWRAP_ClampEdge);
    shader->setFilterMode(TFILT_Linear);
    const FXBlendFactors factors = FXBlendFor(blend);
    shader->setBlend(factors.source, factors.destination);
    return shader;
}

}  // namespace

bool FXLoadTexture(const std::string& name, int blend, bool wrap, Texture*& texture, FXShader*& shader)
{
    texture = TextureRegistry::find(name, true, true, false, "def");
    // Made even when the lookup found nothing, so the result reports on the texture and not on the
    // shader, which is the caller's to delete in both cases.
    shader = MakeShader(texture, nullptr, blend, wrap);
    return texture != nullptr;
}

bool FXLoadTextureAnim(const std::string& name, int blend, bool wrap, TextureAnim*& animation, FXShader*& shader)
{
    animation = TextureAnim::loadAnimation(name.c_str());
    shader = MakeShader(nullptr, animation, blend, wrap);
    return animation != nullptr;
}

bool FXLoadGeometry(const std::string& name, Mesh*& mesh)
{
    mesh = nullptr;
    // The stream is only lent to the parser and is closed by its owner here on every return path.
    std::unique_ptr<ByteStream> stream(FilePath::OpenStream(name.c_str(), SM_Read));
    if (!stream)
        return false;
    std::string errorText;
    IFF iff;
    iff.attach(stream.get());
    MeshLoader::addIFFParseHandlers(&iff, &mesh, &errorText);
    const int result = iff.parse();
    // Done before the result is looked at, so that a failed parse also leaves no handler pointing
    // at this call's locals.
    MeshLoader::clearIFFParseHandlers();
    if (result != 0 || mesh == nullptr) {
        if (mesh != nullptr)
            mesh->release();
        // The pointer is the caller's own variable, so it must not keep the released mesh.
        mesh = nullptr;
        return false;
    }
    // Other kinds of mesh fail the cast and are returned as they were loaded.
    if (ParentMesh* parent = dynamic_cast<ParentMesh*>(mesh))
        parent->setIdentityTransform(true);
    return true;
}
