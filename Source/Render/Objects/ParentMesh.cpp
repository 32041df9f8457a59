/*
 * Builds a drawable mesh from the chunks of a mesh file and owns the sub-meshes, surfaces and
 * textures it gathers. handle_qvmd or import registers the chunk handlers, and the parse then
 * calls them with the mesh as their last argument. LMIP chunks fill the texture list, STAT chunks
 * look textures up there by index, and MULT chunks add sub-meshes, so a texture must come before a
 * surface that uses it. convertObject finishes the sub-meshes after the parse. The device makes
 * and destroys the surface instances and textures, while Constructor makes the mesh objects.
 */
#include "Source/Render/Objects/ParentMesh.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "Source/FileIO/IFF.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxNamedData.h"
#include "Source/Render/Objects/BasicMesh.h"
#include "Source/Render/Objects/MeshDevice.h"
#include "Source/Render/Objects/PMXRead.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// Names and values of a STAT chunk are at most this long; an alias prefix and a parameter name
// together at most kStatIdentMax.
constexpr int32_t kStatValueMax = 64;
constexpr size_t kStatIdentMax = 255;

Constructor* gConstructor = nullptr;

}  // namespace

ParentMesh::~ParentMesh() { clear(); }

void ParentMesh::clear()
{
    for (SubMesh* subMesh : subMeshes)
        subMesh->release();
    subMeshes.clear();
    dirty = true;
    // Surfaces go before textures because their parameter lists hold handles of those textures.
    clearSurfaces();
    releaseTextures();
}

void ParentMesh::clearSurfaces()
{
    for (SurfInfo& surface : surfaces) {
        if (surface.instance.isValid())
            MeshDevice().destroySurfaceInstance(&surface.instance);
        GFX_namedDataSetDestroy(surface.values);
        surface.values = nullptr;
    }
    surfaces.clear();
}

void ParentMesh::releaseTextures()
{
    for (Texture* texture : textures) {
        if (texture != nullptr)
            MeshDevice().releaseTexture(texture);
    }
    textures.clear();
    textureNames.clear();
}

// textures and textureNames are parallel: entry i of one belongs to entry i of the other, so both
// must grow and empty together.
void ParentMesh::addTexture(const std::string& name, Texture* texture)
{
    textures.push_back(texture);
    textureNames.push_back(name);
}

Texture* ParentMesh::findTexture(int index) const
{
    return index >= 0 && index < numTextures() ? textures[static_cast<size_t>(index)] : nullptr;
}

int ParentMesh::findTexture(const std::string& name) const
{
    for (size_t i = 0; i < textureNames.size(); ++i) {
        if (textureNames[i] == name)
            return static_cast<int>(i);
    }
    return -1;
}

void ParentMesh::renderSubMesh(const matrix4&, const MeshInstance* instance, uint32_t lod, float time, int index)
{
    if (SubMesh* subMesh = getSubMesh(index))
        subMesh->render(instance, lod, time);
}

SubMesh* ParentMesh::getSubMesh(int index) const
{
    if (index < 0 || index >= numSubMesh())
        return nullptr;
    return subMeshes[static_cast<size_t>(index)];
}

BasicMesh* ParentMesh::getSubMesh(int index, uint32_t lod) const
{
    // A null sub-mesh passes through the cast as null, so a bad index and a sub-mesh that is not a
    // MultiMesh both give null.
    auto* multi = dynamic_cast<MultiMesh*>(getSubMesh(index));
    return multi != nullptr ? multi->level(lod) : nullptr;
}

// Takes over the list, which clearSurfaces destroys later. Returns the surface count after the
// add, not the index, so the first surface gives 1 and sits at index 0.
int ParentMesh::addSurface(dynHandle instance, std::vector<namedData*>* values, uint32_t materialKey,
                           const std::string& surfaceName)
{
    if (values != nullptr && instance.isValid())
        MeshDevice().setSurfaceData(instance, values);
    SurfInfo surface;
    surface.instance = instance;
    surface.values = values;
    surface.materialKey = materialKey;
    surface.surfaceName = surfaceName;
    surfaces.push_back(surface);
    return static_cast<int>(surfaces.size());
}

