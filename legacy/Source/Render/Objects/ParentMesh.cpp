/*
 * Reads legacy model forms into a ParentMesh, then measures, draws and frees the result.
 * handle_qvmd makes the mesh, registers chunk readers that carry its pointer and runs the parser;
 * the readers append textures, shader instances, sub-meshes and greebles in file order. Only after
 * the parse are textures resolved and the shader lists handed to the sub-meshes and greebles, so
 * that step does not depend on the order of the chunks. The mesh owns what it lists: sub-meshes
 * and greebles go by release(), shaders and textures through MeshDevice.
 */
#include "Source/Render/Objects/ParentMesh.h"

#include <cctype>
#include <cstring>
#include <set>

#include "Source/FileIO/IFF.h"
#include "Source/Mathlib/vector4.h"
#include "Source/Render/Objects/MeshDevice.h"
#include "Source/Render/Objects/MeshLoader.h"
#include "Source/Render/Objects/PMXRead.h"
#include "Source/Render/Objects/VaryMesh.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// Shader and parameter names are at most 349 characters, values at most 64 bytes.
constexpr uint32_t kShaderNameMax = 349;
constexpr int32_t kShaderValueMax = 64;

// Made by the first getInstance and set back to null by Constructor_releaseInstance, so a later
// getInstance makes a new one. The null check takes no lock.
Constructor* gConstructor = nullptr;

// When handleSTAT meets the shader name, the additive-light name goes to shader list 1 and the
// light name to list 2.
struct ShaderAlternatives {
    const char* shader;
    const char* additiveLight;
    const char* light;
};
// Matched by exact, case-sensitive name. A light shader may serve several rows, as shipLight does
// for ship and megalith, and innateSS is its own additive-light shader.
constexpr ShaderAlternatives kAlternatives[] = {
    {"default", "defaultAdditiveLight", "defaultLight"},
    {"matte", "matteAdditiveLight", "matteLight"},
    {"matteAlpha", "matteAlphaAdditiveLight", "matteAlphaLight"},
    {"ship", "shipAdditiveLight", "shipLight"},
    {"badge", "badgeAdditiveLight", "badgeLight"},
    {"megalith", "megalithAdditiveLight", "shipLight"},
    {"thruster", "thrusterAdditiveLight", "thrusterLight"},
    {"alphateamglow", "alphateamglowAdditiveLight", "shadowLight"},
    {"innateSS", "innateSS", "innateSSLight"},
};

std::string Lower(std::string text)
{
    // tolower is undefined for negative values other than EOF, and a plain char holding a byte
    // above 127 may be negative, hence the unsigned cast.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Prefers the stream's name, then the parser's own name, and gives an empty string when there is
// no parser either.
const char* FileOf(IFF* iff, IFFChunk* chunk)
{
    const char* name = PMX::StreamName(chunk);
    return name != nullptr && name[0] != '\0' ? name : (iff != nullptr ? iff->getName() : "");
}

// A string of the chunk of at most `limit` bytes; false (nothing more read) for a longer or cut one.
bool ReadBounded(IFFChunk* chunk, std::string& out, uint32_t limit)
{
    int32_t length = 0;
    // The sign is tested before the casts, since -1 would turn into 4294967295. The limit and the
    // remaining bytes are tested before the resize, so a corrupt length cannot ask for a huge
    // allocation.
    if (!PMX::ReadI32(chunk, length) || length < 0 || uint32_t(length) > limit ||
        uint32_t(length) > PMX::BytesLeft(chunk))
        return false;
    out.resize(uint32_t(length));
    return length == 0 || PMX::ReadBytes(chunk, out.data(), uint32_t(length));
}

int ReadGreebleBMSH(IFF* iff, IFFChunk* chunk, void* mesh, void*)
{
    // The chunk opens with a word that is not used but has to be consumed, as load continues from
    // the position behind it.
    int32_t unused = 0;
    if (!PMX::ReadI32(chunk, unused))
        return PMX::Malformed(chunk, "the greeble's mesh is cut off");
    return static_cast<BasicMesh*>(mesh)->load(iff, chunk, nullptr, nullptr);
}

// A level's BMSH outside a multi-mesh or greeble: its readers register on the model's level, so
// once their mesh is done (or refused and deleted) a stray one is passed over.
int SkipStrayBMSH(IFF*, IFFChunk*, void*, void*) { return 0; }

void ForgetLevelReader(IFF* iff) { iff->addHandler(IFF_ID("BMSH"), IFF_NRML, SkipStrayBMSH, nullptr, nullptr, 0); }

}  // namespace

