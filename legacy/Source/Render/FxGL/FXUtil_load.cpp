// The effect resource loaders over the legacy render objects: a texture or an animation bound with
// a type's blending (a binding is made even when the texture is missing: it then draws untextured),
// and an effect mesh read from its model file.
#include "Source/Render/FxGL/FXUtil.h"

#include <memory>

#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/IFF.h"
#include "Source/Render/Objects/MeshLoader.h"
#include "Source/Render/Objects/ParentMesh.h"
#include "Source/Render/Objects/TextureProxy.h"
#include "Source/Render/Objects/TextureRegistry.h"

namespace {

FXShader* MakeShader(Texture* texture, TextureAnim* animation, int blend, bool wrap)
{
    FXShader* shader = new FXShader();
    shader->setTexture(texture);
    shader->setTextureAnim(animation);
    shader->setWrapMode(wrap ? repeatWrap : clampToEdgeWrap);
    shader->setFilterMode(linearFilter);
    const FXBlendFactors factors = FXBlendFor(blend);
    shader->setBlend(factors.source, factors.destination);
    return shader;
}

}  // namespace

bool FXLoadTexture(const std::string& name, int blend, bool wrap, Texture*& texture, FXShader*& shader)
{
    texture = TextureRegistry::find(name, true, true, false, "def");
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
    std::unique_ptr<ByteStream> stream(FilePath::OpenStream(name.c_str(), SM_Read));
    if (!stream)
        return false;
    std::string warnings;
    IFF iff;
    iff.attach(stream.get());
    MeshLoader::addIFFParseHandlers(&iff, &mesh, &warnings);
    const int result = iff.parse();
    if (result != 0 || mesh == nullptr) {
        if (mesh != nullptr)
            mesh->release();
        mesh = nullptr;
        return false;
    }
    if (ParentMesh* parent = dynamic_cast<ParentMesh*>(mesh))
        parent->setIdentityTransform(true);
    return true;
}
