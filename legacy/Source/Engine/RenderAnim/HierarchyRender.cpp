// A mesh object's own drawing through its joint hierarchy instance: each joint stack that is shown
// and carries something to draw hands its joint's meshes and greebles to the render proxy. The
// legacy meshes are stored in model space, so a joint at rest draws with the object's matrix alone;
// while an animator runs, a joint's meshes move by where the animators have it for the drawn frame
// against its rest frame. Drawing only: the simulation's frames (GetDeterministicMatrix) are not
// read here.
#include <vector>

#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/RenderAnim/MeshAnimator.h"

namespace {

bool HasSomethingToDraw(const HierarchyJoint& joint)
{
    return !joint.meshIndices.empty() || !joint.greebleIndices.empty();
}

}  // namespace

void HierarchyDynamic::render(const Camera* camera, const matrix4& root, MeshRenderProxy& proxy,
                              const MeshInstance* instance, uint32_t lod, float alpha, float greebleAlpha,
                              const vector4& colour, int32_t mode) const
{
    m_drawn = Drawn{root, instance, lod, alpha, greebleAlpha, colour, mode, m_drawn.count + 1};
    if (alpha == 0.0f || m_stacks.empty())
        return;
    const bool animating = isAnimating();
    // Where the animators have each joint this frame, parents first (kept for its capacity: every
    // drawn object asks; game thread only).
    static std::vector<matrix4> placed;
    if (animating)
        placed.resize(m_stacks.size());
    for (size_t i = 0; i < m_stacks.size(); ++i) {
        const JointAnimStack& entry = m_stacks[i];
        if (animating) {
            const matrix4& local = *entry.top()->updateCoordSys(entry.joint);
            placed[i] = m_parents[i] < 0 ? local : local * placed[static_cast<size_t>(m_parents[i])];
        }
        if (entry.visible == 0 || entry.joint == nullptr || !HasSomethingToDraw(*entry.joint))
            continue;
        matrix4 motion = matrix4::ident;
        if (animating) {
            // Model space into the joint's rest frame, then out of the frame it has now.
            matrix4 rest;
            invertMatrix(entry.joint->concatMatrix, rest);
            motion = rest * placed[i];
        }
        entry.joint->render(camera, root, motion, proxy, instance, lod, alpha, greebleAlpha, colour, mode);
    }
}
