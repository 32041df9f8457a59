/*
 * Keeps the interface's display state and moves its timed parts on frame by frame. Requests such
 * as fadeOut, wideScreenIn and wideScreenOut just store a target, a duration and a state;
 * fadeUpdate and wideScreenUpdate then advance them by dt and return true on the frame a movement
 * ends. setUIState and commandModeTransition are the paths for changing state and mode with their
 * side effects, while reset writes the same fields directly. The constructor registers the engine
 * with the selector and the sensors manager, and the destructor takes both registrations back
 * before it frees the blobs.
 */
#include "Source/Engine/MainUIImpl.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/Cursor.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SelectionPredicates.h"
#include "Source/Engine/SensorsBlob.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Viewer.h"
#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/WindowManage.h"
#include "Source/SoundManager/SoundManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

#include <string>

namespace {

// The ship an object stands for: itself, or the ship a subsystem is mounted on.

bool WindowSizeFromPlatform(int& width, int& height)
{
    WindowInterface* window = WindowInterface::i();
    if (window == nullptr)
        return false;
    width = window->getWidth();
    height = window->getHeight();
    // A window without area counts as no window, so wideScreenIn does not measure bars against a
    // zero height. The outputs are already written when this returns false.
    return width > 0 && height > 0;
}

// Indexed by the Sounds enum, so the entries must stay in the enum's order; the constructor loads
// each name into the slot of the same number.
const char* const kSoundNames[MainUIImpl::SoundCount] = {
    "data:sound/sfx/ui/game_space/UIE_MoveDiscOn",  "data:sound/sfx/ui/game_space/UIE_MoveDiscOff",
    "data:sound/sfx/ui/game_space/letterboxon",     "data:sound/sfx/ui/game_space/letterboxoff",
    "data:sound/sfx/ui/game_space/UIE_CommandBadClick",
};

}  // namespace

// ---- MainUIImpl ----------------------------------------------------------------------------------

bool (*MainUIImpl::s_windowSize)(int& width, int& height) = WindowSizeFromPlatform;
float muiTwkWidescreenAspect = 1.85f;
uint32_t MainUIImpl::s_renderedFrames = 0;
MainUIImpl::CinematicHooks MainUIImpl::m_cinematics;

// The disc and the selector are dereferenced here and must not be null. They are kept as
// references, so both must outlive the engine.
MainUIImpl::MainUIImpl(Movepad* movepad, Selector* selector, SensorsManager* sensors)
    : m_selector(*selector), m_movepad(*movepad), m_sensorsManager(sensors), m_sensorsBlobs(new SensorsBlobArray)
{
    // From here on each insertion or removal marks the ability bits stale, and getAbilityBits
    // recomputes them on demand.
    m_selector.addObserverToSelected(this);
    linkSensorsManager();
    for (int32_t sound = 0; sound < SoundCount; ++sound)
        m_sounds[sound].Load(kSoundNames[sound]);
    parseSelectionPriorities();
    m_fadeStartFrame = s_renderedFrames;
}

MainUIImpl::~MainUIImpl()
{
    // The selector lives on after the engine, and without this its next selection change would
    // call a destroyed observer.
    m_selector.removeObserverFromSelected(this);
    unlinkSensorsManager();
    releaseInput();
    delete m_sensorsBlobs;
    m_sensorsBlobs = nullptr;
}

