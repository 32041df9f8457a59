// The motion file's chunks that differ between editions: the version, the clock, the NURBS curves,
// the followers and the cameras, with this edition's first-game forms of the clock, the cameras and
// the object paths (CURV).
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

using namespace nisload;

namespace {

void readKeys(BodyReader& in, NISQV1Keys& keys, uint32_t count)
{
    // Times, shapes and six channels: 40 bytes a key.
    if (!in.fits(int64_t(count), 40)) return;
    keys.keyCount = count;
    keys.times.resize(count);
    keys.shape.resize(count);
    for (uint32_t k = 0; k < count; ++k) keys.times[k] = in.f32();
    for (uint32_t k = 0; k < count; ++k) {
        keys.shape[k].tension = in.f32();
        keys.shape[k].continuity = in.f32();
        keys.shape[k].bias = in.f32();
    }
    for (auto& channel : keys.channels) {
        channel.resize(count);
        for (uint32_t k = 0; k < count; ++k) channel[k] = in.f32();
    }
}

}  // namespace

int NISLoad::handle_VERS_Chunk(IFF* iff, IFFChunk* chunk, void*, void* user)
{
    NISLoadContext& context = contextOf(user);
    std::vector<uint8_t> body;
    if (!readBody(iff, chunk, context, body)) return 1;
    BodyReader in(body.data(), body.size());
    const uint32_t version = in.u32();
    if (!in.ok()) return finish(context, chunk->id, in);
    context.nis->setVersion(version);
    if (version != NIS::kNative && version != NIS::kQV1) {
        dbFatalfAux("NIS has unknown VERS: 0x%x", version);
        return refuse(context, chunk->id, "names a version this engine does not read");
    }
    return 0;
}

int NISLoad::handle_INFO_Chunk(IFF* iff, IFFChunk* chunk, void*, void* user)
{
    NISLoadContext& context = contextOf(user);
    std::vector<uint8_t> body;
    if (!versionKnown(context, chunk->id) || !readBody(iff, chunk, context, body)) return 1;
    BodyReader in(body.data(), body.size());
    NIS* nis = context.nis;
    if (nis->getVersion() == NIS::kNative) {
        const int32_t fps = in.i32();
        const int32_t start = in.i32();
        const int32_t end = in.i32();
        if (!in.ok()) return finish(context, chunk->id, in);
        nis->setFramesPerSecond(float(fps));
        nis->setStartEnd(start, end);
        return 0;
    }
    NISQV1Header& header = nis->qv1Header();
    header.reserved0 = in.u32();
    header.length = in.f32();
    header.reserved1 = in.u32();
    header.objectPathCount = in.u32();
    header.cameraCount = in.u32();
    header.reserved2 = in.u32();
    if (!in.ok()) return finish(context, chunk->id, in);
    const double frames = double(header.length) * 30.0;
    if (!(frames >= 0.0) || frames >= double(std::numeric_limits<int32_t>::max())) {
        return refuse(context, chunk->id, "gives a length outside the frame range");
    }
    nis->setFramesPerSecond(30.0f);
    nis->setStartEnd(0, int32_t(float(header.length) * 30.0f));
    return 0;
}

int NISLoad::handle_NURB_Chunk(IFF* iff, IFFChunk* chunk, void*, void* user)
{
    NISLoadContext& context = contextOf(user);
    std::vector<uint8_t> body;
    if (!versionKnown(context, chunk->id) || !readBody(iff, chunk, context, body)) return 1;
    BodyReader in(body.data(), body.size());
    const int32_t count = in.i32();
    // A name's length, degree, reserved, point count and knot count at the least.
    if (!in.fits(count, 20)) return finish(context, chunk->id, in);
    for (int32_t r = 0; r < count; ++r) {
        const std::string name = in.str();
        const int32_t degree = in.i32();
        in.u32();
        const int32_t points = in.i32();
        if (!in.fits(points, 32)) break;
        auto curve = std::make_unique<NURBSCurve>();
        curve->setDegree(degree);
        for (int32_t i = 0; i < points; ++i) {
            const float x = in.f64f(), y = in.f64f(), z = in.f64f(), w = in.f64f();
            curve->addCV(x, y, z, w);
        }
        const int32_t knots = in.i32();
        if (!in.ok()) break;
        if (knots < 1) return refuse(context, chunk->id, ("record '" + name + "' has no knots").c_str());
        if (!in.fits(knots, 8)) break;
        std::vector<float> values(static_cast<size_t>(knots));
        for (float& k : values) k = in.f64f();
        curve->addKnot(values.front());
        for (float k : values) curve->addKnot(k);
        curve->addKnot(values.back());
        if (!in.ok()) break;
        if (!curve->isValid()) {
            return refuse(context, chunk->id,
                          ("record '" + name + "' has a knot vector that does not fit its degree and points").c_str());
        }
        curve->precompute();
        context.nis->addCurve3D(name, std::move(curve));
    }
    return finish(context, chunk->id, in);
}