Constructor* Constructor::getInstance()
{
    if (gConstructor == nullptr)
        gConstructor = new Constructor;
    return gConstructor;
}

void Constructor_releaseInstance()
{
    delete gConstructor;
    gConstructor = nullptr;
}

ParentMesh* Constructor::createParentMesh()
{
    // Called only so that the singleton exists; its result is not used, and the new mesh belongs
    // to the caller.
    getInstance();
    return new ParentMesh;
}

MultiMesh* Constructor::createMultiMesh()
{
    getInstance();
    return MultiMesh::create();
}

BasicMesh* Constructor::createBasicMesh()
{
    getInstance();
    return BasicMesh::create();
}

SimpleMesh* Constructor::createSimpleMesh()
{
    getInstance();
    return new SimpleMesh;
}

ParentMesh::~ParentMesh()
{
    // clear() leaves the greebles alone, so they are released separately here.
    clear();
    for (SubMesh* greeble : greebles)
        greeble->release();
    greebles.clear();
}

void ParentMesh::deleteShaders()
{
    // The lists are emptied in place: finishSubMeshes gives out the addresses of these three
    // members, and those stay the same.
    for (ShaderList& list : shaders) {
        for (CompoundStateBlockInstance* shader : list)
            if (shader != nullptr)
                MeshDevice().deleteShader(shader);
        list.clear();
    }
}

void ParentMesh::releaseTextures()
{
    for (Texture* texture : textures)
        if (texture != nullptr)
            MeshDevice().releaseTexture(texture);
    // Both vectors are cleared together, because a texture and its name share an index.
    textures.clear();
    textureNames.clear();
}

void ParentMesh::clear()
{
    for (SubMesh* subMesh : subMeshes)
        subMesh->release();
    subMeshes.clear();
    dirty = true;
    // Deleted and released here as by the destructor: dropping them would leak every instance and
    // keep every texture referenced.
    deleteShaders();
    releaseTextures();
}

SubMesh* ParentMesh::getSubMesh(int index) const
{
    return index >= 0 && index < numSubMesh() ? subMeshes[uint32_t(index)] : nullptr;
}

BasicMesh* ParentMesh::getSubMesh(int index, uint32_t lod) const
{
    // A bad index gives null, on which dynamic_cast yields null again, and a progressive mesh is
    // no MultiMesh, so both cases end in a null result.
    auto* multi = dynamic_cast<MultiMesh*>(getSubMesh(index));
    return multi != nullptr ? multi->level(lod) : nullptr;
}

const std::string& ParentMesh::textureName(int index) const
{
    // Static because a reference to it is returned and must outlive the call.
    static const std::string kNone;
    return index >= 0 && index < int(textureNames.size()) ? textureNames[uint32_t(index)] : kNone;
}

SubMesh* ParentMesh::getGreeble(int index) const
{
    return index >= 0 && index < numGreebles() ? greebles[uint32_t(index)] : nullptr;
}

int ParentMesh::addShader(StateBlock_Type type, CompoundStateBlockInstance* shader)
{
    shaders[type].push_back(shader);
    return static_cast<int>(shaders[type].size());
}

void ParentMesh::addTexture(const std::string& name, Texture* texture)
{
    // A null texture takes a slot too, so the names stay in step and later textures keep their
    // places.
    textures.push_back(texture);
    textureNames.push_back(name);
}

Texture* ParentMesh::findTexture(int index) const
{
    return index >= 0 && index < numTextures() ? textures[uint32_t(index)] : nullptr;
}

int ParentMesh::findTexture(const std::string& name) const
{
    // Exact match; with a duplicate name the lowest index wins, so a name stored at 1 and 4 gives
    // 1.
    for (size_t i = 0; i < textureNames.size(); ++i)
        if (textureNames[i] == name)
            return static_cast<int>(i);
    return -1;
}

