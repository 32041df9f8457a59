// The motion file's chunk handlers both editions share (the form, NURB, ANIM, PATH, LEAD) and the
// records they read alike. Each reads its chunk's body whole, then decodes the records within it,
// so that nothing is read past the chunk and nothing is allocated beyond the bytes it holds.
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

// The user pointer has to be the NISLoadContext that parseMotion registered with the form handler;
// handle_nis passes the same one on to the inner handlers.
NISLoadContext& contextOf(void* user) { return *static_cast<NISLoadContext*>(user); }

// Refuses the load: one line naming the file and the chunk. The caller hears of it from the load's
// answer and goes on without the cinematic (a game's start fails on it), so it is no fatal report.
int refuse(NISLoadContext& context, uint32_t id, const char* why)
{
    const std::string line = NISRefusalLine("NIS '%s': chunk '%s' %s; the cinematic is not loaded.", context.path,
                                            ChunkName(id).text, why);
    // The first refusal is the one the load reports. Later ones are still traced but do not
    // replace it.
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
    // The position is compared first because len - pos is unsigned and would wrap. At position 180
    // of a 200-byte file, a size of 20 passes and 21 is refused. Checking before the resize also
    // keeps a bogus size from causing a huge allocation.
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
    // The version lives in the NIS, so chunk order matters: VERS has to come before any chunk
    // whose handler asks here.
    if (NIS::isKnownVersion(context.nis->getVersion())) return true;
    refuse(context, id, "comes before a known VERS");
    return false;
}

// Record loops leave with a plain break when a read fails. The reader's failure sticks, so this
// single check afterwards turns it into the refusal. Bytes left over after the last record are not
// an error.
int finish(NISLoadContext& context, uint32_t id, BodyReader& in)
{
    if (!in.ok()) return refuse(context, id, "holds a record that runs past its end");
    return 0;
}


int readClock(NISLoadContext& context, uint32_t id, BodyReader& in)
{
    const int32_t fps = in.i32();
    const int32_t start = in.i32();
    const int32_t end = in.i32();
    // Failed reads give 0, so the clock is set only once all three values are known to be real.
    if (!in.ok()) return finish(context, id, in);
    context.nis->setFramesPerSecond(float(fps));
    context.nis->setStartEnd(start, end);
    return 0;
}

bool readFollowerNames(BodyReader& in, FollowerRecord& record)
{
    record.name = in.str();
    record.leader = in.str();
    record.typeWord = in.str();
    record.objectName = in.str();
    // One check is enough for the four names: after the first failed read, the later ones fail too
    // and return empty strings.
    return in.ok();
}

EntType followerType(const FollowerRecord& record)
{
    // An unknown word is traced but does not refuse the load; the record goes on with the type
    // NUMBER_EntTypes.
    const EntType type = NISLoad::decodeEntType(record.typeWord.c_str());
    if (toIndex(type) >= NUMBER_EntTypes) {
        dbTracefAux("Error: NIS tried to load unknown EntType '%s'\n", record.typeWord.c_str());
    }
    return type;
}

void traceFollowerError(const FollowerRecord& record)
{
    dbTracefAux("NIS Error: ent '%s' of type '%s' has an error, not added to the NIS!\n", record.objectName.c_str(),
                record.typeWord.c_str());
}

bool readFollowerMotion(BodyReader& in, FollowerRecord& record, bool orderMayEnd)
{
    for (auto& curve : record.curves) curve = in.str();
    record.translation = in.vec64();
    record.rotation = in.vec64();
    // A record that ends its chunk without a rotate order turns in XYZ, where that is allowed.
    const uint32_t code = orderMayEnd && in.ok() && in.left() == 0 ? 0x58595A20u : in.u32();
    record.order = NISLoad::decodeRotateOrder(code);
    return in.ok();
}

int readFollowerRecords(NISLoadContext& context, uint32_t id, BodyReader& in, size_t least, bool orderMayEnd,
                        FileFollower file)
{
    const int32_t count = in.i32();
    // Rejects an impossible count before looping. A count that could not be read arrives as 0,
    // which passes here and skips the loop, leaving finish to refuse.
    if (!in.fits(count, least)) return finish(context, id, in);
    for (int32_t r = 0; r < count; ++r) {
        FollowerRecord record;
        if (!readFollowerNames(in, record)) break;
        const EntType type = followerType(record);
        // Curves are looked up only once the record is known whole.
        if (!readFollowerMotion(in, record, orderMayEnd)) break;
        file(context, record, type);
    }
    return finish(context, id, in);
}

