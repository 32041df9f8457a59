// Loading a legacy static record's model from its type's mesh file, once per model key: the form
// VERS, the deterministic form DTRM (joint hierarchy, bounding volume BNDV, collision data COLD,
// battle-scar reference meshes BSRM, the render model's chunks) and the mesh loader's chunks. A
// file that ends early, names a joint the hierarchy lacks, holds counts beyond its chunk or a
// sphere beyond the world is reported naming the file, and the record gets no model.
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "Source/Collision/Primitives/CollisionMesh.h"
#include "Source/Engine/Decal/DecalRefMesh.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/RenderAnim/MadHeader.h"
#include "Source/Engine/RenderAnim/RenderModel.h"
#include "Source/Engine/SimHooks/Drawing.h"
#include "Source/Engine/Universe.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/IFF.h"
#include "Source/FileIO/RamStream.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Render/Objects/Mesh.h"
#include "Source/Render/Objects/MeshLoader.h"
#include "Source/Render/Objects/PMXRead.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// Turns a type's mesh file into a shared model in three steps that must run in order:
// LoadModelBegin reads the bytes and registers the chunk handlers, LoadModelExecute parses and
// finishes the model, and LoadModelEnd caches it or throws it away. The handlers share one
// LoadingEnv, whose failed flag, once set, keeps the model out of the cache. Joints are looked up
// while parsing, so the hierarchy has to come before the chunks that name them. A record whose key
// is already cached skips the three steps and takes the shared model, reading again at most its
// own engine chunks.
constexpr uint32_t kChannelENTS = 0x454E5453;  // 'ENTS'

// The types whose file carries a joint tree and a render model.
bool HasRenderModel(EntType type)
{
    // Types not listed here get the DTRM and mesh handlers, and their load fails when the mesh
    // ends up without a sub mesh. The listed ones register VERS alone.
    switch (type) {
    case EntType::WeaponFire:
    case EntType::Volume:
    case EntType::Formation:
    case EntType::Weapon:
    case EntType::DefenseField:
    case EntType::Waypoint:
        return false;
    default:
        return true;
    }
}

// The nine types whose file must hold exactly one joint hierarchy.
bool NeedsHierarchy(EntType type)
{
    // For these types a file with two HIER forms fails just as one with none does; for the others
    // the count is not looked at.
    switch (type) {
    case EntType::Ship:
    case EntType::Asteroid:
    case EntType::Salvage:
    case EntType::DustCloud:
    case EntType::Missile:
    case EntType::SubSystem:
    case EntType::Nebula:
    case EntType::Pebble:
    case EntType::Cloud:
        return true;
    default:
        return false;
    }
}

// Models read so far, by key (byte-exact), shared with the records that use them.
std::map<std::string, std::shared_ptr<EntStatic::Model>>& Models()
{
    // Built on the first call, so it does not depend on the order in which static objects of other
    // source files are constructed.
    static std::map<std::string, std::shared_ptr<EntStatic::Model>> models;
    return models;
}

}  // namespace

// What one load holds between LoadModelBegin and LoadModelEnd. It owns whatever has not been
// handed on: a pointer that moves to another owner must be set to null here, or the destructor
// frees it a second time.
struct EntStatic::LoadingEnv {
    ~LoadingEnv()
    {
        if (loadedMesh != nullptr)
            loadedMesh->release();
        delete model;
        delete[] bytes;
    }

    uint8_t* bytes = nullptr;
    RamStream stream;
    IFF iff;
    // The mesh loader's message. Text here is reported as a warning but does not by itself fail
    // the load.
    std::string errorText;
    std::string path;
    EntType type = EntType::Ship;
    std::string typeName;
    EntStatic* owner = nullptr;
    // A negative value means no collision family, and the collision triangles are then kept.
    int32_t collisionFamily = -1;
    Model* model = nullptr;
    // The mesh loader is given this field's address and writes through it, so the environment must
    // stay where it is in memory until the parse is over.
    Mesh* loadedMesh = nullptr;
    // Set by whichever step fails and not cleared again during the load. It is needed beside the
    // parse result because a handler can set it and still return 0, as Handle_DTRM does for a
    // wrong hierarchy count.
    bool failed = false;
    int hierCount = 0;
};

