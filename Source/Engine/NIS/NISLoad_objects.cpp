// The motion file's chunks that differ between editions: the version, the clock, the followers and
// the cameras, with this edition's first-game forms of the clock, the cameras and the object paths
// (CURV).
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

using nisload::BodyReader;
using nisload::contextOf;
using nisload::finish;
using nisload::readBody;
using nisload::readCameraRecords;
using nisload::readClock;
using nisload::readFollowerRecords;
using nisload::refuse;
using nisload::versionKnown;

namespace {

// Reads one key block, which lies in the file array by array, not key by key: all the times, then
// all the shape triples, then each channel in full. With 3 keys that is 12 bytes of times, 36 of
// shapes and 72 for the six channels, 120 in all. Changing the order of these loops would put
// values in the wrong arrays. Nothing is returned, so callers ask the reader whether it is still
// ok.
void readKeys(BodyReader& in, NISQV1Keys& keys, uint32_t count)
{
    // Times, shapes and six channels: 40 bytes a key.
    if (!in.fits(int64_t(count), 40)) return;
    // The arrays are sized after the length test, so a huge count in a damaged file is turned away
    // before memory is requested for it.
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

// Stores the version that the INFO, CMRA and CURV handlers branch on, so this chunk has to be
// handled before them for the right layout to be chosen.
int NISLoad::handle_VERS_Chunk(IFF* iff, IFFChunk* chunk, void*, void* user)
{
    NISLoadContext& context = contextOf(user);
    std::vector<uint8_t> body;
    if (!readBody(iff, chunk, context, body)) return 1;
    BodyReader in(body.data(), body.size());
    const uint32_t version = in.u32();
    // A body too short to hold the number leaves here, before setVersion can store a half-read
    // value.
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
    if (nis->getVersion() == NIS::kNative) return readClock(context, chunk->id, in);
    NISQV1Header& header = nis->qv1Header();
    // The first-game header is six four-byte fields in file order. Its two counts are kept because
    // CMRA and CURV take their loop limits from them, so INFO has to be handled before either.
    header.reserved0 = in.u32();
    header.length = in.f32();
    header.reserved1 = in.u32();
    header.objectPathCount = in.u32();
    header.cameraCount = in.u32();
    header.reserved2 = in.u32();
    if (!in.ok()) return finish(context, chunk->id, in);
    const double frames = double(header.length) * 30.0;
    // The negated comparison also refuses a NaN length, which would slip through a plain "less
    // than zero" test. The upper bound is needed because converting a float too large for int32_t
    // is undefined.
    if (!(frames >= 0.0) || frames >= double(std::numeric_limits<int32_t>::max())) {
        return refuse(context, chunk->id, "gives a length outside the frame range");
    }
    nis->setFramesPerSecond(30.0f);
    // The cast drops a part frame: a length of 2.55 gives 76.5, so the end is frame 76.
    nis->setStartEnd(0, int32_t(float(header.length) * 30.0f));
    return 0;
}

int NISLoad::handle_FOLW_Chunk(IFF* iff, IFFChunk* chunk, void*, void* user)
{
    NISLoadContext& context = contextOf(user);
    std::vector<uint8_t> body;
    if (!versionKnown(context, chunk->id) || !readBody(iff, chunk, context, body)) return 1;
    BodyReader in(body.data(), body.size());
    // Followers have no branch on the version: both file forms go through the same record reader
    // with the same arguments.
    return readFollowerRecords(context, chunk->id, in, 92, false, nisload::fileFollower<MotionFollower>);
}

int NISLoad::handle_CMRA_Chunk(IFF* iff, IFFChunk* chunk, void*, void* user)
{
    NISLoadContext& context = contextOf(user);
    std::vector<uint8_t> body;
    if (!versionKnown(context, chunk->id) || !readBody(iff, chunk, context, body)) return 1;
    BodyReader in(body.data(), body.size());
    NIS* nis = context.nis;
    // Both forms consume this leading number, but it limits the native reader alone; the
    // first-game loop runs on the header's camera count.
    const int32_t count = in.i32();
    if (nis->getVersion() == NIS::kNative) {
        return readCameraRecords(context, chunk->id, in, count, nisload::fileCamera<MotionCamera, false>);
    }
    const uint32_t cameras = nis->qv1Header().cameraCount;
    // Twelve bytes is the least a record can take, three words and no keys. Ten cameras therefore
    // need at least 120 bytes, and an absurd count is stopped before the loop.
    if (!in.fits(int64_t(cameras), 12)) return finish(context, chunk->id, in);
    for (uint32_t r = 0; r < cameras; ++r) {
        auto record = std::make_unique<NISQV1CameraPath>();
        record->reserved0 = in.u32();
        const uint32_t keys = in.u32();
        record->reserved1 = in.u32();
        readKeys(in, record->keys, keys);
        // Tested before the record is handed over, so a path cut short is not added. Cameras from
        // earlier rounds stay in the NIS.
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
    // Six four-byte fields make 24 of these 28 bytes, which leaves 4 as the least for the name;
    // keys come on top.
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
        // A path with a negative type is still stored in the NIS, but no follower is made for it.
        if (kept->type < 0) continue;
        auto follower = std::make_unique<MotionFollowerQV1>();
        follower->attachToMotionPath(kept);
        // The name is copied out first because the next call moves the follower away, and reading
        // it from there could meet an empty pointer.
        const std::string name = follower->getName();
        nis->addMotionFollower(name, std::move(follower));
    }
    return finish(context, chunk->id, in);
}