void ParentMesh::getBoundingSphere(float* radius, vector3* centre) const
{
    // A negative radius marks the cached sphere as not worked out. The fields are mutable, so this
    // const method can fill them on first use. Greebles do not count towards the sphere.
    if (m_boundingRadius < 0.0f) {
        // The sphere about the centre of the sub-meshes' spheres' box that holds them all; radius
        // 1 about the origin without sub-meshes.
        m_boundingRadius = 1.0f;
        m_boundingCentre = vector3(0.0f, 0.0f, 0.0f);
        if (!subMeshes.empty()) {
            vector3 low;
            vector3 high;
            for (size_t i = 0; i < subMeshes.size(); ++i) {
                float r = 0.0f;
                vector3 c;
                subMeshes[i]->getBoundingSphere(&r, &c);
                const vector3 a = c - vector3(r, r, r);
                const vector3 b = c + vector3(r, r, r);
                // The first sphere seeds the box; starting from low and high as constructed could
                // pull an unrelated point into it.
                if (i == 0) {
                    low = a;
                    high = b;
                    continue;
                }
                low = vector3(a.x < low.x ? a.x : low.x, a.y < low.y ? a.y : low.y, a.z < low.z ? a.z : low.z);
                high = vector3(b.x > high.x ? b.x : high.x, b.y > high.y ? b.y : high.y, b.z > high.z ? b.z : high.z);
            }
            // Two spheres of radius 2 at x = -3 and x = 5 give a box from -5 to 7, so the centre
            // is at 1 and each reaches 4 + 2 = 6, the final radius. The radius began at 1, so a
            // lone sphere of 0.25 still gives 1.
            m_boundingCentre = (low + high) * 0.5f;
            // A second pass is needed because the centre depends on the whole box.
            for (const SubMesh* subMesh : subMeshes) {
                float r = 0.0f;
                vector3 c;
                subMesh->getBoundingSphere(&r, &c);
                const float reach = (c - m_boundingCentre).length() + r;
                if (reach > m_boundingRadius)
                    m_boundingRadius = reach;
            }
        }
    }
    if (radius != nullptr)
        *radius = m_boundingRadius;
    if (centre != nullptr)
        *centre = m_boundingCentre;
}

void ParentMesh::renderSubMesh(const matrix4&, const MeshInstance* instance, uint32_t lod, float alpha,
                               const vector4& colour, int index)
{
    // An index out of range draws nothing.
    if (SubMesh* subMesh = getSubMesh(index))
        subMesh->render(instance, Mesh::getLocking(), lod, alpha, colour);
}

void ParentMesh::renderGreebleMesh(const matrix4&, const MeshInstance* instance, uint32_t lod, float alpha,
                                   const vector4& colour, int index)
{
    // The switch is shared by all parent meshes, so it hides the greebles of every model at once.
    if (!areGreeblesVisible())
        return;
    if (SubMesh* greeble = getGreeble(index))
        greeble->render(instance, Mesh::getLocking(), lod, alpha, colour);
}

void ParentMesh::render(const matrix4&, const MeshInstance*, uint32_t, float, const vector4&, int)
{
    dbFatalfAux("This render path has become obsolete.  Use renderSubMesh() or fix up the code for render()");
}

void ParentMesh::convertShaders()
{
    // Needs the textures to be listed already. Nothing here fixes the order of STAT and LMIP
    // chunks, which is why this runs after the parse and not in handleSTAT.
    for (ShaderList& list : shaders)
        for (CompoundStateBlockInstance* shader : list)
            if (shader != nullptr)
                MeshDevice().resolveTextures(shader, *this);
}

void ParentMesh::finishSubMeshes(bool lists)
{
    // Display lists are the fallback for devices without vertex buffer objects.
    const bool displayLists = !MeshDevice().canUseVBO();
    for (std::vector<SubMesh*>* meshes : {&subMeshes, &greebles})
        for (SubMesh* mesh : *meshes) {
            // k runs over the base, additive-light and light lists. They are set before optimize,
            // and display lists are compiled last because a compiled list does not follow later
            // changes to the geometry.
            for (int k = 0; k < 3; ++k)
                mesh->setShaderList(StateBlock_Type(k), &shaders[k]);
            mesh->optimize();
            if (lists && displayLists)
                mesh->createDisplayLists();
        }
}

bool ParentMesh::convertObject()
{
    identityTransform = true;
    convertShaders();
    finishSubMeshes(true);
    // Drops the cached sphere, so that the next getBoundingSphere works it out from the sub-meshes
    // present by then.
    m_boundingRadius = -1.0f;
    return true;
}