// The count comes from the caller, which must have read everything ahead of the first record. The
// minimum is 5 * 4 + 5 * 8 = 60 bytes.
int readCameraRecords(NISLoadContext& context, uint32_t id, BodyReader& in, int32_t count, FileCamera file)
{
    // Five names' lengths and five doubles at the least.
    if (!in.fits(count, 60)) return finish(context, id, in);
    for (int32_t r = 0; r < count; ++r) {
        CameraRecord record;
        if (!readCamera(in, record)) break;
        file(context, record);
    }
    return finish(context, id, in);
}

bool readCamera(BodyReader& in, CameraRecord& record)
{
    record.name = in.str();
    record.eye = in.str();
    record.target = in.str();
    // This name and the last two doubles are read only to move past them; without that the next
    // record would start at the wrong byte.
    in.str();
    record.focalCurve = in.str();
    record.focal = in.f64f();
    record.aperture = in.f64f();
    record.third = in.f64f();
    in.f64();
    in.f64();
    return in.ok();
}

}  // namespace nisload

using nisload::BodyReader;
using nisload::CameraRecord;
using nisload::FollowerRecord;
using nisload::contextOf;
using nisload::finish;
using nisload::followerType;
using nisload::placeFollower;
using nisload::readBody;
using nisload::readCamera;
using nisload::readClock;
using nisload::readFollowerMotion;
using nisload::readFollowerNames;
using nisload::refuse;
using nisload::setLens;
using nisload::traceFollowerError;
using nisload::versionKnown;