// State and mode are assigned directly, not through setUIState and commandModeTransition, so a new
// game starts without a disc sound and even if the normal mode had been disabled.
void MainUIImpl::reset()
{
    m_enabledCommands = kAllCommands;
    // Zeroed outright because the state is overwritten below without setUIState, which would
    // otherwise give back the hide of the mine-radius state.
    m_cursorHideCount = 0;
    m_switches = Switches();
    m_args[0] = m_args[1] = m_args[2] = 0;
    m_selectionArgument = nullptr;
    m_state = MUI_NormalState;
    m_commandMode = MUI_CM_Normal;
    m_forced = m_sticky = m_explicitCommand = false;
    m_stickyMode = MUI_CM_Normal;
    // Sets bits 0 to 27, which covers the modes from MUI_CM_Normal to MUI_CM_NotInStrikeGroup.
    m_enabledModes = (1u << 28) - 1u;
    m_selector.clearAll();
    for (int32_t group = 1; group <= Selector::kHotKeyGroups; ++group) {
        m_selector.clearHotKeyGroup(group);
        m_selector.clearHotKeyGroupChangedFlag(group);
    }
    m_movepad.reset();
    m_keys.reset();
    m_middlePresses = m_leftClicks = m_rightClicks = 0;
    setBandBoxing(false);
    m_heldLeftIsBandBox = m_holdsHeightMode = false;
    leaveCameraMode();
    resetKeys();
    // The idle hold step is the empty function uiNULL, not a null pointer, so a hold step can be
    // called without a test.
    m_leftHold = m_rightHold = &uiNULL;
    m_rightPressConsumed = m_doublePressed = false;
    m_bandBoxRect = PrimRectangle{0.0f, 0.0f, 0.0f, 0.0f};
    m_padBandBoxSize = 0.0f;
    m_mouseOverRelation = 5;
    m_path.clear();
    m_cursorPlacements = 0;
    m_abilityBits = 0;
    // This must come after clearAll, whose removals can set the flag again. An empty selection has
    // no abilities, so zero bits are already right and need no recomputing.
    m_abilitiesStale = false;
    m_viewLock[0] = m_viewLock[1] = m_savedViewLock[0] = m_savedViewLock[1] = 0.0f;
    m_viewLock[2] = m_viewLock[3] = m_savedViewLock[2] = m_savedViewLock[3] = 1.0f;
    m_viewLockIndex = m_savedViewLockIndex = -1;
    fadeSet(0.0f);
    m_fadeColour = vector4(0.0f, 0.0f, 0.0f, 0.0f);
    m_fadeStartFrame = s_renderedFrames;
    m_edgePanDirection = 0;
    m_subsystemUnderMouse = false;
    m_letterboxState = LetterboxOff;
    m_letterboxProgress = m_letterboxFraction = 0.0f;
    m_letterboxDuration = 1.0f;
    m_letterboxAspect = muiTwkWidescreenAspect;
    m_letterboxDisabled = false;
    m_sensorsNear = m_sensorsSwitch = 100000.0f;
    m_sensorsFar = 150000.0f;
    m_backgroundDim = 1.0f;
    for (uint32_t& played : m_soundsPlayed)
        played = 0;
    m_forceAttackEnabled = true;
    m_waypointMode = m_pathInProgress = false;
    m_specialAttackKey = 0;
    m_tempPath.clear();
    m_tempPathObjects.clear();
    m_tempPathExists = false;
    m_activeScreens.clear();
    m_closedScreens.clear();
    m_userEvents.clear();
    m_cameraFocus.clear();
    m_cameraFocusChanges = 0;
    m_focusSteps = 0;
    m_zoomSteps = 0;
    m_persistentOrderFeedback = false;
    m_lastGroup = -1;
    // A time far in the past, together with group -1, keeps the first group key of a new game from
    // counting as a second press.
    m_lastGroupTime = -1.0e9;
    m_hotkeyEvents.clear();
    m_hotkeyGroupIssues = 0;
}

// Tells setUIState when the disc comes and goes. MUI_WaypointState (2) is not a disc state, though
// MUI_WaypointMoveState (4) is.
bool MainUIImpl::isDiscState(int32_t state)
{
    switch (state) {
    case MUI_MoveState:
    case MUI_WaypointMoveState:
    case MUI_HyperspaceState:
    case MUI_RallyPointState:
    case MUI_MineRadiusState:
    case MUI_MoveAttackState:
    case MUI_TempWaypointState:
        return true;
    default:
        return false;
    }
}

void MainUIImpl::setUIState(int32_t state)
{
    const int32_t old = m_state;
    m_state = state;
    if (state == MUI_NormalState) {
        // An index of -1 means nothing is locked; saving then would overwrite the last real
        // sub-view with the whole screen.
        if (m_viewLockIndex != -1) {
            std::copy(m_viewLock, m_viewLock + 4, m_savedViewLock);
            m_savedViewLockIndex = m_viewLockIndex;
            m_viewLock[0] = m_viewLock[1] = 0.0f;
            m_viewLock[2] = m_viewLock[3] = 1.0f;
            m_viewLockIndex = -1;
        }
    } else if (m_viewLockIndex == -1) {
        lockSceneSubView();
    }
    // Only the crossing into or out of the state counts, so setting it twice hides the cursor once
    // and the hide count stays balanced.
    if (old != MUI_MineRadiusState && state == MUI_MineRadiusState)
        ++m_cursorHideCount;
    else if (old == MUI_MineRadiusState && state != MUI_MineRadiusState)
        --m_cursorHideCount;
    // Going from move to normal plays just the off sound, and going from move to move-attack just
    // the on sound, since both are disc states.
    if (isDiscState(old) && !isDiscState(state))
        playSound(SoundDiscOff);
    if (isDiscState(state))
        playSound(SoundDiscOn);
}

