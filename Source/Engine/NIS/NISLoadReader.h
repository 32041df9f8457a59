// What the motion file's chunk handlers share: the chunk's name for reports, a reader of one
// chunk's little-endian body, and the steps each handler takes (its body read whole, its refusal
// named by file and chunk).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/EntType.h"
#include "Source/Engine/NIS/NISLoad.h"
#include "Source/Engine/NIS/NIS.h"
#include "Source/FileIO/IFF.h"
#include "Source/Mathlib/vector3.h"
#include "src/Shared/Cross/Debug/Debug.h"

class IFF;
class IFFChunk;

namespace nisload {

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

NISLoadContext& contextOf(void* user);
// Refuses the load: one line naming the file and the chunk (1, to end the parse).
int refuse(NISLoadContext& context, uint32_t id, const char* why);
// The chunk's body, read whole when the file still holds it.
bool readBody(IFF* iff, IFFChunk* chunk, NISLoadContext& context, std::vector<uint8_t>& body);
// A chunk other than VERS before a known version.
bool versionKnown(NISLoadContext& context, uint32_t id);
// 0, or the refusal of a record that ran past the chunk's end.
int finish(NISLoadContext& context, uint32_t id, BodyReader& in);

// The chunk's body read whole (after a known version when `afterVersion`) and given to `read`,
// whose answer is the handler's; 1 when the body cannot be had.
template <class Read>
int withBody(IFF* iff, IFFChunk* chunk, void* user, bool afterVersion, Read read);

// The native clock (INFO): frames per second, start and end frame.
int readClock(NISLoadContext& context, uint32_t id, BodyReader& in);

// A follower record of FOLW.
struct FollowerRecord {
    std::string name;
    std::string leader;
    std::string typeWord;
    std::string objectName;
    std::string curves[6];  // translation x, y, z, then rotation x, y, z
    vector3 translation;
    vector3 rotation;
    uint32_t order = 0;
};
// Its four names; false when they run past the chunk.
bool readFollowerNames(BodyReader& in, FollowerRecord& record);
// The type word's object type, traced when unknown (15).
EntType followerType(const FollowerRecord& record);
// The trace of a follower whose type is unknown.
void traceFollowerError(const FollowerRecord& record);
// Its curves, values and rotate order; `orderMayEnd`: a record ending the chunk without its rotate
// order turns in XYZ. False when it runs past the chunk.
bool readFollowerMotion(BodyReader& in, FollowerRecord& record, bool orderMayEnd);
// FOLW's records after its count: each whole record, with its type (an unknown one traced as its
// names are read), handed to `file`; then the chunk's end checked. `least` is the smallest record's
// size.
using FileFollower = void (*)(NISLoadContext& context, const FollowerRecord& record, EntType type);
int readFollowerRecords(NISLoadContext& context, uint32_t id, BodyReader& in, size_t least, bool orderMayEnd,
                        FileFollower file);
// The record's values, rotate order, leader and curves onto the follower.
template <class Follower>
void placeFollower(Follower& follower, const FollowerRecord& record, NISLoadContext& context);

// A camera record of CMRA.
struct CameraRecord {
    std::string name;
    std::string eye;
    std::string target;
    std::string focalCurve;
    float focal = 0.0f;
    float aperture = 0.0f;
    float third = 0.0f;
};
// False when it runs past the chunk.
bool readCamera(BodyReader& in, CameraRecord& record);
// CMRA's `count` records, each handed to `file`; then the chunk's end checked.
using FileCamera = void (*)(NISLoadContext& context, const CameraRecord& record);
int readCameraRecords(NISLoadContext& context, uint32_t id, BodyReader& in, int32_t count, FileCamera file);
// The record's lens and focal length curve onto the camera.
template <class Camera>
void setLens(Camera& camera, const CameraRecord& record, NISLoadContext& context);
// A follower made from its record and filed under its name; its object's static data is loaded
// ahead unless the type is unknown (traced) or the name kept an earlier follower.
template <class Follower>
void fileFollower(NISLoadContext& context, const FollowerRecord& record, EntType type);
// A camera made from its record and filed when it has an eye or a target, its eye follower looking
// along its reversed z. `needsEye`: one without an eye is left out (with a warning when it has a
// target), before anything of it is set.
template <class Camera, bool needsEye>
void fileCamera(NISLoadContext& context, const CameraRecord& record);
template <class Camera>
void setLens(Camera& camera, const CameraRecord& record, NISLoadContext& context);

template <class Follower>
void placeFollower(Follower& follower, const FollowerRecord& record, NISLoadContext& context)
{
    follower.setNodeTranslation(record.translation);
    follower.setNodeRotation(record.rotation);
    follower.setRotateOrder(record.order);
    follower.setLeader(context.nis->getMotionLeader(record.leader));
    for (unsigned i = 0; i < 3; ++i) follower.setNodeTranslationCurve(i, context.curves.get(record.curves[i]));
    for (unsigned i = 0; i < 3; ++i) follower.setNodeRotationCurve(i, context.curves.get(record.curves[3 + i]));
}

template <class Camera>
void setLens(Camera& camera, const CameraRecord& record, NISLoadContext& context)
{
    camera.setFocalLength(record.focal, record.aperture, record.third);
    camera.setFocalLengthCurve(context.curves.get(record.focalCurve));
}

template <class Read>
int withBody(IFF* iff, IFFChunk* chunk, void* user, bool afterVersion, Read read)
{
    NISLoadContext& context = contextOf(user);
    std::vector<uint8_t> body;
    if ((afterVersion && !versionKnown(context, chunk->id)) || !readBody(iff, chunk, context, body)) return 1;
    BodyReader in(body.data(), body.size());
    return read(context, chunk->id, in);
}

template <class Follower>
void fileFollower(NISLoadContext& context, const FollowerRecord& record, EntType type)
{
    auto follower = std::make_unique<Follower>();
    follower->setNodeName(record.name);
    follower->setType(type, record.objectName.c_str(), 0);
    placeFollower(*follower, record, context);
    Follower* filed = follower.get();
    if (!context.nis->addMotionFollower(record.name, std::move(follower))) filed = nullptr;
    if (toIndex(type) >= NUMBER_EntTypes) {
        traceFollowerError(record);
    } else if (filed) {
        filed->precache();
    }
}

template <class Camera, bool needsEye>
void fileCamera(NISLoadContext& context, const CameraRecord& record)
{
    NIS* nis = context.nis;
    auto* eye = nis->getMotionFollower(record.eye);
    auto* target = nis->getMotionFollower(record.target);
    if (needsEye && !eye) {
        if (target) {
            dbTracefAux("NIS '%s': camera '%s' has a target but no eye follower ('%s'); it is left out.", context.path,
                        record.name.c_str(), record.eye.c_str());
        }
        return;
    }
    auto camera = std::make_unique<Camera>();
    if (eye) {
        eye->reverseAxis(2);
        camera->setEye(eye);
    }
    if (target) camera->setTarget(target);
    setLens(*camera, record, context);
    if (!eye && !target) return;
    nis->addMotionCamera(record.name, std::move(camera));
}

}  // namespace nisload
