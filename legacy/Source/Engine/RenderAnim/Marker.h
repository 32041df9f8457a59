// A marker of a legacy render model: a named point hanging from a joint or another marker, where
// effects, sounds and engine burns attach, optionally animated by its own curves. The model file
// holds one "MRKR" form per marker: a "HEAD" chunk (names, rest position and angles as doubles)
// and an optional "KEYF" form of "ANIM" curves, one per animated channel.
//
// The rest transform is kept apart from the animation: getTransform answers the animated frame
// alone, so a marker without curves stands at the origin unturned whatever its rest. Angles are
// applied negated, at rest and animated alike. Owned by the render model. Game thread only.
#pragma once

#include <string>
#include <vector>

#include "Source/Engine/RenderAnim/AnimCurve.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector3.h"

class IFF;
class IFFChunk;

class QV2_Marker {
public:
    QV2_Marker() = default;
    ~QV2_Marker() = default;
    QV2_Marker(const QV2_Marker&) = delete;
    QV2_Marker& operator=(const QV2_Marker&) = delete;

    // Reads the rest of the current "MRKR" form into the marker: the result of the parse (0 when
    // every chunk read; a malformed chunk is reported naming the file and ends the parse).
    int load(IFF& iff);
    // The readers of the form's chunks, with the marker as the first context.
    static int HandleHEAD(IFF* iff, IFFChunk* chunk, void* marker, void*);
    static int HandleKEYF(IFF* iff, IFFChunk* chunk, void* marker, void*);
    static int HandleANIM(IFF* iff, IFFChunk* chunk, void* marker, void*);

    // The animated frame at `time`: the curves' rotation (negated angles) and translation; the
    // identity where the marker has no curves.
    matrix4 getTransform(float time) const;

    std::string m_name;
    std::string m_parentName;
    // Resolved by the render model against its joints and markers; -1 until then.
    int m_parentIndex = -1;
    matrix4 m_restTransform = matrix4::ident;
    vector3 m_restPosition = vector3(0.0f, 0.0f, 0.0f);
    // As read (x, y, z), not negated.
    vector3 m_restRotation = vector3(0.0f, 0.0f, 0.0f);
    AnimVector3 m_translation;
    AnimVector3 m_rotation;
};

namespace MarkerAnimation {
// The frame of the two tracks at `time`: rotation MakeRotateXYZ(-rx, -ry, -rz) in the upper 3 x 3
// (a track axis without a curve gives 0), the translation in row 3, element 15 one.
void update(float time, const AnimVector3& translation, const AnimVector3& rotation, matrix4& output);
}  // namespace MarkerAnimation

// The per-instance record of a marker on a render-model instance: the marker's current frame in
// model space.
struct MarkerInstance {
    MarkerInstance() {}
    matrix4 transform = matrix4::ident;
};
