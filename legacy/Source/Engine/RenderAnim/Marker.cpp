/*
 * Reads a marker from its form and works out its animated frame. load registers the chunk handlers
 * and runs the parse; each handler gets the marker back through its context pointer, the head
 * filling names and rest frame and each curve chunk adding one curve to the translation or
 * rotation track. getTransform later evaluates those two tracks. Rest and animated frames share
 * PutRotation, so both follow the same angle convention.
 */
#include "Source/Engine/RenderAnim/Marker.h"

#include <bit>
#include <cstdint>
#include <memory>

#include "Source/FileIO/IFF.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Render/Objects/PMXRead.h"

namespace {

// Bytes of one key: time and value as doubles, then four floats of tangents.
constexpr uint32_t kKeyBytes = 8 + 8 + 4 * 4;

// A little-endian double, narrowed: the curves and the rest hold floats.
bool ReadF64(IFFChunk* chunk, float& out)
{
    // The bytes are joined from the last to the first, so the result does not depend on the host's
    // byte order: 1.0, stored as six zero bytes, F0, 3F, becomes 0x3FF0000000000000. On a short
    // read out is left as it was.
    uint8_t bytes[8];
    if (!PMX::ReadBytes(chunk, bytes, 8))
        return false;
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | bytes[i];
    out = static_cast<float>(std::bit_cast<double>(bits));
    return true;
}

bool ReadF64Vector(IFFChunk* chunk, vector3& out)
{
    // The && both fixes the reading order x, y, z and stops at the first failure, which can leave
    // out partly written.
    return ReadF64(chunk, out.x) && ReadF64(chunk, out.y) && ReadF64(chunk, out.z);
}

void PutRotation(matrix4& out, const vector3& angles)
{
    // Copies a 3 x 3 matrix into the upper corner of a 4 x 4 one, so element 5 (row 1, column 2)
    // lands in element 6. The whole output is first reset to the identity, so a translation has to
    // be written after this call or it is lost.
    matrix3 r;
    r.MakeRotateXYZ(-angles.x, -angles.y, -angles.z);
    out = matrix4::ident;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            out.m[4 * row + column] = r.m[3 * row + column];
}

}  // namespace

int QV2_Marker::load(IFF& iff)
{
    iff.addHandler(IFF_ID("HEAD"), IFF_NRML, &QV2_Marker::HandleHEAD, this, nullptr, 0);
    iff.addHandler(IFF_ID("KEYF"), IFF_FORM, &QV2_Marker::HandleKEYF, this, nullptr, 0);
    return iff.parse();
}

int QV2_Marker::HandleKEYF(IFF* iff, IFFChunk*, void* marker, void*)
{
    // The curve handler is added on entering the form, and the marker is passed on as its context
    // before the nested parse starts.
    iff->addHandler(IFF_ID("ANIM"), IFF_NRML, &QV2_Marker::HandleANIM, marker, nullptr, 0);
    return iff->parse();
}

int QV2_Marker::HandleHEAD(IFF*, IFFChunk* chunk, void* context, void*)
{
    auto& marker = *static_cast<QV2_Marker*>(context);
    if (!PMX::ReadString(chunk, marker.m_name, PMX::kNameMax))
        return PMX::Malformed(chunk, "a marker's name runs past its head");
    if (!PMX::ReadString(chunk, marker.m_parentName, PMX::kNameMax))
        return PMX::Malformed(chunk, "a marker's parent name runs past its head");
    vector3 position, rotation;
    // Eight bytes after the names are passed over unread. With the six doubles that follow, the
    // head needs 56 bytes past its names.
    if (!PMX::Skip(chunk, 8) || !ReadF64Vector(chunk, position) || !ReadF64Vector(chunk, rotation))
        return PMX::Malformed(chunk, "a marker's head ends before its rest position and angles");
    // Position and angles are read into locals first, so a head cut short here leaves the marker's
    // rest values untouched.
    marker.m_restPosition = position;
    marker.m_restRotation = rotation;
    PutRotation(marker.m_restTransform, rotation);
    marker.m_restTransform.PutVector3InRow(3, position);
    return 0;
}