namespace {

EntStatic::LoadingEnv* Env(void* user) { return static_cast<EntStatic::LoadingEnv*>(user); }

// Marks the load failed and passes on the code of PMX::Malformed, so a handler can report and
// leave in one return statement.
int Fail(EntStatic::LoadingEnv* env, const IFFChunk* chunk, const char* what)
{
    env->failed = true;
    return PMX::Malformed(chunk, what);
}

// A type of the collision family "Small" keeps no collision triangles. The name is looked up as
// the collision list looks names up (upper-cased); a list without it drops nothing.
bool DropsTriangles(const EntStatic::LoadingEnv* env)
{
    if (env->collisionFamily < 0)
        return false;
    const FamilyList& families = FamilyListMgr::instance()->collisionFamily;
    return families.DoesExist("Small") && families.GetFamilyIndex("Small") == env->collisionFamily;
}

// A model sphere over 20000 whose centre lies beyond the universe's outer bounds is broken data.
bool OutsideTheWorld(const vector3& centre, float radius)
{
    // A radius of exactly 20000 still passes, wherever the centre lies. Without a universe there
    // are no bounds to test against, so nothing is refused.
    if (radius <= 20000.0f || universe == nullptr)
        return false;
    // The test gets a copy, so the caller's centre stays as the mesh gave it; only the returned
    // answer counts.
    vector3 clipped = centre;
    return universe->clipToWorldBoundsOuter(clipped);
}

int Handle_VERS(IFF*, IFFChunk* chunk, void* env, void*)
{
    // Read only to prove that the four bytes are there: the value is not compared with anything.
    int32_t version = 0;
    if (!PMX::ReadI32(chunk, version))
        return Fail(Env(env), chunk, "the version is cut off");
    return 0;
}

int Handle_HIER(IFF*, IFFChunk* chunk, void* env, void*)
{
    // Counted before the import, so Handle_DTRM also sees a second form.
    ++Env(env)->hierCount;
    if (!Env(env)->model->hierarchy->import(chunk)) {
        Env(env)->failed = true;
        return PMX::kMalformed;
    }
    return 0;
}

// The bounding volume: vertices 0 and 6 are opposite corners of the root joint's box. The faces
// are read and passed over.
int Handle_BNDV(IFF*, IFFChunk* chunk, void* user, void*)
{
    EntStatic::LoadingEnv* env = Env(user);
    std::string name;
    std::string second;
    uint32_t vertexCount = 0;
    if (!PMX::ReadString(chunk, name) || !PMX::ReadString(chunk, second) || !PMX::ReadU32(chunk, vertexCount))
        return Fail(env, chunk, "the bounding volume is cut off");
    // The product is taken in 64 bits and tested before anything is allocated. In 32 bits a count
    // of 357913942 times 12 would wrap round to 8 and pass in a chunk with only 8 bytes left.
    if (uint64_t(vertexCount) * 12 > PMX::BytesLeft(chunk))
        return Fail(env, chunk, "more bounding-volume vertices than the chunk holds");
    std::vector<vector3> vertices(vertexCount);
    // The size test above has shown that the bytes are there, so the single reads are not checked.
    for (vector3& v : vertices)
        PMX::ReadVector3(chunk, v);
    uint32_t faceCount = 0;
    // 20 bytes is the least a face can take: 12 for the normal, 4 for the value and 4 for the
    // index count. Faces with indices take more, which the loop tests one by one.
    if (!PMX::ReadU32(chunk, faceCount) || uint64_t(faceCount) * 20 > PMX::BytesLeft(chunk))
        return Fail(env, chunk, "more bounding-volume faces than the chunk holds");
    for (uint32_t f = 0; f < faceCount; ++f) {
        vector3 normal;
        uint32_t value = 0;
        uint32_t indexCount = 0;
        // The order of the tests matters: the 64-bit comparison comes before Skip, whose 32-bit
        // product could otherwise wrap.
        if (!PMX::ReadVector3(chunk, normal) || !PMX::ReadU32(chunk, value) || !PMX::ReadU32(chunk, indexCount) ||
            uint64_t(indexCount) * 4 > PMX::BytesLeft(chunk) || !PMX::Skip(chunk, indexCount * 4))
            return Fail(env, chunk, "a bounding-volume face is cut off");
    }
    // Both corners must be there: a smaller volume leaves the box unset.
    if (vertexCount < 7) {
        dbWarningfAux(kChannelENTS, "Load(%s):\nPmx:%s\n the bounding volume has %u vertices, fewer than the 7 its box "
                      "needs; the box is left unset.",
                      env->typeName.c_str(), env->path.c_str(), vertexCount);
        // Returning 0 lets the parse go on, so a short volume costs the box but not the model.
        return 0;
    }
    HierarchyJoint* root = env->model->hierarchy->getRoot();
    if (root == nullptr)
        return Fail(env, chunk, "it comes before the joint hierarchy (HIER) it needs");
    root->box = Collision::OBB(vertices[0], vertices[6]);
    return 0;
}

int Handle_BBOX(IFF*, IFFChunk* chunk, void* env, void* joint)
{
    vector3 a;
    vector3 b;
    if (!PMX::ReadVector3(chunk, a) || !PMX::ReadVector3(chunk, b))
        return Fail(Env(env), chunk, "the box is cut off");
    // Replaces the box the joint had. For the root joint this is the same field Handle_BNDV fills,
    // so the later chunk wins.
    static_cast<HierarchyJoint*>(joint)->box = Collision::OBB(a, b);
    return 0;
}

int Handle_BSPH(IFF*, IFFChunk* chunk, void* env, void*)
{
    vector3 centre;
    float radius = 0.0f;
    if (!PMX::ReadVector3(chunk, centre) || !PMX::ReadF32(chunk, radius))
        return Fail(Env(env), chunk, "the sphere is cut off");
    // The sphere belongs to the whole model, not to the joint of the enclosing form.
    // LoadModelExecute replaces it with the mesh's own sphere when a mesh was loaded.
    Env(env)->model->boundingSphere = Collision::Sphere(centre, radius);
    return 0;
}

int Handle_TRIS(IFF*, IFFChunk* chunk, void* user, void* joint)
{
    EntStatic::LoadingEnv* env = Env(user);
    uint32_t vertexCount = 0;
    // Three floats make 12 bytes a vertex; the indices below take 2 bytes each.
    if (!PMX::ReadU32(chunk, vertexCount) || uint64_t(vertexCount) * 12 > PMX::BytesLeft(chunk))
        return Fail(env, chunk, "more collision vertices than the chunk holds");
    std::vector<vector3> vertices(vertexCount);
    for (vector3& v : vertices)
        PMX::ReadVector3(chunk, v);
    uint32_t indexCount = 0;
    if (!PMX::ReadU32(chunk, indexCount) || uint64_t(indexCount) * 2 > PMX::BytesLeft(chunk))
        return Fail(env, chunk, "more collision indices than the chunk holds");
    std::vector<uint16_t> indices(indexCount);
    for (uint16_t& index : indices) {
        PMX::ReadU16(chunk, index);
        // With 8 vertices the indices 0 to 7 pass and 8 ends the load, so the collision mesh is
        // not built with an index past its vertices.
        if (index >= vertexCount)
            return Fail(env, chunk, "an index names a vertex the mesh does not have");
    }
    // Decided only after the chunk was read and checked, so a malformed chunk fails the load even
    // for a type that keeps no triangles.
    if (DropsTriangles(env))
        return 0;
    const HierarchyJoint* root = env->model->hierarchy->getRoot();
    if (root == nullptr)
        return Fail(env, chunk, "it comes before the joint hierarchy (HIER) it needs");
    // The mesh is built with the root's box as it stands now, so a BNDV chunk or a root BBOX read
    // later does not reach it.
    static_cast<HierarchyJoint*>(joint)->SetCollisionMesh(
        new Collision::Mesh(std::move(vertices), std::move(indices), root->box));
    return 0;
}

int Handle_COLD(IFF* iff, IFFChunk* chunk, void* user, void*)
{
    EntStatic::LoadingEnv* env = Env(user);
    std::string jointName;
    if (!PMX::ReadString(chunk, jointName))
        return Fail(env, chunk, "the joint name is cut off");
    HierarchyJoint* joint = env->model->hierarchy->getJoint(jointName.c_str());
    if (joint == nullptr) {
        dbFatalfAux("Unable to find joint (%s) for (%s) in %s", jointName.c_str(), env->typeName.c_str(),
                    env->path.c_str());
        env->failed = true;
        return PMX::kMalformed;
    }
    // The handlers are registered per form because each gets this form's joint as its second
    // pointer; the parse below then reads the nested chunks with them.
    iff->addHandler(IFF_ID("BBOX"), IFF_CHUNK, Handle_BBOX, env, joint, 0);
    iff->addHandler(IFF_ID("BSPH"), IFF_CHUNK, Handle_BSPH, env, joint, 0);
    iff->addHandler(IFF_ID("TRIS"), IFF_CHUNK, Handle_TRIS, env, joint, 0);
    return iff->parse();
}

// A battle-scar reference mesh hangs on the joint its parent name gives. A mesh that does not load,
// or a parent the tree lacks (a fatal report), ends this record's load; the mesh is deleted.
int Handle_BSRM(IFF* iff, IFFChunk* chunk, void* user, void*)
{
    EntStatic::LoadingEnv* env = Env(user);
    auto mesh = std::make_unique<DecalRefMesh>();
    const int result = mesh->load(iff, chunk, const_cast<char*>(env->typeName.c_str()), nullptr);
    if (result != 0) {
        env->failed = true;
        return result;
    }
    // The parent name is known only once the mesh has loaded, so the joint cannot be looked up
    // earlier.
    HierarchyJoint* joint = env->model->hierarchy->getJoint(mesh->getParentName());
    if (joint == nullptr) {
        dbFatalfAux("Unable to find joint (%s) in ent (%s) to attach battle scar ref mesh to", mesh->getParentName(),
                    env->typeName.c_str());
        env->failed = true;
        return PMX::kMalformed;
    }
    // The joint takes the mesh over here; on the returns above, the unique_ptr deletes it.
    joint->addDecalRefMesh(mesh.release());
    return 0;
}

int Handle_DTRM(IFF* iff, IFFChunk* chunk, void* user, void*)
{
    EntStatic::LoadingEnv* env = Env(user);
    // The nested handlers must be registered before the parse that follows, which uses them.
    env->owner->OnHandlingDTRM(iff, chunk, env, env->model->renderModel);
    const int result = iff->parse();
    // The count is final only after the nested parse. The result may still be 0 here, so the flag
    // alone carries this failure to LoadModelExecute.
    if (NeedsHierarchy(env->type) && env->hierCount != 1)
        env->failed = true;
    return result;
}

// The engine trail shapes, burns and glows of the model at `path` for `type`, which takes a model
// another type read: only the DTRM form's ETSH and BURN chunks and GLOW forms are read. A file that
// no longer reads leaves the type without them, told naming the file.
int Handle_EngineDTRM(IFF* iff, IFFChunk*, void* type, void*)
{
    // Uses the type's own hierarchy pointer, so LoadModelFromCache must have set it before the
    // file is read again.
    SimHooks::drawing().addEngineChunkHandlers(iff, type, static_cast<const EntStatic*>(type)->hierarchy);
    return iff->parse();
}

void ReadEngineChunks(const std::string& path, const EntStatic* type)
{
    std::unique_ptr<ByteStream> file(FilePath::OpenStream(path.c_str(), SM_Read));
    const uint32_t length = file != nullptr ? file->GetLen() : 0;
    // At least one byte, so that data() gives a usable pointer for an empty file too. Declared
    // before the stream and the parser, the buffer is destroyed after them.
    std::vector<uint8_t> bytes(length != 0 ? length : 1);
    if (file == nullptr || (length != 0 && file->Read(bytes.data(), length) != length)) {
        dbWarningfAux(kChannelENTS, "Pmx:%s\n cannot be read again for its engine burns and glows.", path.c_str());
        return;
    }
    RamStream stream;
    stream.Attach(bytes.data(), length, false, SM_Read);
    stream.SetStreamName(path.c_str());
    IFF iff;
    iff.attach(&stream);
    iff.addHandler(IFF_ID("DTRM"), IFF_FORM, Handle_EngineDTRM, const_cast<EntStatic*>(type), nullptr, 0);
    // The result is not used: the type already has its shared model and keeps it whatever this
    // parse gives.
    iff.parse();
}

}  // namespace

