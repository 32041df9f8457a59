// The selector's picking in the legacy edition: the group targets projected through the frame's
// camera, the mouse-over candidates and the choice among them, the band box's eligibility and
// scores. Screen distances here are plain (no aspect correction), and an object deeper than the
// mix's logarithmic depth limit is never picked.
#include "Source/Engine/Selector.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/Ent/Resource/ResourceGroupManager.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/SelectionPredicates.h"
#include "Source/Engine/SensorsBlob.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Selector_helpers.h"

namespace {

// Gives null when the object has no group target, or has one that is not a MetaSelTarg.
const MetaSelTarg* GroupTargetOf(const Ent* ent) { return dynamic_cast<const MetaSelTarg*>(ent->getMetaSelTarg()); }

// An object its group's target stands for (a target of at least its own priority) is picked
// through that target.
bool CoveredByGroup(const Ent* ent)
{
    const MetaSelTarg* group = GroupTargetOf(ent);
    return group != nullptr && group->m_priority >= SelectorParts::TypePriority(ent);
}

}  // namespace

// Optional: while it is null, buildSelTargs skips the camera ping targets.
void (*Selector::s_addCameraPingTargets)(const Camera*, bool) = nullptr;

// ---- Group targets -------------------------------------------------------------------------

void Selector::updateSelTargs(const Camera* camera, const Selection&, SensorsBlobArray* blobs, bool inSensorsManager)
{
    // The selection passed in plays no part here; the targets are rebuilt from the blobs, the
    // pings, the squadrons and the resource groups.
    buildSelTargs(camera, blobs, inSensorsManager);
}

// A group gets one shared target only if it has at least two members, at least one of them is in
// the render list, and its projected circle is smaller than the merge size of its first member's
// type. Otherwise its members keep being picked one by one.
void Selector::buildMetaSelTargs(const Camera* camera, const Selection* group)
{
    if (camera == nullptr || group == nullptr || group->size() < 2)
        return;
    bool drawn = false;
    for (uint32_t i = 0; i < group->size() && !drawn; ++i)
        drawn = (*group)[i] != nullptr && (*group)[i]->isInRenderList();
    if (!drawn)
        return;
    vector3 minimum, maximum, centre;
    group->getInterpolatedExtents(&minimum, &maximum, &centre);
    float x = 0.0f, y = 0.0f, depth = 0.0f, radius = 0.0f;
    stScreenCircleCompute(centre, (maximum - minimum).length(), x, y, depth, radius, camera->getViewMatrix(),
                          camera->getProjectionMatrix());
    const Ent* first = (*group)[0];
    // A first member without static data gives a merge size of 0, which no positive radius can be
    // below, so such a group is never merged.
    const float mergeSize = first->getStatic() != nullptr ? first->getStatic()->TOGroupMergeSize : 0.0f;
    // Written as negated comparisons so that a NaN radius is turned away as well.
    if (!(radius > 0.0f) || !(radius < mergeSize))
        return;
    const SelTarg* own = first->getSelTarg();
    addMetaSelTarg(group, vector2(x, y), own != nullptr ? own->m_screenRadius : 0.0f, depth, 24, 75);
}

void Selector::buildSelTargs(const Camera* camera, SensorsBlobArray* blobs, bool inSensorsManager)
{
    // The old targets go first, since every call builds the whole set again. LinkGroupMembers
    // comes last, once each source has added its targets.
    clearMetaSelTargs();
    if (blobs != nullptr)
        blobs->addMetaSelTargs(camera);
    if (s_addCameraPingTargets != nullptr)
        s_addCameraPingTargets(camera, inSensorsManager);
    if (universe != nullptr)
        for (const auto& entry : universe->getSquadronIDMap())
            if (entry.second != nullptr)
                buildMetaSelTargs(camera, &entry.second->getShipSelection());
    if (ResourceGroupManager* groups = ResourceGroupManager::i())
        for (Selection* group = groups->iteratorBegin(); group != nullptr; group = groups->iteratorNext())
            buildMetaSelTargs(camera, group);
    LinkGroupMembers();
}

