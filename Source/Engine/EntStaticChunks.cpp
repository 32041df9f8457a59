// The chunk readers of a model file's deterministic form, and reading a model file into memory.
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "Source/Collision/Primitives/CollisionMesh.h"
#include "Source/Engine/Decal/DecalRefMesh.h"
#include "Source/Engine/EntStaticLoad.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/RenderAnim/RenderModel.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Render/Objects/MeshLoader.h"
#include "Source/Render/Objects/PMXRead.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace ModelChunks {

namespace {

// Reads a model file whole into the process-wide working buffer and supplies the handlers that the
// IFF parser calls for the chunks in it. The outer forms VERS and DTRM receive the loading state;
// the readers nested in DTRM receive its ModelChunkContext and write straight into the model's
// joints and bounding sphere. Data that cannot be used sets the context's failed flag and also
// gives an error result, and the loading steps look at both. HIER has to come before the box,
// collision and scar chunks, because those attach to joints it creates.
constexpr uint32_t kDefaultCacheLength = 157286400;
constexpr float kMaxRadius = 8192.0f;
constexpr uint32_t kChannelENTS = 0x454E5453;  // 'ENTS'

ModelChunkContext* Context(void* user) { return static_cast<ModelChunkContext*>(user); }

// The root joint of the model, which KDOP and TRIS need; a reader meeting them before the
// hierarchy reports it.
HierarchyJoint* RootFor(IFFChunk* chunk, ModelChunkContext* context)
{
    HierarchyJoint* root = context->model->hierarchy->getRoot();
    if (root == nullptr)
        PMX::Malformed(chunk, "it comes before the joint hierarchy (HIER) it needs");
    return root;
}

// Marks the model as not to be kept and gives the reader's return value. A zero result is replaced
// by PMX::kMalformed, so a caller can pass on whatever code it holds.
int Fail(ModelChunkContext* context, int result)
{
    context->failed = true;
    return result != 0 ? result : PMX::kMalformed;
}

int Handle_CollisionBBOX(IFF*, IFFChunk* chunk, void* context, void* jointPointer)
{
    vector3 a;
    vector3 b;
    if (!PMX::ReadVector3(chunk, a) || !PMX::ReadVector3(chunk, b))
        return Fail(Context(context), PMX::Malformed(chunk, "the box is cut off"));
    static_cast<HierarchyJoint*>(jointPointer)->box = Collision::OBB(a, b);
    return 0;
}

int Handle_CollisionBSPH(IFF*, IFFChunk* chunk, void* context, void*)
{
    vector3 centre;
    float radius = 0.0f;
    if (!PMX::ReadVector3(chunk, centre) || !PMX::ReadF32(chunk, radius))
        return Fail(Context(context), PMX::Malformed(chunk, "the sphere is cut off"));
    // A radius of 10000 is stored as 8192. Written this way round, the comparison also turns a NaN
    // radius into 8192.
    Context(context)->model->boundingSphere = Collision::Sphere(centre, radius < kMaxRadius ? radius : kMaxRadius);
    return 0;
}

int Handle_CollisionTRIS(IFF*, IFFChunk* chunk, void* contextPointer, void* jointPointer)
{
    ModelChunkContext* context = Context(contextPointer);
    const HierarchyJoint* root = RootFor(chunk, context);
    if (root == nullptr)
        return Fail(context, PMX::kMalformed);
    // Kept between calls so that its storage is reused. Both reads below are handed this one
    // buffer, so the vertices must be copied out before the indices are fetched.
    static std::vector<uint8_t> scratch;
    uint32_t vertexCount = 0;
    const uint8_t* bytes = nullptr;
    // The product is formed in 64 bits because a damaged count could wrap: 357913942 vertices of
    // 12 bytes would come to 8 in 32 bits. The largest count let through is 178956970.
    if (!PMX::ReadU32(chunk, vertexCount) || uint64_t(vertexCount) * 12 > 0x7FFFFFFFu ||
        (bytes = HELP_UnspoolView(1, chunk, vertexCount * 12, scratch)) == nullptr)
        return Fail(context, PMX::Malformed(chunk, "more vertices than the file holds"));
    std::vector<vector3> vertices;
    PMX::AssignVectors(vertices, bytes, vertexCount);
    uint32_t indexCount = 0;
    if (!PMX::ReadU32(chunk, indexCount) || uint64_t(indexCount) * 2 > 0x7FFFFFFFu ||
        (bytes = HELP_UnspoolView(2, chunk, indexCount * 2, scratch)) == nullptr)
        return Fail(context, PMX::Malformed(chunk, "more indices than the file holds"));
    std::vector<uint16_t> indices;
    PMX::AssignU16s(indices, bytes, indexCount);
    uint16_t highest = 0;
    for (uint16_t index : indices)
        highest = index > highest ? index : highest;
    // With 3 vertices an index of 2 passes and 3 is rejected. An empty index list skips the test,
    // since highest is then 0 and would fail against a mesh without vertices.
    if (indexCount != 0 && highest >= vertexCount)
        return Fail(context, PMX::Malformed(chunk, "an index names a vertex the mesh does not have"));
    // The box given to the mesh is the root joint's, even when the mesh belongs to another joint.
    auto* mesh = new Collision::Mesh(std::move(vertices), std::move(indices), root->box);
    static_cast<HierarchyJoint*>(jointPointer)->SetCollisionMesh(mesh);
    return 0;
}

}  // namespace