int NISLoad::handle_FOLW_Chunk(IFF* iff, IFFChunk* chunk, void*, void* user)
{
    NISLoadContext& context = contextOf(user);
    std::vector<uint8_t> body;
    if (!versionKnown(context, chunk->id) || !readBody(iff, chunk, context, body)) return 1;
    BodyReader in(body.data(), body.size());
    const int32_t count = in.i32();
    if (!in.fits(count, 92)) return finish(context, chunk->id, in);
    for (int32_t r = 0; r < count; ++r) {
        const std::string name = in.str();
        const std::string leaderName = in.str();
        const std::string typeWord = in.str();
        const std::string objectName = in.str();
        if (!in.ok()) break;
        const EntType type = decodeEntType(typeWord.c_str());
        const bool valid = toIndex(type) < NUMBER_EntTypes;
        if (!valid) dbTracefAux("Error: NIS tried to load unknown EntType '%s'\n", typeWord.c_str());
        auto follower = std::make_unique<MotionFollower>();
        follower->setNodeName(name);
        follower->setType(type, objectName.c_str(), 0);
        // Curves are looked up only once the record is known whole.
        std::string curves[6];
        for (auto& curve : curves) curve = in.str();
        const vector3 translation = in.vec64();
        const vector3 rotation = in.vec64();
        const uint32_t order = decodeRotateOrder(in.u32());
        if (!in.ok()) break;
        follower->setNodeTranslation(translation);
        follower->setNodeRotation(rotation);
        follower->setRotateOrder(order);
        follower->setLeader(context.nis->getMotionLeader(leaderName));
        for (unsigned i = 0; i < 3; ++i) follower->setNodeTranslationCurve(i, context.curves.get(curves[i]));
        for (unsigned i = 0; i < 3; ++i) follower->setNodeRotationCurve(i, context.curves.get(curves[3 + i]));
        MotionFollower* filed = follower.get();
        if (!context.nis->addMotionFollower(name, std::move(follower))) filed = nullptr;
        if (!valid) {
            dbTracefAux("NIS Error: ent '%s' of type '%s' has an error, not added to the NIS!\n", objectName.c_str(),
                        typeWord.c_str());
        } else if (filed) {
            filed->precache();
        }
    }
    return finish(context, chunk->id, in);
}

int NISLoad::handle_CMRA_Chunk(IFF* iff, IFFChunk* chunk, void*, void* user)
{
    NISLoadContext& context = contextOf(user);
    std::vector<uint8_t> body;
    if (!versionKnown(context, chunk->id) || !readBody(iff, chunk, context, body)) return 1;
    BodyReader in(body.data(), body.size());
    NIS* nis = context.nis;
    const int32_t count = in.i32();
    if (nis->getVersion() == NIS::kNative) {
        if (!in.fits(count, 60)) return finish(context, chunk->id, in);
        for (int32_t r = 0; r < count; ++r) {
            const std::string name = in.str();
            const std::string eyeName = in.str();
            const std::string targetName = in.str();
            in.str();
            const std::string focalCurve = in.str();
            const float focal = in.f64f();
            const float aperture = in.f64f();
            const float third = in.f64f();
            in.f64();
            in.f64();
            if (!in.ok()) break;
            auto camera = std::make_unique<MotionCamera>();
            MotionFollowerBase* eye = nis->getMotionFollower(eyeName);
            MotionFollowerBase* target = nis->getMotionFollower(targetName);
            if (eye) {
                eye->reverseAxis(2);
                camera->setEye(eye);
            }
            if (target) camera->setTarget(target);
            camera->setFocalLength(focal, aperture, third);
            camera->setFocalLengthCurve(context.curves.get(focalCurve));
            if (!eye && !target) continue;
            nis->addMotionCamera(name, std::move(camera));
        }
        return finish(context, chunk->id, in);
    }
    const uint32_t cameras = nis->qv1Header().cameraCount;
    if (!in.fits(int64_t(cameras), 12)) return finish(context, chunk->id, in);
    for (uint32_t r = 0; r < cameras; ++r) {
        auto record = std::make_unique<NISQV1CameraPath>();
        record->reserved0 = in.u32();
        const uint32_t keys = in.u32();
        record->reserved1 = in.u32();
        readKeys(in, record->keys, keys);
        if (!in.ok()) break;
        auto camera = std::make_unique<MotionCameraQV1>();
        camera->setCameraPath(nis->addQV1CameraPath(std::move(record)));
        camera->setFocalLength(21.8f, 31.928f, 24.0f);
        nis->addMotionCamera("Camera" + std::to_string(r), std::move(camera));
    }
    return finish(context, chunk->id, in);
}

int NISLoad::handle_CURV_Chunk(IFF* iff, IFFChunk* chunk, void*, void* user)
{
    NISLoadContext& context = contextOf(user);
    if (!versionKnown(context, chunk->id)) return 1;
    NIS* nis = context.nis;
    if (nis->getVersion() != NIS::kQV1) {
        // Object paths belong to first-game files; a native file's CURV has no header to follow.
        dbTracefAux("NIS '%s': chunk 'CURV' in a native motion file is passed over.", context.path);
        return 0;
    }
    std::vector<uint8_t> body;
    if (!readBody(iff, chunk, context, body)) return 1;
    BodyReader in(body.data(), body.size());
    const uint32_t paths = nis->qv1Header().objectPathCount;
    if (!in.fits(int64_t(paths), 28)) return finish(context, chunk->id, in);
    for (uint32_t r = 0; r < paths; ++r) {
        auto record = std::make_unique<NISQV1ObjectPath>();
        record->name = in.str();
        record->instance = in.u32();
        record->reserved0 = in.u32();
        record->reserved1 = in.u32();
        record->type = in.i32();
        const uint32_t keys = in.u32();
        record->reserved2 = in.u32();
        readKeys(in, record->keys, keys);
        if (!in.ok()) break;
        NISQV1ObjectPath* kept = nis->addQV1ObjectPath(std::move(record));
        if (kept->type < 0) continue;
        auto follower = std::make_unique<MotionFollowerQV1>();
        follower->attachToMotionPath(kept);
        const std::string name = follower->getName();
        nis->addMotionFollower(name, std::move(follower));
    }
    return finish(context, chunk->id, in);
}