namespace {

// Translation and rotation curves, values and rotate order, shared by LEAD and FOLW.
void readNodeMotion(BodyReader& in, NISLoadContext& context, MotionNode& node)
{
    std::string curves[6];
    for (auto& name : curves) name = in.str();
    const vector3 translation = in.vec64();
    const vector3 rotation = in.vec64();
    // An unrecognised rotate order becomes 0 and is still set on the node; it does not refuse the
    // load.
    const uint32_t order = NISLoad::decodeRotateOrder(in.u32());
    // Leaves the node untouched, and no curve counted as used, unless the whole motion part was
    // read.
    if (!in.ok()) return;
    node.setNodeTranslation(translation);
    node.setNodeRotation(rotation);
    node.setRotateOrder(order);
    // A name that is empty or not in the table leaves its slot as it was. The first three names
    // are translation x, y, z and the last three rotation x, y, z.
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
    // Set ahead of the size check, so parseMotion knows the form was found even when it is refused
    // here.
    context.formSeen = true;
    ByteStream* stream = iff->stream();
    // Added in 64 bits, since a 32-bit sum of start and size could wrap and look small enough.
    if (uint64_t(chunk->start) + chunk->size > stream->GetLen()) {
        return refuse(context, IFF_ID("FORM"), "runs past the end of the file");
    }
    // The inner handlers are registered only once the form is found, then the nested parse below
    // dispatches to them. Names are resolved against what has been read so far, so ANIM and NURB
    // must come before the PATH that uses them, and PATH before LEAD.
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
    // Catches a form whose chunks raised no complaint, such as an empty one, but which never gave
    // a known version. An earlier refusal is left to stand.
    if (result == 0 && !context.refused && !NIS::isKnownVersion(version)) {
        return refuse(context, IFF_ID("VERS"), "is missing");
    }
    return result;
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
        // Each point is four doubles, 32 bytes. A zero or negative count passes and simply adds no
        // points.
        if (!in.fits(points, 32)) break;
        auto curve = std::make_unique<NURBSCurve>();
        curve->setDegree(degree);
        for (int32_t i = 0; i < points; ++i) {
            const float x = in.f64f(), y = in.f64f(), z = in.f64f(), w = in.f64f();
            curve->addCV(x, y, z, w);
        }
        const int32_t knots = in.i32();
        if (!in.ok()) break;
        // Needed before values.front() and values.back(), which are undefined on an empty vector.
        if (knots < 1) return refuse(context, chunk->id, ("record '" + name + "' has no knots").c_str());
        if (!in.fits(knots, 8)) break;
        std::vector<float> values(static_cast<size_t>(knots));
        for (float& k : values) k = in.f64f();
        // The first and last knots are added twice, so the curve gets two more than the file
        // lists. Six knots 0 0 0 1 1 1 become eight, the usual points + degree + 1 for a cubic
        // with four points.
        curve->addKnot(values.front());
        for (float k : values) curve->addKnot(k);
        curve->addKnot(values.back());
        if (!in.ok()) break;
        // Checked after in.ok(), so that a truncated record is reported as such and not as a bad
        // knot vector, and before precompute() works on the knots.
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
    // The least record is a name length of 4, key count and flags of 2 each, and two infinity
    // types of 4 each: 16 bytes.
    if (!in.fits(count, 16)) return finish(context, chunk->id, in);
    for (int32_t r = 0; r < count; ++r) {
        const std::string name = in.str();
        const int16_t keys = in.i16();
        const uint16_t flags = in.u16();
        // A key is two doubles and four floats, 32 bytes. A negative count passes and gives a
        // curve without keys, which is why the reserve and the later skip test for keys > 0:
        // converted to size_t it would be enormous.
        if (!in.fits(keys, 32)) break;
        auto curve = std::make_unique<AnimCurve>();
        if (keys > 0) curve->keys.reserve(size_t(keys));
        curve->setWeighted((flags & 1) != 0);
        for (int16_t k = 0; k < keys; ++k) {
            const float time = in.f64f();
            const float value = in.f64f();
            // The curve searches its keys by time: they must come in order.
            if (in.ok() && (!std::isfinite(time) || (k > 0 && !(time >= curve->keys.back().time)))) {
                // Equal times are allowed: 0, 1, 1 passes and 0, 2, 1 is refused, as is a time
                // that is not finite. in.ok() is tested first because a failed read yields 0,
                // which would be misreported as out of order.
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
        // Weighted curves carry two more bytes per key after the infinity types. They are not used
        // but must be passed over to reach the next record.
        if ((flags & 1) && keys > 0) in.skip(size_t(keys) * 2);
        if (!in.ok()) break;
        // If the name is already taken, the earlier curve stays and this one is destroyed.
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
        // These two names are read and dropped to keep the reader in step.
        in.str();
        in.str();
        const float start = in.f64f();
        const float end = in.f64f();
        const std::string curve3D = in.str();
        const uint8_t parametric = in.u8();
        const int32_t segments = in.i32();
        // Eight bytes per segment, checked before the loop so a corrupt count cannot make it run
        // on.
        if (!in.fits(segments, 8)) break;
        auto path = std::make_unique<MotionPath>();
        path->setFollow(follow != 0);
        path->setTwistAxis(int32_t(frontAxis));
        path->setUpAxis(int32_t(upAxis));
        path->setParametric(parametric != 0);
        for (int32_t s = 0; s < segments; ++s) path->addSegment(in.f64f());
        // Comes before the curve lookups, because each successful get() counts the curve as used
        // and would skew the statistics for a record that is then refused.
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
    // Two names, six curve names, six doubles and the rotate order: 8 + 24 + 48 + 4 = 84 bytes at
    // the least.
    if (!in.fits(count, 84)) return finish(context, chunk->id, in);
    for (int32_t r = 0; r < count; ++r) {
        const std::string name = in.str();
        const std::string pathName = in.str();
        auto leader = std::make_unique<MotionLeader>();
        leader->setNodeName(name);
        readNodeMotion(in, context, *leader);
        // readNodeMotion returns nothing, so its failure is seen here, before the leader is
        // attached or filed.
        if (!in.ok()) break;
        // A path name that is not found is no refusal: the leader is filed without a path and
        // keeps its own translation, rotation and curves.
        if (MotionPath* path = context.nis->getMotionPath(pathName)) leader->attachToMotionPath(path);
        context.nis->addMotionLeader(name, std::move(leader));
    }
    return finish(context, chunk->id, in);
}
