// The in-game interface engine behind the facade (MainUI, which owns it with the selector and the
// move disc it links): the interface state and command mode, the enabled commands, the handlers'
// arguments, the input switches, the selection's ability bits, the sub-view the interface works
// in, the screen fade, the sensors blobs, the selection priorities, the held keys, the open
// screens, and the issue functions that turn the selection into orders through the send
// functions. The command handlers (muiCmd, MainUICommands.h) receive it. Game thread only, inside
// the frame; everything here is display state of this machine except the orders it sends.
#pragma once

#include <atomic>
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/EntID.h"
#include "Source/Engine/MainUIImpl_widths.h"
#include "Source/Engine/Movepad.h"
#include "Source/Engine/PrimRectangle.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Selector.h"
#include "Source/Mathlib/vector2.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"
#include "Source/SoundManager/PatchID.h"

class Ent;
class Player;
class Ship;
class SensorsBlobArray;
class SensorsManager;
class SquadronList;
class WaypointManager;

// The mouse's tuning values (registered by muiMouseRegisterTweaks as script globals): a left click
// with the disc up cancels it, or sends the order, or snaps the disc to a foot under the cursor;
// how far a clicked ship's squadron lead may be for the click to take it; how far the cursor must
// move for a band box (normalised screen units) and for the camera; the longest click (seconds).
extern bool muiTwkLeftClickCancels;
extern bool muiTwkLeftClickAcknowledges;
extern bool muiTwkLeftClickSnaps;
extern float muiTwkMaxDistanceForGroupSelection;
extern float muiTwkBandBoxThreshold;
extern float muiTwkCameraDragThreshold;
extern float muiTwkMouseClickSpeed;
void muiMouseRegisterTweaks();

// The interface's states (the numbers the handlers test).
enum MUI_States : int32_t {
    MUI_MoveState = 0,
    // A band box is being dragged (the name is older than the selection state's).
    MUI_SelectionState = 1,
    MUI_BandBoxState = 1,
    MUI_WaypointState = 2,
    MUI_WaypointMoveState = 4,
    MUI_HyperspaceState = 5,
    MUI_RallyPointState = 6,
    MUI_MineRadiusState = 7,
    MUI_MoveAttackState = 8,
    MUI_TempWaypointState = 9,
    // The selection state: clicks select and give orders to targets.
    MUI_NormalState = 10,
};

// The command modes: what the next click does.
enum MUI_CommandModes : int32_t {
    MUI_CM_Normal = 0,
    MUI_CM_Attack = 1,
    MUI_CM_ForceAttack = 2,
    MUI_CM_Add = 3,
    MUI_CM_Eye = 4,
    MUI_CM_Guard = 5,
    MUI_CM_Harvest = 6,
    MUI_CM_Dock = 7,
    MUI_CM_Repair = 8,
    MUI_CM_Cloak = 9,
    MUI_CM_Mine = 10,
    MUI_CM_Capture = 11,
    MUI_CM_WaypointMove = 12,
    MUI_CM_Move = 13,
    MUI_CM_ShipRelativeMove = 14,
    MUI_CM_Hyperspace = 15,
    MUI_CM_FormGate = 16,
    MUI_CM_HyperspaceViaGate = 17,
    MUI_CM_SpecialAttack = 18,
    MUI_CM_SetRallyObject = 19,
    MUI_CM_DefenseField = 20,
    MUI_CM_MoveAttack = 21,
    MUI_CM_Salvage = 22,
    MUI_CM_Military = 23,
    MUI_CM_SalCap = 24,
    MUI_CM_Custom = 25,
    MUI_CM_Kamikaze = 26,
    MUI_CM_NotInStrikeGroup = 27,
};

// The aspect the letterbox bars move in towards (registered with the interface's drawing tweaks).
extern float muiTwkWidescreenAspect;