// The tree exists, still empty, from the start: the render model is bound to it before the file is
// parsed, and a null root tells the handlers that no hierarchy has been read yet.
EntStatic::Model::Model() : hierarchy(new HierarchyStatic) {}

Collision::OBB EntStatic::Model::GetLocalOBB() const
{
    const HierarchyJoint* root = hierarchy != nullptr ? hierarchy->getRoot() : nullptr;
    return root != nullptr ? root->box : Collision::OBB();
}

EntStatic::Model::~Model()
{
    // The render model was built over the hierarchy and goes before it. The mesh, which both were
    // given, is let go last, and by release() rather than delete.
    delete[] madHeader;
    delete renderModel;
    delete hierarchy;
    if (mesh != nullptr)
        mesh->release();
}

// Drops only the cache's references. A model a record still holds lives on until that record lets
// go, while the next LoadModel of its key reads the file again.
void staticModelsClear() { Models().clear(); }

bool staticGetMeshFilename(EntType type, const std::string& name, char* out, const char* ext)
{
    // The name serves as both folder and file: type path T, name N and extension mad give the
    // folder T\N under data, with N.mad in it.
    const std::string folder = std::string(staticTypePath(type)) + "\\" + name;
    if (!FilePath::MakePath(out, "data", folder.c_str(), name.c_str(), ext))
        return false;
    // The path is written to `out` even when the file does not exist, so callers must go by the
    // answer and not by the buffer.
    return FilePath::FileExists(out);
}