int QV2_Marker::HandleANIM(IFF*, IFFChunk* chunk, void* context, void*)
{
    auto& marker = *static_cast<QV2_Marker*>(context);
    std::string channelName;
    if (!PMX::ReadString(chunk, channelName, PMX::kNameMax))
        return PMX::Malformed(chunk, "a marker curve's channel name runs past its chunk");
    // The limit below divides the bytes left instead of multiplying the count, since 134217728
    // keys of 32 bytes would wrap to 0 in 32 bits. With 100 bytes left, 3 keys pass and 4 are
    // refused. The two infinities after the keys are not part of that limit; their own reads catch
    // a chunk that ends too soon.
    uint32_t keyCount = 0;
    if (!PMX::ReadU32(chunk, keyCount))
        return PMX::Malformed(chunk, "a marker curve ends before its key count");
    // A count of keys the chunk does not hold is refused before any key is made: a damaged count
    // could ask for more than any file holds.
    if (keyCount > PMX::BytesLeft(chunk) / kKeyBytes)
        return PMX::Malformed(chunk, "a marker curve counts more keys than its chunk holds");
    // Held by a unique_ptr so that each early return below frees the half-read curve.
    auto curve = std::make_unique<AnimCurve>();
    for (uint32_t i = 0; i < keyCount; ++i) {
        float time = 0.0f, value = 0.0f, tangents[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        if (!ReadF64(chunk, time) || !ReadF64(chunk, value))
            return PMX::Malformed(chunk, "a marker curve's key is cut off");
        for (float& tangent : tangents)
            if (!PMX::ReadF32(chunk, tangent))
                return PMX::Malformed(chunk, "a marker curve's key is cut off");
        curve->addKey(time, value, tangents[0], tangents[1], tangents[2], tangents[3]);
    }
    int32_t pre = 0, post = 0;
    if (!PMX::ReadI32(chunk, pre) || !PMX::ReadI32(chunk, post))
        return PMX::Malformed(chunk, "a marker curve ends before its infinities");
    // The range is checked on the plain integers, before the casts, so no number outside the
    // enum's first and last values reaches the curve.
    if (pre < kInfinityConstant || pre > kInfinityOscillate || post < kInfinityConstant || post > kInfinityOscillate)
        return PMX::Malformed(chunk, "a marker curve names an infinity there is none of");
    curve->setPreInfinity(static_cast<EtInfinityType>(pre));
    curve->setPostInfinity(static_cast<EtInfinityType>(post));
    const int32_t channel = AnimCurve::mapNameToChannel(channelName.c_str());
    curve->channel = channel;
    // Subtracting the first channel of the group turns the channel into an axis number, starting
    // at 0 for X. release() ends the unique_ptr's hold only when a track takes the curve;
    // otherwise it is freed on return.
    if (channel >= AnimCurve::kTranslateX && channel <= AnimCurve::kTranslateZ)
        marker.m_translation.attachCurve(static_cast<unsigned>(channel - AnimCurve::kTranslateX), curve.release());
    else if (channel >= AnimCurve::kRotateX && channel <= AnimCurve::kRotateZ)
        marker.m_rotation.attachCurve(static_cast<unsigned>(channel - AnimCurve::kRotateX), curve.release());
    // A curve of any other channel drives nothing and is dropped.
    return 0;
}

matrix4 QV2_Marker::getTransform(float time) const
{
    matrix4 out;
    MarkerAnimation::update(time, m_translation, m_rotation, out);
    return out;
}

void MarkerAnimation::update(float time, const AnimVector3& translation, const AnimVector3& rotation,
                             matrix4& output)
{
    vector3 at(0.0f, 0.0f, 0.0f), angles(0.0f, 0.0f, 0.0f);
    translation.evaluate(time, at);
    rotation.evaluate(time, angles);
    // Rotation first: PutRotation overwrites the whole matrix, row 3 included.
    PutRotation(output, angles);
    output.PutVector3InRow(3, at);
}