class MainUIImpl final : public Selection::Observer {
public:
    // The facade's engine (the facade is made if needed).
    static MainUIImpl* i();
    // Links the disc, the selector and the sensors manager (none of them owned), observes the
    // selector's current selection, gives itself to the sensors manager, starts in the normal
    // state without a sound or a cursor change, loads its sounds and reads the selection
    // priorities.
    MainUIImpl(Movepad* movepad, Selector* selector, SensorsManager* sensors);
    ~MainUIImpl();
    MainUIImpl(const MainUIImpl&) = delete;
    MainUIImpl& operator=(const MainUIImpl&) = delete;
    // The current selection's observer: any change makes the ability bits be recomputed when next
    // read (a selection of thousands changes one member at a time).
    void Notify_Insertion(Ent*) override { m_abilitiesStale = true; }
    void Notify_Removal(Ent*) override { m_abilitiesStale = true; }
    // Back to the state of a new game: normal state and mode, every command enabled, nothing
    // selected, the disc put away, no keys held, no screens open, hooks and clock kept.
    void reset();

    // ---- Dispatch ----
    // Whether command n is in the enabled set (ids 0 to 47 here; the edition's count,
    // MainUIImpl_widths.h).
    static constexpr uint32_t kCommandCount = MainUIWidths::kCommandCount;
    // The command modes every per-mode table holds.
    static constexpr int32_t kCommandModes = MainUIWidths::kCommandModes;
    static constexpr uint64_t kAllCommands = (1ull << kCommandCount) - 1ull;
    bool isCommandEnabled(uint32_t number) const
    {
        return number < kCommandCount && (m_enabledCommands >> number & 1u) != 0;
    }
    void enableCommand(uint32_t number, bool on);
    uint64_t m_enabledCommands = kAllCommands;
    // The three integers the dispatcher stores before it calls a handler.
    int32_t m_args[3] = {0, 0, 0};
    // The selection that command 12 takes: an integer cannot carry it, so the caller leaves it
    // here and passes a nonzero first argument.
    const Selection* m_selectionArgument = nullptr;