void EntStatic::LoadModel(const char* modelName)
{
    // A null or empty name means the record's own, used as it stands. A given name is upper-cased,
    // so "abc" and "ABC" lead to the same key.
    const std::string modelText = modelName == nullptr || modelName[0] == '\0' ? name : staticUpperCased(modelName);
    // The type path is part of the key, so equal names under different type paths stay separate
    // models.
    const std::string key = std::string(staticTypePath(type)) + "\\" + modelText;
    if (Models().count(key) != 0) {
        LoadModelFromCache(key.c_str());
        return;
    }
    // Without a mesh file nothing is reported here and the record keeps the model it had.
    if (LoadModelBegin(type, modelText.c_str())) {
        LoadModelExecute();
        LoadModelEnd(key.c_str());
    }
}

void EntStatic::OnHandlingDTRM(IFF* iff, IFFChunk*, void* envPointer, void* renderModel)
{
    LoadingEnv* env = Env(envPointer);
    iff->addHandler(IFF_ID("HIER"), IFF_FORM, Handle_HIER, env, nullptr, NeedsHierarchy(type) ? 1 : 0);
    iff->addHandler(IFF_ID("BNDV"), IFF_CHUNK, Handle_BNDV, env, nullptr, 0);
    iff->addHandler(IFF_ID("COLD"), IFF_FORM, Handle_COLD, env, nullptr, 0);
    iff->addHandler(IFF_ID("BSRM"), IFF_FORM, Handle_BSRM, env, nullptr, 0);
    if (renderModel != nullptr)
        RenderModel::addParseHandlers(*iff, static_cast<RenderModel*>(renderModel));
}

