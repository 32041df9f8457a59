// The interface engine's clicks and band box in the selection state: a left click and the band box
// each frame, from the mouse or a
// pad's right trigger, with the flags of the command mode (the right click, the add and eye
// variants and the box's rectangle are MainUIImpl_clickDispatch.cpp's).
#include <algorithm>
#include <cmath>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/Cursor.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/MainUICommands.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/MainUIImpl_selectionParts.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SelectionPredicates.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Viewer.h"
#include "Source/Platform/CoreInput.h"


namespace {

// The pad's channels, by name through the core input (false without a pad or an input).
bool SelCoreInputPad(const int* ids, float* values)
{
    const CoreInput* input = CoreInput::i();
    // A negative id marks a channel that was not found. Without the status channel there is no pad
    // to read, while any other missing channel just reads as zero.
    if (input == nullptr || ids[0] < 0)
        return false;
    for (int i = 0; i < 9; ++i)
        values[i] = ids[i] >= 0 ? input->AxisGet(ids[i]).value : 0.0f;
    return true;
}

void SelSetCursorType(int32_t type)
{
    if (g_pCursor != nullptr)
        g_pCursor->setType(type);
}

}  // namespace

// readPad reaches the pad through this pointer, so another source of the nine values can be put in
// its place.
bool (*MainUIImpl::s_padChannels)(const int* ids, float* values) = SelCoreInputPad;

