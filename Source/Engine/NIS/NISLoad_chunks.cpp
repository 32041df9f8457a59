// The motion file's chunk handlers. Each reads its chunk's body whole, then decodes the records
// within it, so that nothing is read past the chunk and nothing is allocated beyond the bytes it
// holds.
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "Source/Engine/NIS/NIS.h"
#include "Source/Engine/NIS/NISLoad.h"
#include "Source/Engine/NIS/NISLoadReader.h"
#include "Source/Engine/NURBSCurve.h"
#include "Source/Engine/RenderAnim/AnimCurve.h"
#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/IFF.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace nisload {

NISLoadContext& contextOf(void* user) { return *static_cast<NISLoadContext*>(user); }

// Refuses the load: one line naming the file and the chunk. The caller hears of it from the load's
// answer and goes on without the cinematic (a game's start fails on it), so it is no fatal report.
int refuse(NISLoadContext& context, uint32_t id, const char* why)
{
    const std::string line = NISRefusalLine("NIS '%s': chunk '%s' %s; the cinematic is not loaded.", context.path,
                                            ChunkName(id).text, why);
    if (!context.refused)
        context.why = line;
    context.refused = true;
    return 1;
}

// The chunk's body, read whole when the file still holds it.
bool readBody(IFF* iff, IFFChunk* chunk, NISLoadContext& context, std::vector<uint8_t>& body)
{
    ByteStream* stream = iff->stream();
    const uint32_t pos = stream->GetPos();
    const uint32_t len = stream->GetLen();
    if (len < pos || chunk->size > len - pos) {
        refuse(context, chunk->id, "runs past the end of the file");
        return false;
    }
    body.resize(chunk->size);
    if (chunk->size && stream->Read(body.data(), chunk->size) != chunk->size) {
        refuse(context, chunk->id, "cannot be read whole");
        return false;
    }
    return true;
}

// A chunk other than VERS before a known version.
bool versionKnown(NISLoadContext& context, uint32_t id)
{
    const uint32_t v = context.nis->getVersion();
    if (v == NIS::kNative || v == NIS::kQV1) return true;
    refuse(context, id, "comes before a known VERS");
    return false;
}

int finish(NISLoadContext& context, uint32_t id, BodyReader& in)
{
    if (!in.ok()) return refuse(context, id, "holds a record that runs past its end");
    return 0;
}

}  // namespace nisload

using namespace nisload;

namespace {

// Translation and rotation curves, values and rotate order, shared by LEAD and FOLW.
void readNodeMotion(BodyReader& in, NISLoadContext& context, MotionNode& node)
{
    std::string curves[6];
    for (auto& name : curves) name = in.str();
    const vector3 translation = in.vec64();
    const vector3 rotation = in.vec64();
    const uint32_t order = NISLoad::decodeRotateOrder(in.u32());
    if (!in.ok()) return;
    node.setNodeTranslation(translation);
    node.setNodeRotation(rotation);
    node.setRotateOrder(order);
    for (unsigned i = 0; i < 3; ++i) {
        if (auto curve = context.curves.get(curves[i])) node.setNodeTranslationCurve(i, curve);
    }
    for (unsigned i = 0; i < 3; ++i) {
        if (auto curve = context.curves.get(curves[3 + i])) node.setNodeRotationCurve(i, curve);
    }
}

}  // namespace

int NISLoad::handle_nis(IFF* iff, IFFChunk* chunk, void* nis, void* user)
{
    NISLoadContext& context = contextOf(user);
    context.formSeen = true;
    ByteStream* stream = iff->stream();
    if (uint64_t(chunk->start) + chunk->size > stream->GetLen()) {
        return refuse(context, IFF_ID("FORM"), "runs past the end of the file");
    }
    iff->addHandler(IFF_ID("VERS"), &NISLoad::handle_VERS_Chunk, nis, user, 0);
    iff->addHandler(IFF_ID("INFO"), &NISLoad::handle_INFO_Chunk, nis, user, 0);
    iff->addHandler(IFF_ID("NURB"), &NISLoad::handle_NURB_Chunk, nis, user, 0);
    iff->addHandler(IFF_ID("ANIM"), &NISLoad::handle_ANIM_Chunk, nis, user, 0);
    iff->addHandler(IFF_ID("PATH"), &NISLoad::handle_PATH_Chunk, nis, user, 0);
    iff->addHandler(IFF_ID("LEAD"), &NISLoad::handle_LEAD_Chunk, nis, user, 0);
    iff->addHandler(IFF_ID("FOLW"), &NISLoad::handle_FOLW_Chunk, nis, user, 0);
    iff->addHandler(IFF_ID("CMRA"), &NISLoad::handle_CMRA_Chunk, nis, user, 0);
    iff->addHandler(IFF_ID("CURV"), &NISLoad::handle_CURV_Chunk, nis, user, 0);
    const int result = iff->parse();
    const uint32_t version = context.nis->getVersion();
    if (result == 0 && !context.refused && version != NIS::kNative && version != NIS::kQV1) {
        return refuse(context, IFF_ID("VERS"), "is missing");
    }
    return result;
}