// ---- Mouse-over ----------------------------------------------------------------------------

Selection& Selector::findMouseOverCandidates(const Selection& objects, float x, float y)
{
    // The list is refilled on each call, and the reference returned is to the member itself, so
    // the next call overwrites what the caller sees.
    m_candidates.clear();
    for (uint32_t i = 0; i < objects.size(); ++i) {
        Ent* ent = objects[i];
        const SelTarg* target = ent != nullptr ? ent->getSelTarg() : nullptr;
        if (target == nullptr || ent->isZombie() || ent->isLocalFlagSet(Ent::LF_OutOfView))
            continue;
        const EntType kind = ent->getEntType();
        if (kind == EntType::WeaponFire || kind == EntType::Volume || kind == EntType::Nebula ||
            kind == EntType::DefenseField)
            continue;
        if (kind == EntType::Waypoint && !s_waypointsVisible())
            continue;
        if (const EntStatic* type = ent->getStatic()) {
            if (target->m_depth > type->selectionLimit)
                continue;
            // The area of the square around the target's circle, (2r) squared: a radius of 0.05
            // gives 0.01. A selectionSizeMax of 0 or less means no upper limit.
            const float size = 4.0f * target->m_screenRadius * target->m_screenRadius;
            if (size < type->selectionSizeMin || (type->selectionSizeMax > 0.0f && size > type->selectionSizeMax))
                continue;
        }
        // An object covered by its group is left out here; it can still come in below through the
        // group's target.
        if (CoveredByGroup(ent) || !target->intersectPoint(x, y))
            continue;
        m_candidates.push_back(ent);
    }
    m_mousePosition = vector2(x, y);
    // Marks where the direct hits end. With 3 direct hits and a group of 4 other members, indexes
    // 0 to 2 are direct and 3 to 6 came from the group; chooseBestMouseOver relies on this split.
    m_directCandidates = m_candidates.size();
    if (const MetaSelTarg* group = findMouseOverMeta(x, y)) {
        const Selection& members = group->getSelection();
        for (uint32_t i = 0; i < members.size(); ++i)
            m_candidates.push_back(members[i]);
    }
    return m_candidates;
}

void Selector::chooseBestMouseOver(const PriorityModifiers& priorities, const MixModifiers& mix)
{
    clearMouseOver();
    if (m_candidates.empty())
        return;
    // The old mouse-over is already cleared, so while the interface has the mouse nothing in the
    // world stays highlighted.
    if (s_pointerBlocked()) {
        updateSquadCount(SL_MouseOver);
        return;
    }
    int32_t best = -1;
    float bestScore = -FLT_MAX;
    for (uint32_t j = 0; j < m_candidates.size(); ++j) {
        Ent* ent = m_candidates[j];
        const float p = SelectorParts::TypePriority(ent) * priorities.Apply(ent);
        // Without a target of its own the object counts as immensely far from the mouse, which
        // sinks its score whenever dist2DModifier is positive.
        float d = FLT_MAX;
        if (const SelTarg* target = ent->getSelTarg()) {
            const float dx = target->screenX() - m_mousePosition.x;
            const float dy = target->screenY() - m_mousePosition.y;
            d = std::sqrt(dx * dx + dy * dy);
        }
        // The limit is compared in natural logarithms: a distance of 1000 gives about 6.9 and is
        // refused by a depthLogMax of 6.
        const float l = std::log(ent->getDistanceToCamera());
        if (l > mix.depthLogMax)
            continue;
        // Nearness to the mouse, priority and nearness to the camera add up. With d 0.2,
        // dist2DModifier 10, p 5, depthLogMax 10, l 7 and depthModifier 1 the score is 8 + 5 + 3 =
        // 16.
        const float score = (1.0f - d) * mix.dist2DModifier + p + (mix.depthLogMax - l) * mix.depthModifier;
        // The strict comparison lets the earlier candidate win a tie, and a priority of 0 or less
        // rules an object out however near it is.
        if (p > 0.0f && score > 0.0f && score > bestScore) {
            best = static_cast<int32_t>(j);
            bestScore = score;
        }
    }
    if (best < 0)
        return;
    Ent* chosen = m_candidates[static_cast<uint32_t>(best)];
    // If the winner came in through the group target, every member of that group gets the
    // mouse-over, not the winner alone.
    const bool fromGroup = m_directCandidates < m_candidates.size() && static_cast<uint32_t>(best) >= m_directCandidates;
    const MetaSelTarg* group = fromGroup ? GroupTargetOf(chosen) : nullptr;
    if (group != nullptr) {
        const Selection members(1u << SF_Unwatched, group->getSelection());
        for (uint32_t i = 0; i < members.size(); ++i) {
            members[i]->setMouseOver(true);
            addToList(SL_MouseOver, members[i]);
        }
    } else {
        chosen->setMouseOver(true);
        addToList(SL_MouseOver, chosen);
    }
    updateSquadCount(SL_MouseOver);
}