bool EntStatic::LoadModelBegin(EntType kind, const char* modelName)
{
    char path[kPathMax + 1];
    if (!staticGetMeshFilename(kind, modelName, path, GetMeshExt()))
        return false;
    // Drops a load that was begun but not ended, together with its half-built model.
    delete loadingEnv;
    auto env = std::make_unique<LoadingEnv>();
    env->path = path;
    env->owner = this;
    env->type = kind;
    env->typeName = modelName;
    env->collisionFamily = CollisionFamily;
    env->model = new Model;
    std::unique_ptr<ByteStream> file(FilePath::OpenStream(path, SM_Read));
    const uint32_t length = file != nullptr ? file->GetLen() : 0;
    env->bytes = new uint8_t[length != 0 ? length : 1];
    // A file that cannot be read still makes this method return true: LoadModelExecute then does
    // nothing and LoadModelEnd frees the environment.
    if (file == nullptr || (length != 0 && file->Read(env->bytes, length) != length)) {
        dbWarningfAux(kChannelENTS, "Load(%s):\nPmx:%s\n the file cannot be read.", name.c_str(), path);
        env->failed = true;
    }
    env->stream.Attach(env->bytes, length, false, SM_Read);
    env->stream.SetStreamName(path);
    env->iff.attach(&env->stream);
    env->iff.addHandler(IFF_ID("VERS"), IFF_FORM, Handle_VERS, env.get(), nullptr, 1);
    if (HasRenderModel(kind)) {
        env->model->renderModel = new RenderModel(*env->model->hierarchy);
        env->iff.addHandler(IFF_ID("DTRM"), IFF_FORM, Handle_DTRM, env.get(), nullptr, 1);
        MeshLoader::addIFFParseHandlers(&env->iff, &env->loadedMesh, &env->errorText);
    }
    // The handlers already hold this address; release() passes on the ownership without moving the
    // object.
    loadingEnv = env.release();
    return true;
}

