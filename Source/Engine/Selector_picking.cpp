// The selector's picking: the group targets of the frame, the mouse-over candidates and the
// choice among them, the band box's eligibility and scores. Each edition has its own.
#include "Source/Engine/Selector.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Source/Engine/Ent.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/ScriptGlobals.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/SelectionPredicates.h"
#include "Source/Engine/SensorsBlob.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipBatch.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Viewer.h"
#include "Source/Platform/CoreInput.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "Source/Engine/Selector_helpers.h"

namespace {

bool IsResourceType(EntType kind)
{
    return kind == EntType::Asteroid || kind == EntType::Salvage || kind == EntType::DustCloud || kind == EntType::Nebula;
}

}  // namespace

// ---- Group targets -------------------------------------------------------------------------

void Selector::updateSelTargs(const Selection&, SensorsBlobArray* blobs, bool inSensorsManager)
{
    buildSelTargs(blobs, inSensorsManager);
}

// Gives a resource group one icon. It needs two members or more, at least one of them in the
// render list, and a group that looks small enough on screen; a null group or a failed test adds
// nothing.
void Selector::buildMetaSelTargs(const Selection* group)
{
    if (group == nullptr || group->size() < 2)
        return;
    bool drawn = false;
    for (uint32_t i = 0; i < group->size() && !drawn; ++i)
        drawn = (*group)[i]->isInRenderList();
    if (!drawn)
        return;
    vector3 minimum, maximum, centre;
    group->getInterpolatedExtents(&minimum, &maximum, &centre);
    vector3 projected;
    const float depth = SelTarg::computeExt(centre, (maximum - minimum).length(), 0, projected);
    const Ent* first = (*group)[0];
    // Without a static record the threshold is 0, and no projected.z can be both above 0 and below
    // 0, so such a group gets no icon. The negated comparisons below also turn away a NaN.
    const float threshold = first->getStatic() != nullptr ? first->getStatic()->TOGroupMergeSize : 0.0f;
    if (!(projected.z > 0.0f) || !(projected.z < threshold))
        return;
    // The icon sits at the group's projected centre but takes the radius of the first member's own
    // target, not that of the whole group. The closing 75 is its priority, which the picking tests
    // compare with a member's TypePriority.
    const SelTarg* own = first->getSelTarg(0);
    addMetaSelTarg(group, vector2(projected.x, projected.y), own != nullptr ? own->m_screenRadius : 0.0f, depth, 24, 75);
}

// Rebuilds the icons from nothing: blobs, then pings, then resource groups. The clearing must come
// first, or old icons would pile up, and LinkGroupMembers last, when the icons from all three
// sources exist.
void Selector::buildSelTargs(SensorsBlobArray* blobs, bool inSensorsManager)
{
    clearMetaSelTargs();
    if (blobs != nullptr)
        blobs->addMetaSelTargs();
    if (s_addPingTargets != nullptr)
        s_addPingTargets(inSensorsManager);
    if (ResourceGroupManager* groups = ResourceGroupManager::i())
        for (Selection* group = groups->iteratorBegin(); group != nullptr; group = groups->iteratorNext())
            buildMetaSelTargs(group);
    LinkGroupMembers();
}

// ---- Mouse-over ----------------------------------------------------------------------------