void MainUIImpl::playSound(int32_t sound)
{
    if (sound < 0 || sound >= SoundCount)
        return;
    // Counted before the manager is looked up, so the count also rises when there is no sound
    // manager or the patch did not load.
    ++m_soundsPlayed[sound];
    SoundManager* manager = SoundManager::i();
    if (manager != nullptr && m_sounds[sound].isValid()) {
        void (*noCallback)(long) = nullptr;
        manager->PlayPatch(m_sounds[sound], -1, noCallback, -1L, 0.0f);
    }
}

int32_t MainUIImpl::CommandModeToCommand() const
{
    // The order kind of each mode 0 to 27: idle 0, move 1, attack 2, dock 4, resource 5, launch 6,
    // waypoint move 7, guard 9, capture 10, hyperspace 11, gate forming 13, gate use 14,
    // repair 15, mines 18, salvage 19, salvage capture 22, custom 24.
    // (An edition with fewer modes reads the first of them.)
    static const int32_t kinds[] = {0, 2, 2, 0, 0,  9, 5,  4,  15, 0, 18, 10, 7, 1,
                                    1, 11, 13, 14, 2, 6, 2, 2, 19, 0, 22, 24, 2, 0};
    static_assert(sizeof(kinds) / sizeof(kinds[0]) >= kCommandModes, "a kind for every command mode");
    // The mode is the index: guard, mode 5, gives 9, and kamikaze, mode 26, gives 2 like attack. A
    // mode outside the table gives idle.
    return m_commandMode >= 0 && m_commandMode < kCommandModes ? kinds[m_commandMode] : 0;
}

// ---- Fade ----------------------------------------------------------------------------------------

void MainUIImpl::fadeOut(float level, float time)
{
    m_fadeTarget = level;
    if (time < 0.0f)
        time = 0.0f;
    // The rate is signed and starts from the present level, so a new fade takes over from a
    // running one without a jump. From 0 to 1 in 2 seconds it is 0.5 per second; from 1 to 0.4 in
    // 3 seconds it is -0.2.
    m_fadeRate = time > 0.0f ? (level - m_fadeLevel) / time : std::numeric_limits<float>::max();
    m_fadeState = FadeFading;
}

void MainUIImpl::fadeSet(float level)
{
    m_fadeLevel = m_fadeTarget = level;
    m_fadeRate = 0.0f;
    // Level 0 must become FadeNone. Any other level needs FadeHeld, because fadeUpdate forces the
    // level to 0 in FadeNone.
    m_fadeState = level != 0.0f ? FadeHeld : FadeNone;
}

bool MainUIImpl::fadeUpdate(float dt)
{
    switch (m_fadeState) {
    case FadeNone:
        m_fadeLevel = 0.0f;
        return false;
    case FadeHeld:
        m_fadeLevel = m_fadeTarget;
        return false;
    case FadeFading:
    case FadeBack: {
        // The rate is the largest float for a fade of no time: scaled by dt it may overflow, and
        // any step that reaches the target ends the movement.
        const double step = static_cast<double>(dt) * static_cast<double>(m_fadeRate);
        const double remaining = static_cast<double>(m_fadeTarget) - static_cast<double>(m_fadeLevel);
        // Comparing magnitudes serves fades in both directions and stops an overshoot: with 0.03
        // left and a step of 0.05 the level lands exactly on the target. A fade already at its
        // target ends on its first update.
        if (std::fabs(step) >= std::fabs(remaining)) {
            const bool back = m_fadeState == FadeBack;
            m_fadeLevel = back ? 0.0f : m_fadeTarget;
            // A fade begun by fadeOut ends held even when its target is 0; only a fade back ends
            // in FadeNone.
            m_fadeState = back ? FadeNone : FadeHeld;
            return true;
        }
        m_fadeLevel += static_cast<float>(step);
        return false;
    }
    default:
        return false;
    }
}

// ---- Letterbox -----------------------------------------------------------------------------------