void ParentMesh::getBoundingSphere(float* radius, vector3* centre) const
{
    // A negative radius marks the sphere as not computed yet. computeBoundingSphere gives at least
    // 1, so its result is kept and serves later calls.
    if (m_boundingRadius < 0.0f)
        computeBoundingSphere(&m_boundingRadius, &m_boundingCentre);
    if (radius != nullptr)
        *radius = m_boundingRadius;
    if (centre != nullptr)
        *centre = m_boundingCentre;
}

// Works in two passes: the centre is the middle of the box around the sub-meshes' spheres, and the
// radius is the farthest reach from there. Spheres of radius 1 at x = 0 and radius 2 at x = 10
// give a box from -1 to 12, centre 5.5 and radius 6.5. The radius never falls below 1; a mesh
// without sub-meshes gets 1 at vector3::zero.
void ParentMesh::computeBoundingSphere(float* radius, vector3* centre) const
{
    if (subMeshes.empty()) {
        *radius = 1.0f;
        *centre = vector3::zero;
        return;
    }
    vector3 min;
    vector3 max;
    for (size_t i = 0; i < subMeshes.size(); ++i) {
        float r = 0.0f;
        vector3 c;
        subMeshes[i]->getBoundingSphere(&r, &c);
        const vector3 low = c - vector3(r, r, r);
        const vector3 high = c + vector3(r, r, r);
        if (i == 0) {
            min = low;
            max = high;
            continue;
        }
        min = vector3(low.x < min.x ? low.x : min.x, low.y < min.y ? low.y : min.y, low.z < min.z ? low.z : min.z);
        max = vector3(high.x > max.x ? high.x : max.x, high.y > max.y ? high.y : max.y,
                      high.z > max.z ? high.z : max.z);
    }
    const vector3 middle = (min + max) * 0.5f;
    float largest = 1.0f;
    for (const SubMesh* subMesh : subMeshes) {
        float r = 0.0f;
        vector3 c;
        subMesh->getBoundingSphere(&r, &c);
        const float reach = (c - middle).length() + r;
        if (reach > largest)
            largest = reach;
    }
    *radius = largest;
    *centre = middle;
}

bool ParentMesh::convertObject()
{
    identityTransform = true;
    for (SubMesh* subMesh : subMeshes)
        subMesh->optimize();
    return true;
}

// Each handler gets errorText as its third argument and this mesh as its fourth. STAT is taken as
// an IFF_CHUNK in both cases; normalSurfaces adds the IFF_NRML form, which handle_qvmd asks for
// and import does not.
void ParentMesh::addReaders(IFF* iff, void* errorText, bool normalSurfaces)
{
    iff->addHandler(IFF_ID("SCAL"), IFF_CHUNK, &ParentMesh::handleSCAL, errorText, this, 0);
    iff->addHandler(IFF_ID("LMIP"), IFF_CHUNK, &ParentMesh::handleLMIP, errorText, this, 0);
    iff->addHandler(IFF_ID("LITE"), IFF_CHUNK, &ParentMesh::handleLITE, errorText, this, 0);
    iff->addHandler(IFF_ID("STAT"), IFF_CHUNK, &ParentMesh::handleSTAT, errorText, this, 0);
    if (normalSurfaces)
        iff->addHandler(IFF_ID("STAT"), IFF_NRML, &ParentMesh::handleSTAT, errorText, this, 0);
    iff->addHandler(IFF_ID("MULT"), IFF_NRML, &ParentMesh::handleMULT, errorText, this, 0);
    iff->addHandler(IFF_ID("GRBG"), IFF_NRML, &ParentMesh::handleGRBG, errorText, this, 0);
}