uint32_t CacheLength()
{
    int length = 0;
    // Zero or a negative option value counts as not set and gives the default.
    if (CmdLine::Get("pmxCacheLen", length) && length > 0)
        return static_cast<uint32_t>(length);
    return kDefaultCacheLength;
}

bool ReadWholeFile(const char* path, RamStream& stream)
{
    std::unique_ptr<ByteStream> file(FilePath::OpenStream(path, SM_Read));
    if (file == nullptr) {
        dbWarningfAux(kChannelENTS, "Load: the model file '%s' cannot be opened.", path);
        return false;
    }
    const uint32_t length = file->GetLen();
    const uint32_t capacity = CacheLength();
    // A file of exactly the capacity still fits. The length is tested before any buffer is
    // requested.
    if (length > capacity) {
        dbFatalfAux("Model file '%s' is %u bytes long, more than the model buffer holds (%u bytes; the option "
                    "pmxCacheLen sets it).",
                    path, length, capacity);
        return false;
    }
    // The buffer is requested at full capacity, not at the file's length. It is shared by the
    // whole process, so one file must be parsed before the next is read.
    if (!RamStream::AllocGlobalWS(capacity) || !stream.AttachGlobalWS(length, SM_Read)) {
        dbFatalfAux("Model file '%s': no room to read it.", path);
        return false;
    }
    if (length != 0 && file->Read(stream.GetBuffer(), length) != length) {
        dbFatalfAux("Model file '%s' could not be read whole.", path);
        return false;
    }
    stream.SetStreamName(path);
    stream.SetPos(0);
    return true;
}

int Handle_VERS(IFF*, IFFChunk* chunk, void* envPointer, void*)
{
    auto* env = static_cast<EntStatic::LoadingEnv*>(envPointer);
    // LoadModelExecute rejects a file in which this count stayed 0. The number itself is read only
    // to prove that it is there; no value of it is refused.
    ++env->versCount;
    int32_t version = 0;
    if (!PMX::ReadI32(chunk, version))
        return Fail(&env->context, PMX::Malformed(chunk, "the version is cut off"));
    return 0;
}

int Handle_DTRM(IFF* iff, IFFChunk* chunk, void* envPointer, void* renderModel)
{
    auto* env = static_cast<EntStatic::LoadingEnv*>(envPointer);
    ++env->dtrmCount;
    // The owner registers the nested readers first, through a virtual call that lets mesh kinds
    // add theirs; the parse below then runs them.
    env->owner->OnHandlingDTRM(iff, chunk, env, renderModel);
    const int result = iff->parse();
    // A missing HIER calls no reader, so it can only be noticed once the nested parse is over. The
    // result is returned unchanged and the flag alone carries the failure.
    if (env->context.hierRequired && env->context.hierCount == 0)
        env->context.failed = true;
    return result;
}