void MainUIImpl::wideScreenInWithSound(float time, float aspect)
{
    // The sound comes before the request is examined, so it is heard even when wideScreenIn then
    // ignores the call.
    playSound(SoundLetterboxOn);
    wideScreenIn(time, aspect, false);
}

void MainUIImpl::wideScreenIn(float time, float aspect, bool force)
{
    if (m_letterboxDisabled)
        return;
    switch (m_letterboxState) {
    case LetterboxOff:
        m_letterboxDuration = time;
        m_letterboxProgress = 0.0f;
        break;
    case LetterboxIn: {
        // Bars already in for one aspect move on towards another from the share of the new bars'
        // height that the present ones cover.
        const bool wider = aspect > m_letterboxAspect;
        // Bars that are already in stay as they are for an equal or narrower aspect unless the
        // caller forces the change.
        if (!wider && !force)
            return;
        int width = 0, height = 0;
        float covered = 0.0f;
        if (s_windowSize(width, height)) {
            // The bars' heights in pixels; a window at least as wide as an aspect needs none for
            // it. Without bars to measure by (under half a pixel: the window has that aspect or
            // is wider) the share is 0 and the bars take their full time.
            const float w = static_cast<float>(width), h = static_cast<float>(height);
            const float present = std::max(0.0f, h - w / m_letterboxAspect);
            const float coming = std::max(0.0f, h - w / aspect);
            // Dividing by the taller of the two bar heights keeps the share at 1 or below in
            // either direction. In a 1920 by 1080 window, going from 1.85 to 2.35 gives bars of
            // about 42 and 263 pixels in total, a share of about 0.16.
            const float divisor = wider ? coming : present;
            const float share = divisor >= 0.5f ? (wider ? present : coming) / divisor : 0.0f;
            covered = share >= 0.0f ? std::min(share, 1.0f) : 0.0f;
        }
        m_letterboxDuration = time;
        // Progress is in seconds, so the share is scaled by the new duration: 0.16 of a 2-second
        // move starts it at 0.32 seconds.
        m_letterboxProgress = covered * time;
        break;
    }
    default:
        // Bars already moving finish their course, and the new aspect is dropped.
        return;
    }
    m_letterboxState = LetterboxMovingIn;
    // Stored last, because the comparison and the present bar height above need the old aspect.
    m_letterboxAspect = aspect;
}

void MainUIImpl::wideScreenOutWithSound(float time)
{
    playSound(SoundLetterboxOff);
    wideScreenOut(time);
}

void MainUIImpl::wideScreenOut(float time)
{
    if (m_letterboxDisabled)
        return;
    // Bars interrupted on the way in count as fully in, because the way out is computed from a
    // share of 1. Bars that are off or already moving out are left alone.
    if (m_letterboxState == LetterboxMovingIn)
        m_letterboxFraction = 1.0f;
    else if (m_letterboxState != LetterboxIn)
        return;
    m_letterboxDuration = time;
    m_letterboxProgress = 0.0f;
    m_letterboxState = LetterboxMovingOut;
}

bool MainUIImpl::wideScreenUpdate(float dt)
{
    const bool moving = m_letterboxState == LetterboxMovingIn || m_letterboxState == LetterboxMovingOut;
    if (moving)
        m_letterboxProgress += dt;
    // A duration of 0 would divide by zero, so it counts as a completed share.
    float f = m_letterboxDuration != 0.0f ? m_letterboxProgress / m_letterboxDuration : 1.0f;
    bool ended = false;
    switch (m_letterboxState) {
    case LetterboxOff:
        f = 0.0f;
        break;
    case LetterboxIn:
        f = 1.0f;
        break;
    case LetterboxMovingIn:
        // The test is strict, so reaching the duration exactly does not yet end the move. With a
        // duration of 1 and steps of 0.25, the fourth update draws full bars and the fifth ends
        // the movement and returns true.
        if (m_letterboxProgress > m_letterboxDuration) {
            m_letterboxState = LetterboxIn;
            f = 1.0f;
            ended = true;
        }
        break;
    case LetterboxMovingOut:
        if (m_letterboxProgress > m_letterboxDuration) {
            m_letterboxState = LetterboxOff;
            f = 0.0f;
            ended = true;
        } else {
            // The way out runs the same progress backwards: a quarter of the time in, the bars
            // still show 0.75.
            f = 1.0f - f;
        }
        break;
    default:
        break;
    }
    // The taskbar's black background would follow the share while the bars move; it draws
    // nothing, so it is not told.
    if (m_letterboxFraction != f)
        m_letterboxFraction = f;
    return ended;
}