int ParentMesh::handle_qvmd(IFF* iff, IFFChunk*, void* errorText, void* slotPointer)
{
    auto** slot = static_cast<Mesh**>(slotPointer);
    ParentMesh* mesh = Constructor::getInstance()->createParentMesh();
    // The new mesh enters the slot before the parse, replacing and releasing an earlier one, so a
    // failed parse still leaves its half-filled mesh with the slot's holder instead of leaking it.
    if (*slot != nullptr)
        (*slot)->release();
    *slot = mesh;
    mesh->addReaders(iff, errorText, true);
    mesh->scale = 1.0f;
    const int result = iff->parse();
    // Runs even when the parse failed, unlike import, which stops first on a non-zero result.
    mesh->convertObject();
    return result;
}

int ParentMesh::import(IFF* iff, IFFChunk*)
{
    addReaders(iff, nullptr, false);
    const int result = iff->parse();
    if (result != 0)
        return result;
    convertObject();
    return 0;
}

int ParentMesh::handleLMIP(IFF*, IFFChunk* chunk, void*, void* user)
{
    auto* mesh = static_cast<ParentMesh*>(user);
    std::string name;
    if (!PMX::ReadString(chunk, name, PMX::kNameMax))
        return PMX::Malformed(chunk, "the texture name is cut off or longer than 349 bytes");
    // An unnamed texture adds nothing; its pixels are still taken from the pool.
    Texture* texture = nullptr;
    const bool read = name.empty() ? PMX::SkipLMIP(chunk) : MeshDevice().readTexture(chunk, name, &texture);
    if (!read)
        return PMX::kMalformed;
    // Only textures that were added count towards the indices in STAT: an unnamed one ahead of two
    // named ones leaves those at 0 and 1.
    if (texture != nullptr)
        mesh->addTexture(name, texture);
    return 0;
}

int ParentMesh::handleLITE(IFF* iff, IFFChunk* chunk, void*, void*) { return MeshDevice().readLights(iff, chunk); }