// Unlike handle_qvmd this fills an existing mesh, registers the smaller set of readers and makes
// no display lists. On a non-zero parse result it returns before shaders are resolved or lists
// handed out.
int ParentMesh::import(IFF* iff, IFFChunk* chunk)
{
    fileName = FileOf(iff, chunk);
    addReaders(iff, nullptr, false);
    const int result = iff->parse();
    if (result != 0)
        return result;
    identityTransform = true;
    convertShaders();
    finishSubMeshes(false);
    return 0;
}

void ParentMesh::addIFFParseHandlers(IFF* iff, Mesh** mesh, std::string* warnings)
{
    iff->addHandler(IFF_ID("QVMD"), IFF_FORM, &ParentMesh::handle_qvmd, warnings, mesh, 0);
}

// The readers hold this mesh as a raw pointer, so it must stay alive while the parser can call
// them. With `all` false, STAT is registered only as a plain chunk, which handleSTAT treats as
// version 0, and old greeble chunks get no reader.
void ParentMesh::addReaders(IFF* iff, void* warnings, bool all)
{
    iff->addHandler(IFF_ID("SCAL"), IFF_CHUNK, &ParentMesh::handleSCAL, warnings, this, 0);
    iff->addHandler(IFF_ID("LMIP"), IFF_CHUNK, &ParentMesh::handleLMIP, warnings, this, 0);
    iff->addHandler(IFF_ID("LITE"), IFF_CHUNK, &ParentMesh::handleLITE, warnings, this, 0);
    iff->addHandler(IFF_ID("SHAD"), IFF_CHUNK, &ParentMesh::handleSHAD, warnings, this, 0);
    iff->addHandler(IFF_ID("STAT"), IFF_CHUNK, &ParentMesh::handleSTAT, warnings, this, 0);
    if (all)
        iff->addHandler(IFF_ID("STAT"), IFF_NRML, &ParentMesh::handleSTAT, warnings, this, 0);
    iff->addHandler(IFF_ID("VMOD"), IFF_CHUNK, &ParentMesh::handleVMOD, warnings, this, 0);
    iff->addHandler(IFF_ID("VARY"), IFF_CHUNK, &ParentMesh::handleVARY, warnings, this, 0);
    iff->addHandler(IFF_ID("MULT"), IFF_NRML, &ParentMesh::handleMULT, warnings, this, 0);
    iff->addHandler(IFF_ID("GRBG"), IFF_NRML, &ParentMesh::handleGRBG, warnings, this, 0);
    if (all) {
        iff->addHandler(IFF_ID("GRBD"), IFF_CHUNK, &ParentMesh::handleOldGreebles, warnings, this, 0);
        iff->addHandler(IFF_ID("GRBS"), IFF_CHUNK, &ParentMesh::handleOldGreebles, warnings, this, 0);
        iff->addHandler(IFF_ID("GRBS"), IFF_NRML, &ParentMesh::handleOldGreebles, warnings, this, 0);
    }
}

int ParentMesh::handle_qvmd(IFF* iff, IFFChunk* chunk, void* warnings, void* slotPointer)
{
    auto** slot = static_cast<Mesh**>(slotPointer);
    ParentMesh* mesh = Constructor::createParentMesh();
    // A second QVMD form replaces the first mesh. The slot is filled before the parse, so it holds
    // the new mesh even when the parse fails; on entry it must be null or point to a live mesh.
    if (*slot != nullptr)
        (*slot)->release();
    *slot = mesh;
    mesh->fileName = FileOf(iff, chunk);
    mesh->addReaders(iff, warnings, true);
    mesh->scale = 1.0f;
    const int result = iff->parse();
    if (result != 0)
        dbFatalfAux("The model %s ends early or holds a malformed chunk: the mesh keeps what came before it.",
                    mesh->fileName.c_str());
    // Runs after a failed parse too, so that the part that was read gets its textures and shader
    // lists.
    mesh->convertObject();
    return result;
}

int ParentMesh::handleLMIP(IFF*, IFFChunk* chunk, void*, void* user)
{
    // With this flag set no texture is added from the file and the texture callback is not called.
    if (gQuickLoad_SkipIffHandleLMIP)
        return 0;
    auto* mesh = static_cast<ParentMesh*>(user);
    std::string name;
    if (!ReadBounded(chunk, name, kShaderNameMax))
        return PMX::Malformed(chunk, "the texture name is cut off or longer than 349 bytes");
    Texture* texture = MeshDevice().readTexture(chunk, name);
    mesh->addTexture(name, texture);
    MeshLoader::callTextureCallback(name, texture);
    return 0;
}

