// The interface engine's clicks and band box in the selection state as this edition has them: a
// left click selects what is under the cursor (own objects before others', a strike group's ship
// taking its strike group first and its own group on a second click) or gives the order of a
// command key's mode; and each frame the pending band box picks with the filter of the command
// mode (the right clicks are MainUIImpl_clickDispatch.cpp's, over MainUIImpl_clickSeams.h). The
// lists are the selector's; nothing here reaches the simulation except through the orders.
#include "Source/Engine/Cursor.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/MainUIImpl_selectionParts.h"
#include "Source/Engine/SelectionPredicates.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Viewer.h"

namespace {

constexpr uint32_t kClickUnwatched = 1u << SF_Unwatched;

// The modes whose left click gives an order on the clicked objects; some only when the mode came
// from its command key (from the mouse-over alone the click selects).
struct ClickOrder {
    int32_t mode;
    bool fromKey;
    void (MainUIImpl::*issue)(const Selection& targets);
};
constexpr ClickOrder kClickOrders[] = {
    {MUI_CM_Attack, true, &MainUIImpl::IssueAttackCommand},
    {MUI_CM_ForceAttack, false, &MainUIImpl::IssueForceAttackCommand},
    {MUI_CM_Guard, false, &MainUIImpl::IssueGuardCommand},
    {MUI_CM_Repair, true, &MainUIImpl::IssueRepairCommand},
    {MUI_CM_SpecialAttack, false, &MainUIImpl::IssueSpecialAttackCommand},
};

void ClickSetCursorType(int32_t type)
{
    if (g_pCursor != nullptr)
        g_pCursor->setType(type);
}

// The ships of a squadron, in its order.
void ClickAddSquadron(const Squadron* squadron, Selection& out)
{
    if (squadron == nullptr)
        return;
    for (Ent* ship : squadron->getShipSelection())
        if (!out.has(ship))
            out.push_back(ship);
}

// A strike group's member squadrons in its order, one after another: a squadron whose ships are
// exactly what was gathered so far adds nothing.
void ClickGatherStrikeGroup(const StrikeGroup& group, Selection& out)
{
    for (Squadron* squadron : group.getSquadrons()) {
        if (squadron == nullptr)
            continue;
        if (!out.empty() && out.equalContents(squadron->getShipSelection()))
            continue;
        ClickAddSquadron(squadron, out);
    }
}

}  // namespace

void MainUIImpl::onClickLeft_SELECTION()
{
    if (!m_switches.mouseSelection)
        return;
    // The eye and add modes have clicks of their own.
    switch (m_commandMode) {
    case MUI_CM_Eye:
        return onClickLeft_SELECTION_EYE();
    case MUI_CM_Add:
        return onClickLeft_SELECTION_ADD();
    default:
        break;
    }
    Selection clicked(kClickUnwatched);
    m_selector.getMouseOver().getElements(selIsEntSelectable, clicked);
    const bool own = clicked.areAnyElements(MainUISel::SelIsLocalPlayers);
    // Own objects among an enemy's or an ally's: the click takes only the own ones.
    if (own && (clicked.areAnyElements(selIsEntEnemy) || clicked.areAnyElements(selIsEntAlly)))
        clicked.makeElements(MainUISel::SelIsLocalPlayers);
    if (clicked.empty()) {
        if (!m_forced) {
            m_selector.clearSelected();
            m_selector.clearSelectedUncontrollable();
        }
        return;
    }
    for (const ClickOrder& order : kClickOrders) {
        if (order.mode == m_commandMode && (m_explicitCommand || !order.fromKey)) {
            (this->*order.issue)(clicked);
            commandModeTransition(MUI_CM_Normal, false, false);
            return;
        }
    }
    if (own) {
        if (clicked.areAllElements(MainUISel::SelIsShip)) {
            Ship* first = MainUISel::SelAsShip(clicked[0]);
            Selection group(kClickUnwatched, clicked);
            appendShipGroup(first, group);
            const Squadron* squadron = first->getSquadron();
            const StrikeGroup* strikeGroup = squadron != nullptr ? squadron->getStrikeGroup() : nullptr;
            if (strikeGroup != nullptr && !m_selector.getSelected().has(first)) {
                // A first click takes the whole strike group.
                Selection members(kClickUnwatched);
                ClickGatherStrikeGroup(*strikeGroup, members);
                m_selector.clearSelected();
                m_selector.moveToSelected(members, first);
            } else {
                // A second click on a strike group's ship takes just its own group.
                m_selector.clearSelected();
                m_selector.moveToSelected(group, first);
            }
        } else {
            if (m_selector.isSelectedOnly(Selector::SC_ControllableSubSystem))
                publishSubSystemSelected();
            m_selector.moveToSelected(clicked, clicked[0]);
        }
        if (m_selector.isSelectedOnly(Selector::SC_ControllableShip))
            publishShipsSelected();
    } else {
        m_selector.moveToSelectedUncontrollable(clicked);
    }
    ClickSetCursorType(0);
    commandModeTransition(MUI_CM_Normal, false, false);
}

uint32_t MainUIImpl::bandBoxMask() const
{
    // By command mode 0 to 23 (the picker's bits): the normal mode also boxes waypoints while
    // they are shown; the modes of no band box have none.
    static constexpr uint32_t kFilters[kCommandModes] = {
        2u,  4u, 8u, 2u, 16u, 2u, 64u, 2u, 128u, 0u, 0u, 0u,  // normal to capture
        0u,  0u, 0u, 0u, 0u,  0u, 256u, 48u, 0u, 0u, 0u, 512u,  // waypoint move to military
    };
    if (m_commandMode < 0 || m_commandMode >= kCommandModes)
        return 0u;
    if (m_commandMode == MUI_CM_Normal && m_waypointMode)
        return 34u;
    return kFilters[m_commandMode];
}

void MainUIImpl::doBandbox(float)
{
    ++m_bandBoxFrames;
    if (m_switches.mouseSelection && m_bandBoxing) {
        m_selector.clearSelecting();
        static const Selection kNothing(kClickUnwatched);
        const Selection& drawn = g_pViewer != nullptr ? g_pViewer->renderlist : kNothing;
        const int32_t ruleMode = m_forced && m_commandMode >= 0 && m_commandMode < kCommandModes ? m_commandMode
                                                                                                 : MUI_CM_Normal;
        m_selector.rectDrag(drawn, m_bandBoxRect, bandBoxMask(), m_bandBoxPriorities[ruleMode], m_bandBoxMix);
    }
    m_bandBoxing = false;
}