void MainUIImpl::onClickLeft_SELECTION()
{
    if (!m_switches.mouseSelection)
        return;
    // Copied because the selector is changed below while this list is still in use.
    const Selection overs(MainUISel::kSelUnwatched, m_selector.getMouseOver());
    // The rally, eye and add modes take the click before any filtering, so they see everything
    // under the cursor.
    if (m_commandMode == MUI_CM_SetRallyObject) {
        selectionProcess(overs, false);
        return;
    }
    if (m_commandMode == MUI_CM_Eye) {
        onClickLeft_SELECTION_EYE();
        return;
    }
    if (m_commandMode == MUI_CM_Add) {
        onClickLeft_SELECTION_ADD();
        return;
    }
    Selection clicked(MainUISel::kSelUnwatched);
    overs.getElements(selIsEntSelectable, clicked);
    const bool own = clicked.areAnyElements(MainUISel::SelIsLocalPlayers);
    // Own ships among others: the click takes only the own ones.
    if (own && !clicked.areAllElements(MainUISel::SelIsLocalPlayers))
        clicked.makeElements(MainUISel::SelIsLocalPlayers);
    // A click on nothing clears both selections. In a forced mode the selection is kept, and the
    // click only resets the cursor and command mode at the end.
    if (clicked.empty() && !m_forced) {
        m_selector.clearSelected();
        m_selector.clearSelectedUncontrollable();
        return;
    }
    if (!clicked.empty()) {
        const int32_t mode = m_commandMode;
        const bool explicitCommand = m_explicitCommand;
        bool ordered = true;
        // Attack, repair, salvage capture and kamikaze give an order only when the command was
        // explicit; otherwise the click falls through to plain selection. The remaining modes
        // listed here order regardless.
        if (mode == MUI_CM_Attack && explicitCommand)
            IssueAttackCommand(clicked);
        else if (mode == MUI_CM_ForceAttack)
            IssueForceAttackCommand(clicked);
        else if (mode == MUI_CM_Guard)
            IssueGuardCommand(clicked);
        else if (mode == MUI_CM_Repair && explicitCommand)
            IssueRepairCommand(clicked);
        else if (mode == MUI_CM_Capture)
            IssueCaptureCommand(clicked);
        else if (mode == MUI_CM_SpecialAttack)
            IssueSpecialAttackCommand(clicked);
        else if (mode == MUI_CM_SalCap && explicitCommand)
            IssueSalCapCommand(clicked);
        else if (mode == MUI_CM_Kamikaze && explicitCommand)
            IssueKamikazeCommand(clicked);
        else
            ordered = false;
        // An order leaves the selection alone, since the selected ships are the ones carrying it
        // out.
        if (ordered) {
            commandModeTransition(MUI_CM_Normal, false, false);
            return;
        }
        if (clicked.areAllElements(MainUISel::SelIsShip)) {
            Ship* first = MainUISel::SelAsShip(clicked[0]);
            Selection group(MainUISel::kSelUnwatched, clicked);
            appendShipGroup(first, group);
            Squadron* squadron = first->getSquadron();
            StrikeGroup* strikeGroup = squadron != nullptr ? squadron->m_strikeGroup : nullptr;
            if (strikeGroup != nullptr && m_switches.groupSelectionByStrikegroup) {
                // Whether the clicked ship is already selected tells the first click from the
                // second, so repeated clicks narrow the choice from strike group to group.
                if (!m_selector.getSelected().has(first)) {
                    // A first click takes the whole strike group.
                    const bool onlyThatShip =
                        m_selector.getSelected().size() == 1 && m_selector.getSelected()[0] == first;
                    m_selector.clearSelected();
                    m_selector.clearSelectedUncontrollable();
                    // The members in squadron id order (the universe's map).
                    for (const auto& entry : universe->getSquadronIDMap()) {
                        // Each squadron of the strike group is represented by its lead ship;
                        // squadrons of other groups give null and are skipped.
                        Ship* member = entry.second != nullptr && entry.second->m_strikeGroup == strikeGroup
                                           ? entry.second->getLeadShip()
                                           : nullptr;
                        if (member == nullptr || onlyThatShip)
                            continue;
                        if (own)
                            m_selector.addToSelected(member, true);
                        else
                            m_selector.addToSelectedUncontrollable(member);
                    }
                } else {
                    // A second click takes just the ship's own group.
                    m_selector.clearSelected();
                    m_selector.clearSelectedUncontrollable();
                    if (own)
                        m_selector.moveToSelected(group, first);
                    else
                        m_selector.moveToSelectedUncontrollable(group);
                }
            } else if (own) {
                m_selector.moveToSelected(group, first);
            } else {
                m_selector.moveToSelectedUncontrollable(group);
            }
        } else if (own) {
            if (m_selector.isSelectedOnly(Selector::SC_ControllableSubSystem))
                publishSubSystemSelected();
            m_selector.moveToSelected(clicked, clicked[0]);
        } else {
            m_selector.moveToSelectedUncontrollable(clicked);
        }
        // Tested after the selection has changed, so the event is published only when the new
        // selection is purely controllable ships.
        if (m_selector.isSelectedOnly(Selector::SC_ControllableShip))
            publishShipsSelected();
    }
    SelSetCursorType(0);
    commandModeTransition(MUI_CM_Normal, false, false);
}

// Bits telling rectDrag which kinds of object the box may catch. Values combine: waypoint mode
// adds 32 to 2 for 34, and the rally object mode joins 32 and 16 as 48. Modes not listed give 0.
uint32_t MainUIImpl::bandBoxMask() const
{
    switch (m_commandMode) {
    case MUI_CM_Normal:
    case MUI_CM_Move:
        return m_waypointMode ? 34u : 2u;
    case MUI_CM_Attack:
    case MUI_CM_SalCap:
    case MUI_CM_Kamikaze:
        return 4u;
    case MUI_CM_ForceAttack:
        return 8u;
    case MUI_CM_Add:
    case MUI_CM_Guard:
    case MUI_CM_Dock:
        return 2u;
    case MUI_CM_Eye:
        return 16u;
    case MUI_CM_Harvest:
        return 64u;
    case MUI_CM_Repair:
        return 128u;
    case MUI_CM_SpecialAttack:
        return 256u;
    case MUI_CM_SetRallyObject:
        return 48u;
    case MUI_CM_Military:
        return 512u;
    case MUI_CM_NotInStrikeGroup:
        return 1024u;
    default:
        return 0u;
    }
}