int ParentMesh::handleLITE(IFF* iff, IFFChunk* chunk, void*, void*) { return MeshDevice().readLights(iff, chunk); }

int ParentMesh::handleSHAD(IFF*, IFFChunk* chunk, void*, void*)
{
    dbFatalfAux("SHAD in %s: reading shadow chunks was disabled as obsolete code; the chunk is skipped.",
                PMX::StreamName(chunk));
    return 0;
}

int ParentMesh::handleVMOD(IFF*, IFFChunk*, void*, void*)
{
    dbFatalfAux("VMOD - antiquated model format");
    return 0;
}

int ParentMesh::handleOldGreebles(IFF*, IFFChunk*, void* warnings, void*)
{
    // Appended once per old chunk, so a model with three of them carries the line three times.
    if (warnings != nullptr)
        *static_cast<std::string*>(warnings) += "\n  Warning: this PMX contains old greeble data and needs to be re-exported";
    return 0;
}

int ParentMesh::handleSTAT(IFF* iff, IFFChunk* chunk, void*, void* user)
{
    auto* mesh = static_cast<ParentMesh*>(user);
    // Only the IFF_NRML form carries a version here; a plain chunk counts as 0 and so has its
    // parameters set by position.
    const uint32_t version = chunk->type == IFF_NRML ? chunk->version : 0;
    const char* file = FileOf(iff, chunk);
    std::string unused;
    std::string shaderName;
    // A refused shader keeps a null entry, so that the materials after it keep their indices.
    const auto refuse = [mesh, file](CompoundStateBlockInstance* made, const char* what) {
        // A refused instance is in no list yet, so nothing else would delete it. The 0 returned
        // below lets the rest of the model be read.
        if (made != nullptr)
            MeshDevice().deleteShader(made);
        mesh->addShader(SBT_Base, nullptr);
        dbFatalfAux("The shader script of %s is refused: %s.", file, what);
        return 0;
    };
    // The first string is read only to get past it; the second is the shader's name.
    if (!ReadBounded(chunk, unused, kShaderNameMax) || !ReadBounded(chunk, shaderName, kShaderNameMax))
        return refuse(nullptr, "a name is cut off or longer than 349 characters");
    // Compared in lower case, so matteAlpha and MATTEALPHA both set the flag. Shaders read later
    // do not clear it.
    if (Lower(shaderName) == "mattealpha")
        mesh->setHasAlphaShader(true);
    CompoundStateBlockInstance* shader = MeshDevice().newShader(shaderName.c_str());
    int32_t count = 0;
    // Each parameter takes at least 8 bytes, a word and a length, so 100 parameters need 800 bytes
    // left. The product is 64 bits wide because a count of 536870912 would wrap to 0 in 32 bits.
    if (!PMX::ReadI32(chunk, count) || count < 0 || uint64_t(uint32_t(count)) * 8u > PMX::BytesLeft(chunk))
        return refuse(shader, "the parameter count runs past the chunk");
    std::set<std::string> named;
    const std::vector<std::string> statics = MeshDevice().staticVariables(shader);
    for (int32_t i = 0; i < count; ++i) {
        int32_t word = 0;
        int32_t length = 0;
        // Zeroed for each parameter: the setters are given no length, so after a 4-byte value the
        // other 60 bytes read as zero and not as leftovers.
        uint8_t value[kShaderValueMax] = {};
        if (!PMX::ReadI32(chunk, word) || !PMX::ReadI32(chunk, length) || length < 0 || length > kShaderValueMax ||
            !PMX::ReadBytes(chunk, value, uint32_t(length)))
            return refuse(shader, "a parameter value is cut off or longer than 64 bytes");
        // Before version 1001 no name follows the value, so the parameter's place in the file
        // selects the variable. Reading goes on without a shader too, so a cut value is refused in
        // the same way.
        if (version < 1001) {
            if (shader != nullptr)
                MeshDevice().setByPosition(shader, i, value);
            continue;
        }
        std::string name;
        if (!ReadBounded(chunk, name, kShaderNameMax))
            return refuse(shader, "a parameter name is cut off or longer than 349 characters");
        if (shader != nullptr)
            MeshDevice().setByName(shader, name.c_str(), value);
        // Only names that are static variables are counted, and the set counts a repeated one
        // once. With statics A and B, a file naming A, A and C leaves one name, so B is reported
        // below.
        for (const std::string& variable : statics)
            if (variable == name)
                named.insert(name);
    }
    // A missing value is only reported; the shader is still added.
    if (version >= 1001 && named.size() != statics.size()) {
        for (const std::string& variable : statics)
            if (named.count(variable) == 0)
                dbFatalfAux("Missing shader parameter value (%s) when parsing shader script (%s) for model (%s).",
                            variable.c_str(), shaderName.c_str(), file);
    }
    mesh->addShader(SBT_Base, shader);
    // A shader without a row adds nothing to lists 1 and 2, so these can be shorter than the base
    // list. A shader with a row adds one entry to both, null if need be.
    for (const ShaderAlternatives& entry : kAlternatives) {
        if (shaderName != entry.shader)
            continue;
        const char* names[2] = {entry.additiveLight, entry.light};
        for (int k = 0; k < 2; ++k) {
            // Without a shader the alternatives are null and nothing is reported; a report is made
            // only when an existing shader has no such alternative.
            CompoundStateBlockInstance* alternative =
                shader != nullptr ? MeshDevice().alternative(shader, names[k]) : nullptr;
            if (shader != nullptr && alternative == nullptr)
                dbFatalfAux("unable to load %s", names[k]);
            mesh->addShader(StateBlock_Type(k + 1), alternative);
        }
        break;
    }
    return 0;
}

