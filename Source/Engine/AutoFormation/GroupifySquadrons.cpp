/*
 * Merges overlapping spheres into clusters, working outwards from the target. The squadron version
 * builds the blobs, runs the index version over them and maps the indices back to squadrons. Blobs
 * keep their places in the vector throughout, since `order` and the groups refer to them by index.
 */
#include "Source/Engine/AutoFormation/GroupifySquadrons.h"

#include "Source/Engine/SquadronList.h"

namespace GroupifySquadrons {

void GenerateGroups(const vector3& target, std::vector<Blob>& blobs, std::vector<std::vector<size_t>>& out)
{
    // Negative when the target lies inside the sphere.
    for (Blob& blob : blobs)
        blob.nearDistance = (target - blob.position).length() - blob.radius;
    // Nearest first, keeping the given order among equal distances (an insertion sort: stable,
    // and the same on every peer).
    std::vector<size_t> order;
    for (size_t i = 0; i < blobs.size(); ++i) {
        size_t at = order.size();
        while (at > 0 && blobs[order[at - 1]].nearDistance > blobs[i].nearDistance)
            --at;
        order.insert(order.begin() + static_cast<std::ptrdiff_t>(at), i);
    }
    std::vector<std::vector<size_t>> groups(order.size());
    for (size_t g = 0; g < order.size(); ++g) {
        blobs[order[g]].group = g;
        groups[g].push_back(order[g]);
    }
    for (size_t a = 0; a < order.size(); ++a) {
        const Blob& first = blobs[order[a]];
        // A blob that overlaps this one starts nearer to the target than this one's far side, so
        // in sorted order the scan can stop there: a near distance of 100 and a radius of 50 give
        // 200.
        const float reach = first.nearDistance + 2.0f * first.radius;
        for (size_t b = a + 1; b < order.size() && blobs[order[b]].nearDistance <= reach; ++b) {
            const Blob& second = blobs[order[b]];
            if (first.group == second.group)
                continue;
            if ((first.position - second.position).length() < first.radius + second.radius) {
                // Copied first, since the loop rewrites second.group when it reaches that member.
                const size_t from = second.group;
                for (size_t member : groups[from]) {
                    blobs[member].group = first.group;
                    groups[first.group].push_back(member);
                }
                groups[from].clear();
            }
        }
    }
    out.insert(out.end(), groups.begin(), groups.end());
}

void GenerateGroups(const vector3& target, const SquadronList& squadrons, std::vector<std::vector<Squadron*>>& out)
{
    std::vector<Blob> blobs;
    for (Squadron* squadron : squadrons) {
        Blob blob;
        if (squadron == nullptr || !SquadGetFunc(*squadron, blob.position, blob.radius))
            continue;
        blob.squadron = squadron;
        blobs.push_back(blob);
    }
    std::vector<std::vector<size_t>> groups;
    GenerateGroups(target, blobs, groups);
    for (const auto& group : groups) {
        std::vector<Squadron*>& list = out.emplace_back();
        for (size_t member : group)
            list.push_back(blobs[member].squadron);
    }
}

}  // namespace GroupifySquadrons
