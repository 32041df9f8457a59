/*
 * Loads the textures, animations and meshes that effects draw with, and measures distance to a
 * line segment. Both texture loaders end in MakeShader, which ties the resource to a blend mode
 * and a wrap mode. A mesh list is built by running a Lua file and passing each name it gives to
 * the single mesh loader. The caller owns the shader or list it receives, and a list releases its
 * meshes when it is deleted.
 */
#include "Source/Render/FxGL/FXUtil.h"

#include <algorithm>
#include <memory>

#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/IFF.h"
#include "Source/Render/Objects/MeshLoader.h"
#include "Source/Render/Objects/ParentMesh.h"
#include "Source/Render/Objects/TextureProxy.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

FXShader* MakeShader(Texture* texture, TextureAnim* animation, int blend, bool wrap)
{
    FXShader* shader = new FXShader();
    shader->setTexture(texture);
    shader->setTextureAnim(animation);
    shader->setWrapMode(wrap ? FXShaderValues::kWrapRepeat : FXShaderValues::kWrapClampToEdge);
    shader->setFilterMode(FXShaderValues::kFilterLinear);
    const FXBlendFactors factors = FXBlendFor(blend);
    shader->setBlend(factors.source, factors.destination);
    return shader;
}

}  // namespace

bool FXLoadTexture(const std::string& name, int blend, bool wrap, Texture*& texture, FXShader*& shader)
{
    texture = TextureRegistry::find(name, true, true, false, "def");
    shader = MakeShader(texture, nullptr, blend, wrap);
    // False still leaves a new shader in the output, which the caller has to delete.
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
    std::string errorText;
    IFF iff;
    iff.attach(stream.get());
    MeshLoader::addIFFParseHandlers(&iff, &mesh, &errorText);
    const int result = iff.parse();
    // The handlers were given the addresses of the local error text and the caller's mesh pointer,
    // so they are cleared before this function can return.
    MeshLoader::clearIFFParseHandlers();
    if (result != 0 || mesh == nullptr) {
        // A parse can fail after it has already produced a mesh; that one is released so that the
        // caller sees only null.
        if (mesh != nullptr)
            mesh->release();
        mesh = nullptr;
        return false;
    }
    if (ParentMesh* parent = dynamic_cast<ParentMesh*>(mesh))
        parent->setIdentityTransform(true);
    return true;
}

bool FXLoadGeometryList(const std::string& name, FXMeshList*& list)
{
    list = FXMeshList::loadMeshes(name.c_str());
    return list != nullptr;
}

FXMeshList::~FXMeshList()
{
    for (Mesh* mesh : m_meshes)
        if (mesh != nullptr)
            mesh->release();
}

FXMeshList* FXMeshList::loadMeshes(const char* file)
{
    if (file == nullptr || !FilePath::FileExists(file))
        return nullptr;
    LuaConfig config(file);
    if (!config.LoadFile(file))
        return nullptr;
    std::vector<std::string> names;
    // A file without a mesh table gives an empty list, not null.
    if (config.GetType("mesh") == LuaConfig::LT_Table)
        config.GetStringArray("mesh", names);
    FXMeshList* list = new FXMeshList();
    for (const std::string& name : names) {
        Mesh* mesh = nullptr;
        // Files that fail are skipped and later meshes move up: if the second of three fails, the
        // third is found at index 1.
        if (FXLoadGeometry(name, mesh))
            list->add(mesh);
    }
    return list;
}

float FXMeshList::getMaxRadius() const
{
    float largest = 0.0f;
    for (const Mesh* mesh : m_meshes) {
        float radius = 0.0f;
        mesh->getBoundingSphere(&radius, nullptr);
        largest = std::max(largest, radius);
    }
    return largest;
}

float DistanceToLineSegmentSqr(const vector3& p, const vector3& a, const vector3& b)
{
    const vector3 ab = b - a;
    const vector3 ap = p - a;
    // t is the projection scaled by the squared length, which saves a division until it is needed.
    // For a (0,0,0), b (4,0,0) and p (1,3,0), t is 4 of 16, the foot is (1,0,0) and the result 9.
    // A segment of no length has t 0 and returns before the division.
    const float t = dot(ap, ab);
    if (t <= 0.0f)
        return dot(ap, ap);
    const float lengthSqr = dot(ab, ab);
    if (t >= lengthSqr) {
        const vector3 bp = p - b;
        return dot(bp, bp);
    }
    const vector3 d = p - (a + ab * (t / lengthSqr));
    return dot(d, d);
}