int ParentMesh::handleVARY(IFF*, IFFChunk* chunk, void*, void* user)
{
    VaryMesh* vary = VaryMesh::create();
    // The || chain reads name, parent name and mesh data in file order and stops at the first
    // failure.
    if (!PMX::ReadString(chunk, vary->name, kShaderNameMax) || !PMX::ReadString(chunk, vary->parentName, kShaderNameMax) ||
        vary->load(chunk) != 0) {
        PMX::Malformed(chunk, "the progressive mesh is refused");
        // The mesh is not in the list yet, so it is released here. Returning 0 keeps one bad
        // sub-mesh from failing the whole model.
        vary->release();
        return 0;
    }
    static_cast<ParentMesh*>(user)->addSubMesh(vary);
    return 0;
}

int ParentMesh::handleMULT(IFF* iff, IFFChunk* chunk, void*, void* user)
{
    auto* mesh = static_cast<ParentMesh*>(user);
    MultiMesh* multi = Constructor::createMultiMesh();
    const uint32_t version = chunk->version;
    int result = 0;
    if (version == 1200 || version == 1201 || version == 1202 || version == 1300) {
        result = multi->loadObsolete(chunk, version);
    } else if (version == 1400) {
        result = multi->load1400(iff, chunk);
        ForgetLevelReader(iff);
    } else {
        // Only the name is read, for the report. The result stays 0, so version 1100, for example,
        // still adds an empty multi-mesh and later sub-meshes keep their indices.
        PMX::ReadString(chunk, multi->name, kShaderNameMax);
        dbFatalfAux("%s in %s is version %i and needs to be reexported", multi->name.c_str(), mesh->fileName.c_str(),
                    int(version));
    }
    if (result < 0) {
        // Refused (reported): a half-read mesh is not kept. A level of an unknown version (1) only
        // stays empty.
        multi->release();
        return 0;
    }
    mesh->addSubMesh(multi);
    return 0;
}

int ParentMesh::handleGRBG(IFF* iff, IFFChunk* chunk, void*, void* user)
{
    BasicMesh* greeble = Constructor::createBasicMesh();
    if (!PMX::ReadString(chunk, greeble->name, kShaderNameMax) ||
        !PMX::ReadString(chunk, greeble->parentName, kShaderNameMax)) {
        greeble->release();
        return PMX::Malformed(chunk, "the greeble's names are cut off");
    }
    // The greeble travels as the context, which ReadGreebleBMSH receives as its third argument;
    // the nested parse below then fills it.
    iff->addHandler(IFF_ID("BMSH"), IFF_NRML, ReadGreebleBMSH, greeble, nullptr, 0);
    const int result = iff->parse();
    ForgetLevelReader(iff);
    // Only a negative result refuses the greeble; it joins the list after its mesh has been read,
    // so a refused one takes no index.
    if (result < 0) {
        greeble->release();
        return 0;
    }
    static_cast<ParentMesh*>(user)->addGreeble(greeble);
    return 0;
}
