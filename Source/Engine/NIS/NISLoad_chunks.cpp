// The motion file's chunk handlers. Each reads its chunk's body whole, then decodes the records
// within it, so that nothing is read past the chunk and nothing is allocated beyond the bytes it
// holds.
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "Source/Engine/NIS/NIS.h"
#include "Source/Engine/NIS/NISLoad.h"
#include "Source/Engine/NURBSCurve.h"
#include "Source/Engine/RenderAnim/AnimCurve.h"
#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/IFF.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

struct ChunkName {
    char text[5];
    explicit ChunkName(uint32_t id)
    {
        for (int i = 0; i < 4; ++i) {
            const char c = char((id >> (24 - 8 * i)) & 0xFF);
            text[i] = (c >= 32 && c < 127) ? c : '?';
        }
        text[4] = '\0';
    }
};

// Little-endian fields within one chunk body; every read past the end fails and sticks.
class BodyReader {
public:
    BodyReader(const uint8_t* data, size_t size) : m_p(data), m_left(size) {}

    bool ok() const { return m_ok; }
    size_t left() const { return m_left; }
    bool bytes(void* out, size_t n)
    {
        if (!m_ok || n > m_left) return m_ok = false;
        if (n) std::memcpy(out, m_p, n);
        m_p += n;
        m_left -= n;
        return true;
    }
    bool skip(size_t n)
    {
        if (!m_ok || n > m_left) return m_ok = false;
        m_p += n;
        m_left -= n;
        return true;
    }
    uint32_t u32()
    {
        uint8_t b[4] = {0, 0, 0, 0};
        bytes(b, 4);
        return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    }
    int32_t i32() { return int32_t(u32()); }
    uint16_t u16()
    {
        uint8_t b[2] = {0, 0};
        bytes(b, 2);
        return uint16_t(b[0] | b[1] << 8);
    }
    int16_t i16() { return int16_t(u16()); }
    uint8_t u8()
    {
        uint8_t b = 0;
        bytes(&b, 1);
        return b;
    }
    float f32()
    {
        const uint32_t bits = u32();
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }
    double f64()
    {
        const uint64_t lo = u32();
        const uint64_t hi = u32();
        const uint64_t bits = lo | hi << 32;
        double d;
        std::memcpy(&d, &bits, 8);
        return d;
    }
    float f64f() { return float(f64()); }
    std::string str()
    {
        const uint32_t n = u32();
        if (!m_ok || n > m_left) {
            m_ok = false;
            return std::string();
        }
        std::string s(reinterpret_cast<const char*>(m_p), n);
        m_p += n;
        m_left -= n;
        // The file's strings carry no terminator; one inside the bytes ends the name.
        return std::string(s.c_str());
    }
    vector3 vec64() { const float x = f64f(), y = f64f(), z = f64f(); return vector3(x, y, z); }
    // Whether `count` records of at least `size` bytes each can still follow.
    bool fits(int64_t count, size_t size)
    {
        if (count <= 0) return true;
        if (!m_ok || uint64_t(count) > m_left / (size ? size : 1)) return m_ok = false;
        return true;
    }

private:
    const uint8_t* m_p;
    size_t m_left;
    bool m_ok = true;
};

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