// ---- Per frame -----------------------------------------------------------------------------------

void MainUIImpl::attachCurrentPlayer(Player* player)
{
    m_player = player;
    // The pointer leads into the present universe and is taken only at this call, so the player
    // must be attached again when the universe is replaced.
    m_waypointManager = universe != nullptr ? &universe->getWaypointManager() : nullptr;
}

void MainUIImpl::enableCommand(uint32_t number, bool on)
{
    // A shift by 64 or more would be undefined, so numbers beyond the set are ignored. The mask is
    // 64 bits wide because command numbers pass 31; kamikaze, for example, is bit 46.
    if (number >= kCommandCount)
        return;
    if (on)
        m_enabledCommands |= 1ull << number;
    else
        m_enabledCommands &= ~(1ull << number);
}

bool MainUIImpl::commandModeTransition(int32_t mode, bool force, bool remember)
{
    // Refused before anything is written, so on false the old mode stands with all its flags.
    if (!isCommandModeEnabled(mode))
        return false;
    m_commandMode = mode;
    m_specialAttackKey = 0;
    m_forced = force;
    m_explicitCommand = false;
    m_sticky = remember;
    // Without remember, the old sticky mode stays stored, but the cleared flag says not to return
    // to it.
    if (remember)
        m_stickyMode = mode;
    return true;
}

Selection MainUIImpl::selectedControllableShips()
{
    Selection ships(1u << SF_Unwatched);
    const Player* local = universe != nullptr ? universe->getPlayer(static_cast<int32_t>(localPlayer())) : nullptr;
    for (Ent* ent : m_selector.getSelected()) {
        // The selection can also hold subsystems and other objects, and the cast to Ship below is
        // valid only after this test.
        if (ent->getEntType() != EntType::Ship)
            continue;
        // Without the null test, a ship without an owner would match a missing local player and be
        // taken as controllable.
        if (static_cast<Ship*>(ent)->getPlayerOwner() == local && local != nullptr)
            ships.push_back(ent);
    }
    return ships;
}

bool MainUIImpl::isScreenActive(const char* name) const
{
    // The stored strings are compared with the name's characters, so the match is exact and case
    // counts.
    return std::find(m_activeScreens.begin(), m_activeScreens.end(), name) != m_activeScreens.end();
}

void MainUIImpl::deactivateScreen(const char* name)
{
    auto found = std::find(m_activeScreens.begin(), m_activeScreens.end(), name);
    // A screen that is not open is not recorded as closed either.
    if (found == m_activeScreens.end())
        return;
    m_activeScreens.erase(found);
    m_closedScreens.emplace_back(name);
}

void MainUIImpl::focusOnSelection(const Selection& selection)
{
    // The focus is recorded even when it is empty or there is no camera; the camera itself is
    // moved only for a selection with members.
    m_cameraFocus = selection;
    ++m_cameraFocusChanges;
    if (g_pCameraCommand != nullptr && !selection.empty())
        g_pCameraCommand->focusOnSelection(selection, false, false);
}

void MainUIImpl::cameraZoom()
{
    ++m_zoomSteps;
    if (g_pCameraCommand != nullptr)
        g_pCameraCommand->cameraZoom(false);
}

// The interface's own clock (a group key pressed twice focuses the camera): it decides only what
// this machine shows and selects, never anything the simulation or a peer sees.
double MainUIImpl::now() const
{
    if (m_clock != nullptr)
        return m_clock();
    using namespace std::chrono;
    // The steady clock never runs backwards, so a change of the system time cannot fake or hide a
    // double press. Its starting point is arbitrary, so only differences between two readings mean
    // anything.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void MainUIImpl::publishHotkeyGroupEvent(int32_t group, const Selection& selection, int32_t code)
{
    // Only the number of members is kept, not the selection, and the entry is made even without an
    // event system. The published event carries the player and the group but not the code.
    m_hotkeyEvents.push_back({group, code, selection.count()});
    // The taskbar flashes the group's button on this event.
    if (GameEventSys* events = GameEventSys::Instance())
        events->PublishEvent(GameEventWithStatus<GameEventKind::NDHotkeyGroupSelected>(m_player, group));
}