    // ---- State and command mode ----
    int32_t getUIState() const { return m_state; }
    // Leaving for the normal state frees the locked sub-view (kept as the last one left); any
    // other state locks the sub-view of the scene (mask 2) that holds the cursor, unless one is
    // locked already. Entering MINERADIUS hides the cursor once (the hide count goes up by one)
    // and leaving it gives it back. Entering a disc state plays the disc's sound (again when
    // already in one); leaving the disc states plays its off sound.
    void setUIState(int32_t state);
    // The disc states: MOVE, WAYPOINT_MOVE, HYPERSPACE, RALLYPOINT, MINERADIUS, MOVEATTACK,
    // TEMP_WAYPOINT.
    static bool isDiscState(int32_t state);
    // The sub-view the interface works in: its rectangle (x0, y0, x1, y1 as fractions of the
    // display, y up from the bottom) and global index, -1 and the whole screen when none is
    // locked; the last one left.
    float m_viewLock[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    int32_t m_viewLockIndex = -1;
    float m_savedViewLock[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    int32_t m_savedViewLockIndex = -1;
    // Where the cursor is (0 to 1 across the display, y up from the bottom); false, and the
    // centre, without one (no window: nothing is under a mouse). Tests replace it.
    static bool (*s_cursorPosition)(float& x, float& y);
    // While above zero no cursor is drawn and no mouse-over is detected; not clamped.
    int32_t m_cursorHideCount = 0;
    int32_t getCommandMode() const { return m_commandMode; }
    // The mode was set by a command: mouse-over evaluation must not replace it.
    bool isCommandModeForced() const { return m_forced; }
    // The mode that mouse-over evaluation goes back to once a target is no longer under the mouse
    // (kept when a mode is set with remember).
    bool isCommandModeSticky() const { return m_sticky; }
    int32_t getStickyMode() const { return m_stickyMode; }
    // The mode came from an explicit command key (attack, repair, kamikaze): a left click on a
    // target gives the order. Cleared by every transition; the commands set it afterwards.
    bool m_explicitCommand = false;
    // A mode disabled in the mode-enable set changes nothing (false). Otherwise the mode becomes
    // current, the special-attack key goes back to 0, forced = force, the explicit-command flag is
    // cleared, and sticky = remember (remember also makes the mode the sticky mode); true.
    bool commandModeTransition(int32_t mode, bool force, bool remember);
    // The command modes (0 to 27 here) that transitions may reach (all at first).
    bool isCommandModeEnabled(int32_t mode) const
    {
        return mode >= 0 && mode < kCommandModes && (m_enabledModes >> mode & 1u) != 0;
    }
    void enableCommandMode(int32_t mode, bool on)
    {
        if (mode >= 0 && mode < kCommandModes)
            m_enabledModes = on ? (m_enabledModes | 1u << mode) : (m_enabledModes & ~(1u << mode));
    }
    uint32_t m_enabledModes = (1u << kCommandModes) - 1u;
    // The order kind (CommandType) of the current mode, which the mouse-over icon shows.
    int32_t CommandModeToCommand() const;

    // ---- The current selection's abilities (recomputed by selectionChanged) ----
    enum AbilityBits : uint32_t {
        AbAttack = 0x1,
        AbGuard = 0x2,
        AbDock = 0x4,
        AbRepair = 0x8,
        // Only when every selected ship can capture.
        AbCapture = 0x10,
        AbHarvest = 0x20,
        AbHyperspaceViaGate = 0x40,
        AbFormGate = 0x80,
        AbSalvage = 0x100,
        AbSalCap = 0x200,
        AbCustom = 0x400,
    };
    // An ability and the bit it sets (the tables of MainUIImpl_abilitySeams.h).
    struct AbilityBit {
        int32_t ability;
        uint32_t bit;
    };
    uint32_t getAbilityBits()
    {
        if (m_abilitiesStale)
            selectionChanged();
        return m_abilityBits;
    }

    // ---- Input switches (set through the facade) ----
    struct Switches {
        bool mouseSelection = true;
        bool drawGUI = true;
        bool clickLeft = true;
        bool clickRight = true;
        // Stored only: middle presses act whatever its value.
        bool clickMiddle = true;
        bool dragLeft = true;
        bool dragRight = true;
        bool mousePanning = true;
        bool savedPanning = true;
        bool mouseOver = true;
        bool rightClickMenu = true;
        // 0 the list menu, 1 the radial menu, others none.
        int32_t rightClickMenuType = 0;
        bool groupSelectionByStrikegroup = true;
        // The player may pan the camera.
        bool panning = true;
    };
    Switches m_switches;

    // ---- Selection priorities (the selection-priorities file) ----

    Selector::PriorityModifiers m_mouseOverPriorities[kCommandModes];
    Selector::PriorityModifiers m_bandBoxPriorities[kCommandModes];
    Selector::MixModifiers m_mouseOverMix;
    Selector::MixModifiers m_bandBoxMix;
    // The modes the mouse-over vote walks, in file order. This edition puts the normal mode in
    // when the file gives none; the legacy edition leaves it empty (the vote then stays normal).
    std::vector<int32_t> m_modeOrder;
    // Reads the file with the command modes, object kinds, relations and abilities defined as
    // globals (each edition its own, MainUIImpl_modes.cpp): "MouseOverMix" and "BandBoxMix", then
    // the entries of "MouseOverPriorities" and "BandBoxPriorities" by their "mode" (here an entry
    // without one takes the previous entry's and a mode outside 0 to 27 is ignored with a warning;
    // the legacy edition rejects both, its modes being 0 to 23), then "ModeOrder" up to its first
    // non-number. A file that is missing or fails (here also one lacking a mix table) is reported
    // naming it and leaves the rules at their defaults; false then. The rules are reset first.
    bool parseSelectionPriorities(const char* path = "data:UI\\SelectionPriorities.lua");

    // ---- Selection, disc, keys ----
    Selector& m_selector;
    Movepad& m_movepad;
    // The selected ships the local player controls.
    Selection selectedControllableShips();
    // Recomputes the ability bits from the current selection: each bit when a selected ship (or
    // the ship of a selected subsystem) can do it now, the capture bit only when there is such a
    // ship and every one of them can capture.
    void selectionChanged();
    // The disc's height (Shift, or a left drag) and, in MINERADIUS with Control, depth modes. The
    // cursor hides while either is on and the left drag becomes the disc's.
    void enterMovepadHeightMode();
    // False unless a mode was switched off and neither is still on.
    bool leaveMovepadHeightMode();
    void tryToSnapToSquadFoot() { m_movepad.tryToSnapToSquadFoot(); }
    // Puts the cursor where the disc's point is on screen.
    void placeCursorOnDisc();
    uint32_t m_cursorPlacements = 0;
    // Captures the cursor while a band box is dragged, and frees it after.
    void setBandBoxing(bool on);
    bool isKeyHeld(int32_t virtualKey) const { return virtualKey >= 0 && virtualKey < 256 && m_keys.test(virtualKey); }
    void setKeyHeld(int32_t virtualKey, bool held) { m_keys.set(static_cast<size_t>(virtualKey) & 255u, held); }
    bool m_bandBoxing = false;
    // The held-left action is a band box.
    bool m_heldLeftIsBandBox = false;
    // The interface keeps the disc's height mode itself (shift and control leave it alone).
    bool m_holdsHeightMode = false;
    bool m_forceAttackEnabled = true;
    // The waypoints-visible flag: waypoints are shown and may be picked (set by the waypoint
    // commands).
    bool m_waypointMode = false;
    bool m_pathInProgress = false;
    // The special attack key of mode 18.
    int32_t m_specialAttackKey = 0;
    // The temporary waypoint path being built (points and the objects they were placed on).
    std::vector<vector3> m_tempPath;
    std::vector<Ent*> m_tempPathObjects;
    bool m_tempPathExists = false;

    // ---- Screens ----
    bool isScreenActive(const char* name) const;
    void deactivateScreen(const char* name);
    void sendMainRegionUserEvent(int32_t event) { m_userEvents.push_back(event); }
    std::vector<std::string> m_activeScreens;
    std::vector<std::string> m_closedScreens;
    // Shows a screen over the game (the legacy edition's right-click menu): the screen manager
    // sits above this engine, so the program installs it; null, the screen is only listed.
    static void (*s_activateScreen)(const char* name);
    std::vector<int32_t> m_userEvents;

    // ---- Camera, sensors view, order feedback, fading ----
    void focusOnSelection(const Selection& selection);
    void focusNext() { ++m_focusSteps; }
    void focusPrevious() { --m_focusSteps; }
    void cameraZoom();
    // The ships the camera looks at (empty when it looks at a point).
    Selection m_cameraFocus{1u << SF_Unwatched};
    uint32_t m_cameraFocusChanges = 0;
    int32_t m_focusSteps = 0;
    uint32_t m_zoomSteps = 0;
    void toggleSensorsManager();
    // The sensors-view mode: 0 normal, 1 sensors. One word, read by the effect worker while the
    // game thread draws.
    int32_t getSensorsViewMode() const { return m_sensorsViewMode.load(std::memory_order_acquire); }
    void setSensorsViewMode(int32_t mode) { m_sensorsViewMode.store(mode, std::memory_order_release); }
    std::atomic<int32_t>& sensorsViewModeWord() { return m_sensorsViewMode; }
    bool m_persistentOrderFeedback = false;

    // ---- The screen fade: none, held, fading, fading back ----
    enum FadeStates : int32_t { FadeNone = 0, FadeHeld = 1, FadeFading = 2, FadeBack = 3 };
    // Towards `level` over `time` seconds (at the next update when 0 or less).
    void fadeOut(float level, float time);
    // Held at `level` at once; 0 ends any fade.
    void fadeSet(float level);
    void fadeColour(const vector4& colour) { m_fadeColour = colour; }
    // One frame of the fade; true on the frame a movement ends.
    bool fadeUpdate(float dt);
    int32_t m_fadeState = FadeNone;
    float m_fadeLevel = 0.0f;
    float m_fadeTarget = 0.0f;
    float m_fadeRate = 0.0f;
    vector4 m_fadeColour{0.0f, 0.0f, 0.0f, 0.0f};

    // ---- The letterbox bars: off, in, moving in, moving out ----
    enum LetterboxStates : int32_t {
        LetterboxOff = 0,
        LetterboxIn = 1,
        LetterboxMovingIn = 2,
        LetterboxMovingOut = 3,
    };
    // The letterbox-on sound, then wideScreenIn without force.
    void wideScreenInWithSound(float time, float aspect);
    // Nothing while disabled or moving. From off the bars move in over `time`; while in, a wider
    // aspect (or any, forced) moves them in again from the progress the bars already cover;
    // otherwise nothing.
    void wideScreenIn(float time, float aspect, bool force);
    // The letterbox-off sound (played while disabled too); from in, or from moving in after the
    // bars jump to full, they move out over `time`.
    void wideScreenOutWithSound(float time);
    // The same without the sound.
    void wideScreenOut(float time);
    // One frame of the bars; true on the frame a movement ends.
    bool wideScreenUpdate(float dt);
    // The window's size in pixels; false without a window. Tests replace it.
    static bool (*s_windowSize)(int& width, int& height);
    int32_t m_letterboxState = LetterboxOff;
    float m_letterboxProgress = 0.0f;
    float m_letterboxDuration = 1.0f;
    // The drawn share of the bars, 0 to 1.
    float m_letterboxFraction = 0.0f;
    float m_letterboxAspect = muiTwkWidescreenAspect;
    // Every request is ignored while set (a scripted sequence holds the bars).
    bool m_letterboxDisabled = false;

    // ---- What the main screen's frame keeps (mainuiRender.cpp) ----
    // The edge the cursor pans the camera by this frame: 0 none, 1 left, 2 top, 3 right, 4 bottom.
    int32_t m_edgePanDirection = 0;
    // The sensors view's zoom as the frame last read it (0 the normal view).
    float m_sensorsZoom = 0.0f;
    // The frame the engine was made (or reset) at: the fade covers the four frames from it.
    uint32_t m_fadeStartFrame = 0;
    // A subsystem was under the mouse last frame (its mouse-enter runs once per visit).
    bool m_subsystemUnderMouse = false;
    // Main-screen frames drawn since the program started.
    static uint32_t s_renderedFrames;

    // ---- Sensors thresholds (MainUI::setSensorsThreshold) ----
    float m_sensorsNear = 100000.0f;
    float m_sensorsFar = 150000.0f;
    // The first distance as given: where the view switches to the sensors' display.
    float m_sensorsSwitch = 100000.0f;
    // The background's dimming, 0 to 1 (the sensors view writes it too while it zooms).
    float m_backgroundDim = 1.0f;

    // ---- Per frame (MainUI::renderTimeUpdate) ----
    // The selector's targets from the drawn objects and the sensors blobs (the sensors view's
    // when it is on), then the mouse-over at the cursor.
    void updateSelTargs();

    // ---- Mouse-over and the command mode a click would use (MainUIImpl_mouseOver.cpp) ----
    // The objects under the cursor: nothing while mouse-over is off, the cursor hidden, a band box
    // under way, the disc raised or closed to mouse-over, or the camera moving; otherwise the
    // candidates there, chosen by the mouse-over priorities of the mode (the forced one, else the
    // selected ships' vote), then evaluated.
    void detectMouseOver(float x, float y);
    // Each selected ship votes for the mode it would use on the candidates; the mode later in the
    // mode order wins a tie. Normal with nothing selected.
    int32_t bestCommandMode(const Selection& candidates, float x, float y);
    int32_t bestCommandModeForShip(const Ship* ship, const Selection& candidates, bool overPath, bool overlap);
    // The relation of what is under the mouse and the mode a click would use there.
    void evaluateMouseOver(float x, float y);
    bool isCursorOverWaypointPath(float x, float y, vector3* point, std::vector<vector3>** path);
    // What a click on the mouse-over set would take: the resources a harvester takes with it, a
    // resource's group, an own ship's group.
    void groupifyMouseOver();
    // 0 own, 1 allied, 2 enemy, 3 harvest target, 4 resource, 5 none.
    int32_t m_mouseOverRelation = 5;
    vector3 m_pathPoint{0.0f, 0.0f, 0.0f};
    std::vector<vector3> m_path;
    // Where a move beside the objects under the cursor aims: the middle of their extents and the
    // unit direction from it to the camera (kept by the legacy edition's evaluation).
    vector3 m_overCentre{0.0f, 0.0f, 0.0f};
    vector3 m_overToCamera{0.0f, 1.0f, 0.0f};

    // ---- Selection from clicks and band boxes (MainUIImpl_selection.cpp) ----
    void onClickLeft_SELECTION();
    void onClickLeft_SELECTION_ADD();
    void onClickLeft_SELECTION_EYE();
    // The current mode applied to clicked (band box false) or boxed (true) objects.
    void selectionProcess(const Selection& targets, bool bandBox);
    // The order of the current mode on the picked objects, then the normal mode; false (and
    // nothing done) for a mode that gives no order of both editions (issueModeOrder) or of this
    // edition alone (issueEditionModeOrder).
    bool issueModeOrder(const Selection& targets);
    bool issueEditionModeOrder(const Selection& targets);
    // The add mode's pick: own objects join the selection, or leave it when all are selected.
    void addPicked(const Selection& targets);
    // A pick that selects: it becomes the selection, or the look-only list.
    void selectPicked(const Selection& targets);
    // What a clicked or boxed object brings: itself, or for a ship the lead of its squadron when it
    // lies within muiTwkMaxDistanceForGroupSelection; nothing for a dead or dying object.
    void appendShipGroup(Ent* ent, Selection& out) const;
    // What a pick that selects takes, in its order: a waypoint while waypoints are shown and a
    // subsystem when selectable, a ship with appendShipGroup; whether `own` holds for every ship.
    bool gatherPicked(const Selection& picked, Selection& chosen, Selection::Predicate own) const;
    void publishShipsSelected();
    void publishSubSystemSelected();
    void buildSelectionRectangle();
    // The band box's frame: the pad's trigger box, then the objects the box covers.
    void doBandbox(float dt);
    uint32_t m_bandBoxFrames = 0;
    // The band-box mask of the current mode (the picker's kinds).
    uint32_t bandBoxMask() const;
    PrimRectangle m_bandBoxRect{0.0f, 0.0f, 0.0f, 0.0f};
    // The pad's band box: 0 when none; held at 1/0.9 so that the box stays on screen.
    float m_padBandBoxSize = 0.0f;
    int m_padChannels[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    bool m_padChannelsFound = false;
    // The pad's channel values (the core input's, or a test's): false without a pad.
    static bool (*s_padChannels)(const int* ids, float* values);
    // The nine pad channels in the order status, left and right trigger, left and right thumb
    // button, left stick x and y, right stick x and y (looked up by name once); true while a pad
    // is connected (its status channel above 0.5), all zero otherwise.
    bool readPad(float values[9]);

    // ---- The mouse (MainUIImpl_mouse.cpp) ----
    typedef void (*HoldStep)(MainUIImpl* ui);
    struct MouseButton {
        float pressX = 0.0f, pressY = 0.0f;
        double timerStart = 0.0, timerAccumulated = 0.0;
        bool timerRunning = false;
        bool held = false;
        bool dragStarted = false;
    };
    void pressLeft();
    void doublePressLeft();
    void doubleReleaseLeft();
    void holdLeft();
    void releaseLeft();
    void pressRight();
    void holdRight();
    void releaseRight();
    // The middle button (and the focus key): in MOVE the rotate order; otherwise the camera goes to
    // the selection, or to the look-only selection when nothing is selected; in the sensors view,
    // already there, the view drags its focus to it.
    void pressMiddle();
    void resetKeys();
    void onDragStartLeft();
    void onDragEndLeft(bool cancel);
    void onClickLeft();
    void onDragStartRight();
    void onDragEndRight(bool cancel);
    void onClickRight();
    void onClickMiddle_MOVE();
    void onClickRight_MOVE();
    void onClickRight_SELECTION();
    void onClickRight_WAYPOINT();
    void onClickRight_WAYPOINT_MOVE(bool leftClick);
    void onClickRight_HYPERSPACE();
    void onClickRight_TEMP_WAYPOINT();
    // To finish a disc order: the disc's height mode left, the disc put away, the selection state.
    void finishDisc();
    // The disc's frame: its origin, then, while it is on, the destination under the cursor.
    void movepadFrame();
    // The disc's part of a drawn frame where the frame moves and draws it itself (the cursor
    // position read again after the disc places it).
    void movepadHandleDrawTime(float& x, float& y);
    void enterCameraMode();
    void leaveCameraMode();
    bool inCameraMotion() const { return m_rightHold == &uiCameraMotion; }
    // The height-drag states: a left drag lifts the disc, a left press snaps it to a foot.
    static bool isHeightDragState(int32_t state);
    static void uiNULL(MainUIImpl*) {}
    static void uiMoveHold(MainUIImpl*) {}
    static void uiSelectHold(MainUIImpl* ui);
    static void uiCameraMotion(MainUIImpl* ui);
    MouseButton m_left, m_middle, m_right;
    float m_cursorX = 0.5f, m_cursorY = 0.5f;
    HoldStep m_leftHold = &uiNULL;
    HoldStep m_rightHold = &uiNULL;
    bool m_rightPressConsumed = false;
    bool m_doublePressed = false;
    bool m_cameraActive = false;
    bool m_heightModeSuspended = false;
    bool m_savedOffsetMode = false;
    float m_cameraDrag[2] = {1.0f, 1.0f};
    bool m_cameraDragRead = false;
    // The clicks acted on (what the tests and the demo's log see).
    uint32_t m_leftClicks = 0, m_rightClicks = 0, m_middlePresses = 0;
    // The cursor's relative movement, read and cleared (the core input's, or a test's).
    static bool (*s_cursorDelta)(float& dx, float& dy);
    // Moves the cursor (the core input's, or a test's); y up from the bottom as s_cursorPosition.
    static void (*s_setCursor)(float x, float y);
    // The sensors blobs: cleared; then, past the first frame and with `needed`, every player's
    // awake ships as seen by the current player and the resources; sorted.
    void updateSensorsBlobs(bool needed);
    SensorsBlobArray* getSensorsBlobs() const { return m_sensorsBlobs; }
    // The sensors manager's owner deletes it before this engine (its closing view still needs the
    // engine): after that the engine must not reach it as it goes.
    void forgetSensorsManager() { m_sensorsManager = nullptr; }
    uint32_t m_sensorsBlobUpdates = 0;

    // ---- The player acted for ----
    void attachCurrentPlayer(Player* player);
    Player* getCurrentPlayer() const { return m_player; }
    WaypointManager* getWaypointManager() const { return m_waypointManager; }

    // ---- Sounds ----
    enum Sounds : int32_t {
        SoundDiscOn = 0,
        SoundDiscOff,
        SoundLetterboxOn,
        SoundLetterboxOff,
        SoundBadClick,
        SoundCount,
    };
    void playSound(int32_t sound);
    // How often each sound was played (what this machine heard).
    uint32_t m_soundsPlayed[SoundCount] = {};

    // ---- Cinematics (installed by the cinematics' start-up entry) ----
    // They outlive the engine: the facade may be made again while the cinematics run.
    struct CinematicHooks {
        bool (*isActive)() = nullptr;
        void (*skip)() = nullptr;
        // Empties the subtitle list (the facade does as it goes).
        void (*resetSubtitles)() = nullptr;
    };
    static CinematicHooks m_cinematics;
    static bool isCinematicActive() { return m_cinematics.isActive != nullptr && m_cinematics.isActive(); }
    static void skipCinematic()
    {
        if (m_cinematics.skip != nullptr)
            m_cinematics.skip();
    }

    // ---- Clock of the double press (seconds; the real time unless a test sets it) ----
    double (*m_clock)() = nullptr;
    double now() const;
    int32_t m_lastGroup = -1;
    double m_lastGroupTime = -1.0e9;

    // ---- The hot-key events published (least form of the event: kept) ----
    struct HotkeyEvent {
        int32_t group;
        int32_t code;
        uint32_t count;
    };
    void publishHotkeyGroupEvent(int32_t group, const Selection& selection, int32_t code);
    std::vector<HotkeyEvent> m_hotkeyEvents;

    // ---- Orders from the selection (MainUIImpl_issue.cpp) ----
    // The standard form: the members able to do the order now; nothing when none is; the order
    // for their squadrons when there are any; then the order feedback, also when no squadron could
    // be ordered. Every order carries the local player's index; during playback the send functions
    // send nothing.
    void issueMoveCommand(const Selection& ships, const vector3& to, const vector3& from, const vector3* unused = nullptr);
    void issueMoveAttackCommand(const Selection& ships, const vector3& to, const vector3& from,
                                const vector3* unused = nullptr);
    void issueRotateCommand(const Selection& ships, const vector3& to, const vector3& from,
                            const vector3* unused = nullptr);
    // Nothing while the current player may not jump. The squadron list takes every squadron of the
    // batches its squadrons belong to, so that a batch jumps together.
    void issueHyperspaceCommand(const Selection& ships, const vector3& to, const vector3& from);
    void issueDropMinesCommand(const Selection& ships, const vector3& origin, const vector3& to, const vector3& corner);
    void setRallyPoint(const Selection& ships, const vector3& point);
    void setRallyPoint(const Selection& ships, EntID target);
    // Follow the waypoint path: reference position, first index, direction, looped.
    void issueWaypointMoveCommand(const Selection& ships, const std::vector<vector3>& points, const vector3& position,
                                  int32_t index, bool forward, bool looped);
    // The temporary path; `target` (may be null) is what the path ends on.
    void issueMoveWaypointCommand(const Selection& ships, const std::vector<vector3>& points, bool temporary,
                                  bool attackMove, Ent* target);
    void issueParadeCommand(const Selection& ships);
    // The targeted forms that take the clicked or boxed objects and order the current selection.
    void IssueAttackCommand(const Selection& targets);
    void IssueForceAttackCommand(const Selection& targets);
    void IssueSpecialAttackCommand(const Selection& targets);
    void IssueGuardCommand(const Selection& targets);
    void IssueDockCommand(const Selection& targets);
    void IssueRepairCommand(const Selection& targets);
    void IssueCaptureCommand(const Selection& targets);
    void IssueSalCapCommand(const Selection& targets);
    void IssueKamikazeCommand(const Selection& targets);
    void IssueHyperspaceCommand(const Selection& targets);
    // Orders the members of the clicked set that can do their custom command, on the first of them
    // (the click gives this set, not the current selection; kept so).
    void IssueCustomCommand(const Selection& targets);
    void issueAttackCommand(const Selection& ships, const Selection& targets, bool allOfGroup, bool specialAttack);
    void doAttackCommand(const Selection& ships, const Selection& targets, bool specialAttack, bool allOfGroup);
    void issueKamikazeCommand(const Selection& ships, const Selection& targets);
    void issueGuardCommand(const Selection& ships, const Selection& targets);
    void issueDockCommand(const Selection& ships, const Selection& hosts);
    // With a host (null: the nearest that takes them).
    void issueDockCommand(const Selection& ships, Ent* host);
    void issueDockCommand(const Selection& ships);
    void issueRepairCommand(const Selection& ships, const Selection& targets);
    void issueHarvestCommand(const Selection& ships, const Selection& targets);
    // On one resource, or the nearest ones without.
    void issueHarvestCommand(const Selection& ships, Ent* target);
    void issueHarvestCommand(const Selection& ships);
    void issueCaptureCommand(const Selection& ships, const Selection& targets);
    void issueSalvageCommand(const Selection& ships, Ship* target);
    void issueSalCapCommand(const Selection& ships, const Selection& targets);
    void issueHyperspaceViaGateCommand(const Selection& ships, EntID gate);
    void issueFormHyperspaceGateCommand(const Selection& ships, const Selection& gates);
    void issueCustomCommand(const Selection& ships, Ent* target);
    void issueRelativeMoveCommand(const Selection& ships, EntID target);
    void issueRetireCommand(const Selection& selection);
    void issueHaltCommand(const Selection& selection);
    void issueDefenseFieldCommand(const Selection& ships);
    void issueCloakCommand(const Selection& ships);
    void issueHotkeyGroupCommand(const Selection& ships, int32_t group);
    uint32_t m_hotkeyGroupIssues = 0;
    // The ships move beside the first target, on its level, at a distance that clears both.
    void doRelativeMove(const Selection& ships, const Selection& targets, bool allOfGroup);
    void doRelativeMoveForNonAble(const Selection& ships, int32_t ability, const Selection& targets, bool allOfGroup);
    void doAttackForNonAble(const Selection& ships, int32_t ability, const Selection& targets, bool allOfGroup);

    // The local player's index (0 without a game).
    static uint32_t localPlayer();

private:
    // Tells the sensors manager (when there is one) of this engine.
    void linkSensorsManager();
    // Undoes that link as the engine goes.
    void unlinkSensorsManager();
    // Locks the scene's sub-view that holds the cursor (the whole screen when none does).
    void lockSceneSubView();
    // Frees the captured cursor and the cursor's relative movement.
    void releaseInput();
    int32_t m_state = MUI_NormalState;
    int32_t m_commandMode = MUI_CM_Normal;
    bool m_forced = false;
    bool m_sticky = false;
    int32_t m_stickyMode = MUI_CM_Normal;
    uint32_t m_abilityBits = 0;
    bool m_abilitiesStale = false;
    Player* m_player = nullptr;
    WaypointManager* m_waypointManager = nullptr;
    SensorsManager* m_sensorsManager = nullptr;
    SensorsBlobArray* m_sensorsBlobs = nullptr;
    bool m_cursorCaptured = false;
    PatchID m_sounds[SoundCount];
    std::bitset<256> m_keys;
    std::atomic<int32_t> m_sensorsViewMode{0};
};