// ---- Band box ------------------------------------------------------------------------------

bool Selector::isBandBoxable(Ent* ent, uint32_t mask) const
{
    if (ent == nullptr)
        return false;
    const EntType kind = ent->getEntType();
    // Bit 0x20 admits waypoints and bit 0x40 harvestable objects. Either one settles the answer,
    // without the selectable test or AcceptedByBits.
    bool ok = (mask & 0x20) != 0 && kind == EntType::Waypoint;
    if (!ok && (mask & 0x40) != 0)
        ok = selIsEntHarvestable(ent);
    // For ships and subsystems no other mask bit can make up for being unselectable.
    if ((kind == EntType::Ship || kind == EntType::SubSystem) && !ok && !selIsEntSelectable(ent))
        return false;
    return ok || AcceptedByBits(ent, mask);
}

void Selector::rectDrag(const Selection& objects, const PrimRectangle& rect, uint32_t mask,
                        const PriorityModifiers& priorities, const MixModifiers& mix)
{
    // The working list is borrowed from BandBoxScratch and may hold earlier entries, so it is
    // emptied before use.
    std::vector<EntWithPriority>& scored = BandBoxScratch();
    scored.clear();
    float bestScore = -FLT_MAX;
    bool shipFound = false;
    for (uint32_t i = 0; i < objects.size(); ++i) {
        Ent* ent = objects[i];
        if (ent == nullptr)
            continue;
        const EntType kind = ent->getEntType();
        if (kind == EntType::Pebble || kind == EntType::Cloud)
            continue;
        SelTarg* target = ent->getSelTarg();
        if (target == nullptr || target->m_depth < 0.0f)
            continue;
        const EntStatic* type = ent->getStatic();
        if (type != nullptr && target->m_depth > type->selectionLimit)
            continue;
        if (ent->isZombie() || !isBandBoxable(ent, mask))
            continue;
        // A squadron drawn as one icon is boxed by its icon's circle: its members' own targets
        // give way to it, so testing only theirs would leave such a squadron unboxable.
        SelTarg* boxed = CoveredByGroup(ent) ? ent->getMetaSelTarg() : target;
        // The share must exceed the threshold: at 0.25, an object covered by exactly a quarter is
        // not taken.
        if (!(boxed->intersectRect(rect, false) > selectorTwkSelectionAreaNeeded))
            continue;
        const float l = std::log(ent->getDistanceToCamera());
        if (l > mix.depthLogMax)
            continue;
        // Unlike the mouse-over score, this one has no screen distance term. Priority 5 with a
        // modifier of 2, depthLogMax 10, l 7 and depthModifier 1 give 10 + 3 = 13.
        const float score = SelectorParts::TypePriority(ent) * priorities.Apply(ent) + (mix.depthLogMax - l) * mix.depthModifier;
        scored.push_back({ent, score});
        bestScore = std::max(bestScore, score);
        shipFound = shipFound || kind == EntType::Ship;
    }
    // The final choice needs the best score and whether any ship was boxed, both known only after
    // the whole loop, hence the second pass.
    GatherScored(scored, bestScore, shipFound, mix.priorityMin);
}