int ParentMesh::handleSTAT(IFF*, IFFChunk* chunk, void*, void* user)
{
    auto* mesh = static_cast<ParentMesh*>(user);
    std::string material;
    std::string surfaceName;
    int32_t count = 0;
    if (!PMX::ReadString(chunk, material, PMX::kNameMax) || !PMX::ReadString(chunk, surfaceName, PMX::kNameMax) ||
        !PMX::ReadI32(chunk, count))
        return PMX::Malformed(chunk, "a surface name is cut off or longer than 349 bytes");
    std::string prefix;
    dynHandle instance = MeshDevice().surfaceInstance(surfaceName, &prefix);
    // The list is the mesh's once added; until then a malformed parameter drops it with the
    // instance.
    auto values = std::make_unique<std::vector<namedData*>>();
    // The unique_ptr alone would free the vector but not the entries it points to, so each early
    // return in the loop has to call this first.
    const auto drop = [&instance, &values]() {
        GFX_namedDataSetDestroy(values.release());
        if (instance.isValid())
            MeshDevice().destroySurfaceInstance(&instance);
    };
    for (int32_t i = 0; i < count; ++i) {
        int32_t type = 0;
        int32_t length = 0;
        uint8_t value[kStatValueMax] = {};
        if (!PMX::ReadI32(chunk, type) || !PMX::ReadI32(chunk, length)) {
            drop();
            return PMX::Malformed(chunk, "a surface parameter is cut off");
        }
        if (length < 0 || length > kStatValueMax || !PMX::ReadBytes(chunk, value, static_cast<uint32_t>(length))) {
            drop();
            return PMX::Malformed(chunk, "a surface parameter's value is cut off or longer than 64 bytes");
        }
        uint32_t identifier = 0;
        if (chunk->version >= 1001) {
            std::string name;
            if (!PMX::ReadString(chunk, name, PMX::kNameMax)) {
                drop();
                return PMX::Malformed(chunk, "a surface parameter's name is cut off or longer than 349 bytes");
            }
            // A leading $ is dropped before the prefix goes on: prefix a_ and name $tint give
            // a_tint.
            if (!name.empty() && name[0] == '$')
                name.erase(0, 1);
            if (prefix.size() + name.size() > kStatIdentMax) {
                drop();
                return PMX::Malformed(chunk, "a surface parameter's name with its alias prefix is longer than 255 bytes");
            }
            identifier = GFX_identGenStr((prefix + name).c_str(), false);
        } else {
            // Before version 1001 parameters carry no name and go by position. textureParameter is
            // asked first; on 0 the position itself is the name, so prefix a_ and i = 2 give a_2.
            identifier = MeshDevice().textureParameter(instance, static_cast<int>(i));
            if (identifier == 0)
                identifier = GFX_identGenStr((prefix + std::to_string(i)).c_str(), false);
        }
        // Other types are dropped only here, after their bytes were read, so the next parameter
        // starts at the right place.
        if (type != 4 && type != 5)
            continue;
        auto* entry = new namedData;
        entry->identifier = identifier;
        entry->index = 0;
        entry->revision = 1;
        if (type == 4) {
            // A shorter value leaves the remaining floats zero.
            entry->type = DT_Float;
            entry->size = 16;
            auto* floats = new char[16]();
            // Longer values are cut to four floats: of 64 bytes the first 16 are kept.
            std::memcpy(floats, value, static_cast<size_t>(length < 16 ? length : 16));
            entry->data = floats;
        } else {
            int32_t index = -1;
            if (length >= 4)
                index = static_cast<int32_t>(PMX::LoadU32(value));
            // A short value, a negative index or an index past the textures read so far still
            // yields an entry, holding kInvalidHandle.
            Texture* texture = index >= 0 ? mesh->findTexture(index) : nullptr;
            const dynHandle handle = texture != nullptr ? MeshDevice().textureHandle(texture) : kInvalidHandle;
            entry->type = DT_Texture;
            entry->size = static_cast<int32_t>(sizeof(dynHandle));
            auto* bytes = new char[sizeof(dynHandle)];
            std::memcpy(bytes, &handle, sizeof(dynHandle));
            entry->data = bytes;
        }
        values->push_back(entry);
    }
    // An empty set stays null, and addSurface then hands no values to the device. Otherwise
    // release() passes the list on to the mesh.
    std::vector<namedData*>* list = nullptr;
    if (!values->empty()) {
        GFX_namedDataSetSort(values.get());
        list = values.release();
    }
    // MeshInstance looks materials up with case folded and parameters with case kept, so the true
    // here and the false above must stay as they are.
    mesh->addSurface(instance, list, GFX_identGenStr(material.c_str(), true), surfaceName);
    return 0;
}

int ParentMesh::handleMULT(IFF* iff, IFFChunk* chunk, void*, void* user)
{
    MultiMesh* subMesh = Constructor::getInstance()->createMultiMesh();
    const int result = subMesh->load(iff, chunk, nullptr, nullptr);
    // Added even when the load failed, so that clear releases the sub-mesh; the result still goes
    // back to the parser.
    static_cast<ParentMesh*>(user)->addSubMesh(subMesh);
    return result;
}

int ParentMesh::handleGRBG(IFF*, IFFChunk*, void*, void*)
{
    dbFatalfAux("obsolete multimesh");
    return PMX::kMalformed;
}

// Constructor ---------------------------------------------------------------------------------

Constructor* Constructor::getInstance()
{
    if (gConstructor == nullptr)
        gConstructor = new Constructor;
    return gConstructor;
}

ParentMesh* Constructor::createParentMesh() const { return new ParentMesh; }
MultiMesh* Constructor::createMultiMesh() const { return new MultiMesh; }
BasicMesh* Constructor::createBasicMesh() const { return new BasicMesh; }
SimpleMesh* Constructor::createSimpleMesh() const { return new SimpleMesh; }

// May run before any getInstance or twice, since deleting null does nothing; the next getInstance
// makes a fresh object.
void Constructor_releaseInstance()
{
    delete gConstructor;
    gConstructor = nullptr;
}