void EntStatic::LoadModelExecute()
{
    LoadingEnv* env = loadingEnv;
    if (env == nullptr || env->failed)
        return;
    // Fatal reports are counted before and after the parse, so one made by code that returns no
    // error still fails the load: 3 before and 4 after is a failure.
    const uint32_t fatalBefore = dbFatalReportCount();
    const int result = env->iff.parse();
    // Moved before any check, so that on a failure the mesh goes with the model and is released
    // once.
    env->model->mesh = env->loadedMesh;
    env->loadedMesh = nullptr;
    if (result != 0 || dbFatalReportCount() != fatalBefore)
        env->failed = true;
    if (!env->errorText.empty())
        dbWarningfAux(kChannelENTS, "Load(%s):\nPmx:%s\n %s", name.c_str(), env->path.c_str(), env->errorText.c_str());
    Model* built = env->model;
    if (!env->failed && HasRenderModel(env->type) && (built->mesh == nullptr || built->mesh->numSubMesh() == 0)) {
        // A fatal report that ends this record's load only.
        dbFatalfAux("Error in %s\r\nThere were 0 sub meshes.\r\nMaybe you have an old version of the exporter?\r\n\r\n"
                    "Contact your nearest Tessary support technician.",
                    env->path.c_str());
        env->failed = true;
    }
    if (env->failed) {
        dbWarningfAux(kChannelENTS, "Load(%s):\nPmx:%s\n the model was not loaded.", name.c_str(), env->path.c_str());
        return;
    }
    if (built->renderModel != nullptr)
        built->renderModel->setMesh(built->mesh);
    if (built->mesh != nullptr) {
        float radius = 0.0f;
        vector3 centre;
        // The radius comes first and the centre second.
        built->mesh->getBoundingSphere(&radius, &centre);
        built->boundingSphere = Collision::Sphere(centre, radius);
        if (OutsideTheWorld(centre, radius)) {
            // A fatal report that ends this record's load only.
            dbFatalfAux("Bad sphere radius for ent - %s", name.c_str());
            dbWarningfAux(kChannelENTS, "Load(%s):\nPmx:%s\n the model was not loaded.", name.c_str(),
                          env->path.c_str());
            env->failed = true;
            return;
        }
        // These settings come from the record that read the file. The mesh is shared, and records
        // that take the model from the cache do not set them again.
        built->mesh->setMinLOD(minLOD);
        built->mesh->setDetailLevel(detailLevel);
    }
    if (built->renderModel != nullptr) {
        char eventsPath[kPathMax + 1];
        // The events file is optional: without one the render model simply gets no events.
        if (staticGetMeshFilename(env->type, env->typeName, eventsPath, "events")) {
            built->renderModel->setEventsPath(eventsPath);
            built->renderModel->loadEvents(eventsPath);
        }
    }
    if (env->type == EntType::Ship || env->type == EntType::Missile || env->type == EntType::SubSystem) {
        char madPath[kPathMax + 1];
        // Must follow the parse, because the import is given the finished joint tree. Without the
        // file madHeader stays null, which EntWithMesh::getMadHeader passes on.
        if (staticGetMeshFilename(env->type, env->typeName, madPath, "mad"))
            built->madHeader = MadHeader::import(madPath, built->hierarchy);
    }
    if (built->mesh != nullptr && CmdLine::Exist("producePMXMemoryInfo"))
        SimHooks::drawing().dumpMeshMemory(built->mesh, env->path.c_str());
    if (built->hierarchy->getRoot() != nullptr && built->mesh != nullptr)
        built->hierarchy->setParentMesh(built->mesh);
}