Selection& Selector::findMouseOverCandidates(const Selection& objects, float x, float y)
{
    m_candidates.clear();
    const float ooAspect = 1.0f / SelectorParts::ViewAspect();
    for (uint32_t i = 0; i < objects.size(); ++i) {
        Ent* ent = objects[i];
        const SelTarg* target = ent->getSelTarg(0);
        if (target == nullptr || ent->isZombie() || ent->isLocalFlagSet(Ent::LF_OutOfView))
            continue;
        const EntType kind = ent->getEntType();
        if (kind == EntType::WeaponFire || kind == EntType::Volume || kind == EntType::DefenseField)
            continue;
        if (kind == EntType::Waypoint && !s_waypointsVisible())
            continue;
        const EntStatic* type = ent->getStatic();
        if (type != nullptr) {
            if (target->m_depth > type->selectionLimit)
                continue;
            // Area of the target's screen square, corrected for the view's shape: at an aspect of
            // 1.6 a radius of 0.1 gives 0.2 * 0.2 * 0.625 = 0.025. A selectionSizeMax of 0 means
            // no upper limit.
            const float diameter = 2.0f * target->m_screenRadius;
            const float area = diameter * diameter * ooAspect;
            if (area < type->selectionSizeMin || (type->selectionSizeMax > 0.0f && area > type->selectionSizeMax))
                continue;
        }
        // An object its group's icon stands for (an icon of at least its own priority) is picked
        // through the icon, as the band box leaves it to the icon too.
        if (const auto* icon = dynamic_cast<const MetaSelTarg*>(ent->getMetaSelTarg(0)))
            if (icon->m_priority >= SelectorParts::TypePriority(ent))
                continue;
        const bool hit = target->m_screenRadius < selectorTwkMinSelectionCircleRadius
                             ? target->isPointInCircle(x, y, 0.0f)
                             : target->intersectPoint(x, y);
        if (hit)
            m_candidates.push_back(ent);
    }
    m_mousePosition = vector2(x, y);
    // Marks where the direct hits end and the icon's members begin. With three direct hits and an
    // icon of five other objects, indices 0 to 2 are direct and 3 to 7 come from the icon;
    // chooseBestMouseOver relies on this split.
    m_directCandidates = m_candidates.size();
    if (const MetaSelTarg* icon = findMouseOverMeta(x, y))
        m_candidates.append(icon->getSelection());
    return m_candidates;
}

// Scores the candidates against the mouse position that findMouseOverCandidates stored, so that
// method has to run first. The previous mouse-over is cleared before anything else, and a blocked
// pointer therefore leaves nothing under the mouse.
void Selector::chooseBestMouseOver(const PriorityModifiers& priorities, const MixModifiers& mix)
{
    clearMouseOver();
    if (m_candidates.empty())
        return;
    if (s_pointerBlocked()) {
        updateSquadCount(SL_MouseOver);
        return;
    }
    const float aspect = SelectorParts::ViewAspect();
    int32_t best = -1;
    float bestScore = 0.0f;
    for (uint32_t j = 0; j < m_candidates.size(); ++j) {
        Ent* ent = m_candidates[j];
        const float base = SelectorParts::TypePriority(ent) * priorities.Apply(ent);
        float d = FLT_MAX;
        if (const SelTarg* target = ent->getSelTarg(0)) {
            // The horizontal offset is scaled by the aspect so both axes measure alike: at 1.5,
            // offsets of 0.2 and 0.4 become 0.3 and 0.4, a distance of 0.5.
            const float dx = (target->m_screenCentre.x - m_mousePosition.x) * aspect;
            const float dy = target->m_screenCentre.y - m_mousePosition.y;
            d = std::sqrt(dx * dx + dy * dy);
        }
        const float l = std::log(ent->getDistanceToCamera());
        if (!(l <= mix.depthLogMax))
            continue;
        // Nearness to the pointer, priority and nearness to the camera add up. With d 0.1,
        // dist2DModifier 10, base 5, depthLogMax 10, l 7 and depthModifier 2 the score is 9 + 5 +
        // 6 = 20.
        const float score = (1.0f - d) * mix.dist2DModifier + base + (mix.depthLogMax - l) * mix.depthModifier;
        // The strict comparison leaves a tie with the earlier candidate, so a direct hit beats an
        // equal icon member. A base of 0 or less rules an object out whatever its distance.
        if (base > 0.0f && score > 0.0f && (best < 0 || score > bestScore)) {
            best = static_cast<int32_t>(j);
            bestScore = score;
        }
    }
    if (best >= 0) {
        Ent* chosen = m_candidates[static_cast<uint32_t>(best)];
        const bool fromGroup = static_cast<uint32_t>(best) >= m_directCandidates && m_directCandidates < m_candidates.size();
        // An object reached through an icon lights up the icon's whole group, less members in
        // hyperspace; a direct hit lights up alone even if it belongs to a group.
        const auto* icon = fromGroup ? dynamic_cast<const MetaSelTarg*>(chosen->getMetaSelTarg(0)) : nullptr;
        if (icon != nullptr) {
            const Selection& members = icon->getSelection();
            for (uint32_t i = 0; i < members.size(); ++i) {
                if (members[i]->isInHyperspace())
                    continue;
                members[i]->setMouseOver(true);
                addToList(SL_MouseOver, members[i]);
            }
        } else if (!chosen->isInHyperspace()) {
            chosen->setMouseOver(true);
            addToList(SL_MouseOver, chosen);
        }
    }
    updateSquadCount(SL_MouseOver);
}