int NISLoad::handle_ANIM_Chunk(IFF* iff, IFFChunk* chunk, void*, void* user)
{
    NISLoadContext& context = contextOf(user);
    std::vector<uint8_t> body;
    if (!versionKnown(context, chunk->id) || !readBody(iff, chunk, context, body)) return 1;
    BodyReader in(body.data(), body.size());
    const int32_t count = in.i32();
    if (!in.fits(count, 16)) return finish(context, chunk->id, in);
    for (int32_t r = 0; r < count; ++r) {
        const std::string name = in.str();
        const int16_t keys = in.i16();
        const uint16_t flags = in.u16();
        if (!in.fits(keys, 32)) break;
        auto curve = std::make_unique<AnimCurve>();
        if (keys > 0) curve->keys.reserve(size_t(keys));
        curve->setWeighted((flags & 1) != 0);
        for (int16_t k = 0; k < keys; ++k) {
            const float time = in.f64f();
            const float value = in.f64f();
            // The curve searches its keys by time: they must come in order.
            if (in.ok() && (!std::isfinite(time) || (k > 0 && !(time >= curve->keys.back().time)))) {
                return refuse(context, chunk->id, ("record '" + name + "' has key times out of order").c_str());
            }
            float tangents[4];
            for (float& t : tangents) t = in.f32();
            if (flags & 1) {
                addWeightedKey(*curve, time, value, tangents[0], tangents[1], tangents[2], tangents[3]);
            } else {
                curve->addKey(time, value, tangents[0], tangents[1], tangents[2], tangents[3]);
            }
        }
        const uint32_t pre = in.u32();
        const uint32_t post = in.u32();
        curve->setPreInfinity(EtInfinityType(int32_t(pre)));
        curve->setPostInfinity(EtInfinityType(int32_t(post)));
        if ((flags & 1) && keys > 0) in.skip(size_t(keys) * 2);
        if (!in.ok()) break;
        context.curves.add(name, std::move(curve));
    }
    return finish(context, chunk->id, in);
}

int NISLoad::handle_PATH_Chunk(IFF* iff, IFFChunk* chunk, void*, void* user)
{
    NISLoadContext& context = contextOf(user);
    std::vector<uint8_t> body;
    if (!versionKnown(context, chunk->id) || !readBody(iff, chunk, context, body)) return 1;
    BodyReader in(body.data(), body.size());
    const int32_t count = in.i32();
    if (!in.fits(count, 50)) return finish(context, chunk->id, in);
    for (int32_t r = 0; r < count; ++r) {
        const std::string name = in.str();
        const uint8_t follow = in.u8();
        const uint32_t frontAxis = in.u32();
        const uint32_t upAxis = in.u32();
        const std::string positionCurve = in.str();
        const std::string twistCurve = in.str();
        in.str();
        in.str();
        const float start = in.f64f();
        const float end = in.f64f();
        const std::string curve3D = in.str();
        const uint8_t parametric = in.u8();
        const int32_t segments = in.i32();
        if (!in.fits(segments, 8)) break;
        auto path = std::make_unique<MotionPath>();
        path->setFollow(follow != 0);
        path->setTwistAxis(int32_t(frontAxis));
        path->setUpAxis(int32_t(upAxis));
        path->setParametric(parametric != 0);
        for (int32_t s = 0; s < segments; ++s) path->addSegment(in.f64f());
        if (!in.ok()) break;
        path->setMayaCurve("frontTwist", context.curves.get(twistCurve));
        path->setMayaCurve("uValue", context.curves.get(positionCurve));
        path->setTimes(start, end);
        path->setCurve3D(context.nis->getCurve3D(curve3D));
        context.nis->addMotionPath(name, std::move(path));
    }
    return finish(context, chunk->id, in);
}

int NISLoad::handle_LEAD_Chunk(IFF* iff, IFFChunk* chunk, void*, void* user)
{
    NISLoadContext& context = contextOf(user);
    std::vector<uint8_t> body;
    if (!versionKnown(context, chunk->id) || !readBody(iff, chunk, context, body)) return 1;
    BodyReader in(body.data(), body.size());
    const int32_t count = in.i32();
    if (!in.fits(count, 84)) return finish(context, chunk->id, in);
    for (int32_t r = 0; r < count; ++r) {
        const std::string name = in.str();
        const std::string pathName = in.str();
        auto leader = std::make_unique<MotionLeader>();
        leader->setNodeName(name);
        readNodeMotion(in, context, *leader);
        if (!in.ok()) break;
        if (MotionPath* path = context.nis->getMotionPath(pathName)) leader->attachToMotionPath(path);
        context.nis->addMotionLeader(name, std::move(leader));
    }
    return finish(context, chunk->id, in);
}