// The model being built, or null when no load is under way.
EntStatic::Model* EntStatic::loadingModel() const { return loadingEnv != nullptr ? loadingEnv->model : nullptr; }

void EntStatic::LoadModelEnd(const char* key)
{
    LoadingEnv* env = loadingEnv;
    if (env == nullptr)
        return;
    // A failed load leaves the cache untouched, so the next LoadModel for this key tries the file
    // again.
    if (!env->failed) {
        env->model->path = env->path;
        // The parse has already read this record's engine chunks. Listing it before
        // LoadModelFromCache runs keeps the EntWithMeshStatic form from reading the file a second
        // time.
        env->model->engineChunkTypes.push_back(this);
        std::shared_ptr<Model>& shared = Models()[key];
        shared.reset(env->model);
        // The cache owns the model now; left set, the pointer would have the environment's
        // destructor delete it.
        env->model = nullptr;
        LoadModelFromCache(key);
    }
    delete loadingEnv;
    loadingEnv = nullptr;
}

bool EntStatic::LoadModelFromCache(const char* key)
{
    const auto it = Models().find(key);
    if (it == Models().end())
        return false;
    // The record shares ownership of the model, which keeps the plain hierarchy pointer below
    // valid. The sphere is a copy of its own.
    model = it->second;
    boundingSphere = model->boundingSphere;
    hierarchy = model->hierarchy;
    return true;
}

void EntWithMeshStatic::OnHandlingDTRM(IFF* iff, IFFChunk* chunk, void* env, void* renderModel)
{
    EntStatic::OnHandlingDTRM(iff, chunk, env, renderModel);
    SimHooks::drawing().addModelChunkHandlers(iff, Env(env)->model->navLights);
    SimHooks::drawing().addEngineChunkHandlers(iff, static_cast<const EntStatic*>(Env(env)->owner),
                                               Env(env)->model->hierarchy);
}
bool EntWithMeshStatic::LoadModelBegin(EntType kind, const char* modelName) { return EntStatic::LoadModelBegin(kind, modelName); }
void EntWithMeshStatic::LoadModelExecute() { EntStatic::LoadModelExecute(); }
void EntWithMeshStatic::LoadModelEnd(const char* key) { EntStatic::LoadModelEnd(key); }
bool EntWithMeshStatic::LoadModelFromCache(const char* key)
{
    // The base call comes first because it sets the model and the hierarchy that the code below
    // uses.
    if (!EntStatic::LoadModelFromCache(key))
        return false;
    // Without a view nothing would be read.
    if (SimHooks::drawing().addEngineChunkHandlers == SimHooks::Drawing().addEngineChunkHandlers)
        return true;
    std::vector<const EntStatic*>& holders = model->engineChunkTypes;
    if (std::find(holders.begin(), holders.end(), this) == holders.end()) {
        // Entered before the reading, so a file that cannot be read is not tried at each call. If
        // A loaded the model and B takes it, the list grows from A to A and B with one reading,
        // and B's next call finds itself there.
        holders.push_back(this);
        ReadEngineChunks(model->path, this);
    }
    return true;
}