// ---- Band box ------------------------------------------------------------------------------

bool Selector::isBandBoxable(Ent* ent, uint32_t mask)
{
    if (ent == nullptr)
        return false;
    bool ok = (mask & 0x20) != 0 && ent->getEntType() == EntType::Waypoint;
    if ((mask & 0x40) != 0 && !ok)
        ok = IsResourceType(ent->getEntType()) && selIsEntHarvestable(ent);
    const bool shipOrSub = ent->getEntType() == EntType::Ship || ent->getEntType() == EntType::SubSystem;
    // This refusal comes before the two wider tests: a ship or subsystem that cannot be selected
    // is turned away here even when the mask's 0x400 bit would have let it in.
    if (shipOrSub && !ok && !selIsEntSelectable(ent))
        return false;
    ok = ok || AcceptedByBits(ent, mask);
    if ((mask & 0x400) != 0 && !ok)
        ok = selCanJoinStrikeGroup(ent) && (!selIsInStrikeGroup(ent) || selIsSingleBatch(ent));
    return ok;
}

void Selector::rectDrag(const Selection& objects, const PrimRectangle& rect, uint32_t mask,
                        const PriorityModifiers& priorities, const MixModifiers& mix)
{
    std::vector<EntWithPriority>& scored = BandBoxScratch();
    scored.clear();
    float bestScore = -FLT_MAX;
    bool shipsSeen = false;
    for (uint32_t i = 0; i < objects.size(); ++i) {
        Ent* ent = objects[i];
        const EntType kind = ent->getEntType();
        if (kind == EntType::Pebble || kind == EntType::Cloud)
            continue;
        SelTarg* target = ent->getSelTarg(0);
        if (target == nullptr || !target->isOnScreen())
            continue;
        const EntStatic* type = ent->getStatic();
        if (type != nullptr && target->m_depth > type->selectionLimit)
            continue;
        if (const auto* icon = dynamic_cast<const MetaSelTarg*>(ent->getMetaSelTarg(0)))
            if (icon->m_priority >= SelectorParts::TypePriority(ent))
                continue;
        if (ent->isZombie() || !isBandBoxable(ent, mask))
            continue;
        if (!(target->intersectRect(rect, false) > selectorTwkSelectionAreaNeeded))
            continue;
        const float l = std::log(ent->getDistanceToCamera());
        if (l > mix.depthLogMax)
            continue;
        // Unlike the mouse-over score this has no pointer term and no floor at 0, so low and
        // negative scores also go on to GatherScored, along with the best. With depthLogMax 10, l
        // 7, depthModifier 2, a type priority of 50 and a modifier of 1.5 it is 6 + 75 = 81.
        const float score = (mix.depthLogMax - l) * mix.depthModifier + SelectorParts::TypePriority(ent) * priorities.Apply(ent);
        scored.push_back({ent, score});
        bestScore = std::max(bestScore, score);
        if (kind == EntType::Ship)
            shipsSeen = true;
    }
    GatherScored(scored, bestScore, shipsSeen, mix.priorityMin);
}