// Fills all nine values and returns true only when a pad reports itself present; otherwise they
// are all zero.
bool MainUIImpl::readPad(float values[9])
{
    if (!m_padChannelsFound) {
        m_padChannelsFound = true;
        // The order fixes the indexes callers use: doBandbox reads the right trigger as values[2].
        static const char* const names[9] = {"xinput.status", "xinput.ltrig",  "xinput.rtrig",
                                             "xinput.lthumb", "xinput.rthumb", "xinput.ljoyx",
                                             "xinput.ljoyy",  "xinput.rjoyx",  "xinput.rjoyy"};
        if (const CoreInput* input = CoreInput::i())
            input->KeyFindBatch(const_cast<const char**>(names), m_padChannels, 9);
    }
    for (int32_t k = 0; k < 9; ++k)
        values[k] = 0.0f;
    if (s_padChannels(m_padChannels, values) && values[0] > 0.5f)
        return true;
    // Cleared again because the source may have filled in some values before the status test
    // failed.
    for (int32_t k = 0; k < 9; ++k)
        values[k] = 0.0f;
    return false;
}

void MainUIImpl::doBandbox(float dt)
{
    ++m_bandBoxFrames;
    // The pad: its right trigger grows a box centred on the screen while it is held.
    float pad[9];
    const bool padPresent = readPad(pad);
    if (padPresent) {
        // While the mouse's selection hold is active the trigger counts as released, so the two
        // cannot both draw a box.
        const float trigger = m_leftHold == &uiSelectHold ? 0.0f : pad[2];
        // The box ends when the trigger is released. It also cannot start outside the normal
        // state, though one already growing carries on in the band box state.
        if ((m_padBandBoxSize <= 0.0f && m_state != MUI_NormalState) || trigger <= 0.0f) {
            // A nonzero size means a box was open, so its catch is applied once; later idle frames
            // find zero and skip this.
            if (m_padBandBoxSize != 0.0f) {
                if (!m_selector.getSelecting().empty()) {
                    // Copied so that the processing does not depend on the selecting set, which is
                    // cleared just after.
                    const Selection boxed(MainUISel::kSelUnwatched, m_selector.getSelecting());
                    selectionProcess(boxed, true);
                }
                m_selector.clearSelecting();
                setUIState(MUI_NormalState);
            }
            m_padBandBoxSize = 0.0f;
        } else {
            if (m_padBandBoxSize <= 0.0f)
                setUIState(MUI_BandBoxState);
            // Held at 1/0.9: beyond it the box would leave the screen.
            m_padBandBoxSize = std::min(m_padBandBoxSize + trigger * dt, 1.0f / 0.9f);
            if (m_padBandBoxSize > 0.0f) {
                // The square stays centred as it grows: a full trigger for half a second gives
                // size 0.5, so x and y are 0.275 and the sides 0.45. At the limit it starts at 0
                // and spans 1.
                m_bandBoxRect.x = m_bandBoxRect.y = 0.5f - 0.45f * m_padBandBoxSize;
                m_bandBoxRect.width = m_bandBoxRect.height = 0.9f * m_padBandBoxSize;
            }
        }
    }
    const bool boxing = m_bandBoxing || m_padBandBoxSize > 0.0f;
    if (!m_switches.mouseSelection || !boxing)
        return;
    // The catch is rebuilt from scratch each frame, so objects that leave the box drop out.
    m_selector.clearSelecting();
    // Gives the reference below something empty to bind to when there is no viewer.
    static const Selection kNothing(MainUISel::kSelUnwatched);
    const Selection& drawn = g_pViewer != nullptr ? g_pViewer->renderlist : kNothing;
    // Only a forced mode uses its own priorities, and the range test keeps the index inside the
    // table. The mask still follows the command mode, forced or not.
    const int32_t ruleMode = m_forced && m_commandMode >= 0 && m_commandMode < kCommandModes ? m_commandMode
                                                                                             : MUI_CM_Normal;
    m_selector.rectDrag(drawn, m_bandBoxRect, bandBoxMask(), m_bandBoxPriorities[ruleMode], m_bandBoxMix);
}