int Handle_HIER(IFF*, IFFChunk* chunk, void* contextPointer, void*)
{
    ModelChunkContext* context = Context(contextPointer);
    ++context->hierCount;
    HierarchyStatic* hierarchy = context->model->hierarchy;
    if (!hierarchy->import(chunk))
        return Fail(context, PMX::kMalformed);
    hierarchy->setParentMesh(context->model->mesh);
    return 0;
}

int Handle_KDOP(IFF*, IFFChunk* chunk, void* contextPointer, void*)
{
    ModelChunkContext* context = Context(contextPointer);
    uint32_t unused = 0;
    vector3 a;
    vector3 b;
    // The leading word is read only to reach the two vectors behind it.
    if (!PMX::ReadU32(chunk, unused) || !PMX::ReadVector3(chunk, a) || !PMX::ReadVector3(chunk, b))
        return Fail(context, PMX::Malformed(chunk, "the box is cut off"));
    HierarchyJoint* root = RootFor(chunk, context);
    if (root == nullptr)
        return Fail(context, PMX::kMalformed);
    // LoadModelExecute later derives the model's bounding sphere from this box.
    root->box = Collision::OBB(a, b);
    return 0;
}

int Handle_COLD(IFF* iff, IFFChunk* chunk, void* contextPointer, void*)
{
    ModelChunkContext* context = Context(contextPointer);
    std::string jointName;
    if (!PMX::ReadString(chunk, jointName))
        return Fail(context, PMX::Malformed(chunk, "the joint name is cut off"));
    HierarchyJoint* joint = context->model->hierarchy->getJoint(jointName.c_str());
    if (joint == nullptr) {
        dbFatalfAux("Unable to find joint (%s) for (%s)...", jointName.c_str(), context->ownerName.c_str());
        return Fail(context, PMX::kMalformed);
    }
    // The joint travels as the second user pointer, which is how the nested box and triangle
    // readers know where to store. The sphere reader ignores it and writes to the model.
    iff->addHandler(IFF_ID("BBOX"), IFF_CHUNK, Handle_CollisionBBOX, context, joint, 0);
    iff->addHandler(IFF_ID("BSPH"), IFF_CHUNK, Handle_CollisionBSPH, context, joint, 0);
    iff->addHandler(IFF_ID("TRIS"), IFF_CHUNK, Handle_CollisionTRIS, context, joint, 0);
    return iff->parse();
}

int Handle_SCAR(IFF* iff, IFFChunk* chunk, void* contextPointer, void*)
{
    ModelChunkContext* context = Context(contextPointer);
    // Version 2013 and older are passed over without failing the model; 2014 is the first that is
    // read.
    if (chunk->version <= 2013)
        return 0;
    auto mesh = std::make_unique<DecalRefMesh>();
    const int result = mesh->load(iff, chunk, const_cast<char*>(context->typeName.c_str()), nullptr);
    if (result != 0) {
        dbWarningfAux(kChannelENTS, "Load(%s):\nPmx:%s\n a battle-scar reference mesh could not be read; the rest of "
                      "the file's deterministic data was left unread.",
                      context->typeName.c_str(), PMX::StreamName(chunk));
        return Fail(context, result);
    }
    HierarchyJoint* joint = context->model->hierarchy->getJoint(mesh->getParentName());
    if (joint == nullptr) {
        dbFatalfAux("Unable to find joint (%s) in ent (%s) to attach battle scar ref mesh to", mesh->getParentName(),
                    context->typeName.c_str());
        return Fail(context, PMX::kMalformed);
    }
    // Until this point the unique_ptr frees the mesh on each failing path; from here the joint
    // holds it.
    joint->addDecalRefMesh(mesh.release());
    return 0;
}

}  // namespace ModelChunks
