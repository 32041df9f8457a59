// The facade of the in-game controls.
#pragma once

#include <vector>

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Selector.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"

class MainUIImpl;
class Movepad;
class Player;
class SensorsBlobArray;
class SensorsManager;
class ShipUIInfoList;

// Registers the interface's tweakable globals in the current script state.
void muiRegisterTweaks();
// The pulse of a highlighted object: the least share of its alpha, and the frequency multiplier.
extern float muiTwkMouseOverPulseAlphaOffset;
extern float muiTwkMouseOverPulseFreqMult;

// The single entry of the in-game command interface: it owns the sensors view's manager, the move
// disc, the selector and the interface engine (MainUIImpl), and gives the rest of the program a
// flat set of operations. Almost everything forwards to the engine; the facade keeps only the
// render flag, the all-commands-disabled flag and the sensors view's display settings. Game thread
// only; nothing here feeds the simulation except the orders the engine sends.
class MainUI {
public:
    // The facade, made on the first call; whether it exists (without making it); destroys it, so
    // that a later i() makes a new one.
    static MainUI* i();
    static bool isCreated();
    static void release();
    // Whether the in-game interface takes input, and whether the view pans. A focused text field
    // turns both off while it has the focus. On: every command and command mode enabled and the
    // all-disabled flag cleared; off: disableAllCommands, then disableAllRightClickCommands, and
    // the normal cursor. Either way the switches of mouse selection, drawing, the three clicks and
    // the two drags take the value; panning, mouse-over and the order menu keep theirs.
    void enableMainUI(bool on);
    bool isMainUIEnabled() const { return m_mainUIEnabled; }
    // The input switches (kept by the interface engine, which acts on them).
    void enableMouseSelection(bool on);
    void enableClickLeft(bool on);
    void enableClickRight(bool on);
    void enableClickMiddle(bool on);
    void enableMousePanning(bool on);
    bool getSavedPanningFlag() const;
    void setSavedPanningFlag(bool on);
    void enableMouseOver(bool on);
    void enableRightClickMenu(bool on);
    void setRightClickMenuType(int type);
    void setGroupSelectionByStrikegroup(bool on);
    void enableDrawGUI(bool on);
    // The subtitle screen's visibility; the previous value.
    bool enableSubtitles(bool on);
    // Where that visibility is kept: the front end points it at its subtitle screen's flag when
    // it installs its menus; until then a flag of the interface's own.
    static bool* s_subtitlesVisible;
    // Whether a band selection prefers the military ships among what it covers; the profile's
    // gameplay options set it.
    bool m_enableMilitary = true;
    // The facade's render flag: while false drawMainScreen draws nothing.
    void enableRender(bool on) { m_render = on; }
    bool isRenderEnabled() const { return m_render; }
    void enablePanning(bool on);
    bool isPanningEnabled() const;
    // Makes, in this order, the selector, the sensors view's manager, the move disc, the engine
    // given the three, and the ship command list; then every command and mode is enabled and the
    // engine's input switches are on. Destroys the sensors manager, the engine, the move disc and
    // the command list in that order, then empties the subtitles.
    MainUI();
    ~MainUI();
    MainUI(const MainUI&) = delete;
    MainUI& operator=(const MainUI&) = delete;
    SensorsManager* getSensorsManager() const { return m_sensorsManager; }
    // The engine's sensors blobs.
    SensorsBlobArray* getSensorsBlobs() const;
    // The ship command list, brought up to date with the selection once per drawn frame; null
    // when there is none.
    ShipUIInfoList* shipUIInfoList();
    // Whether the camera is being moved by the right button (or both buttons).
    bool inCameraMotion() const;
    MainUIImpl& impl() const { return *m_impl; }
    Selector& selector() { return m_selector; }
    Movepad& movepad() const { return *m_movepad; }
    // The sensors view's part of a drawn frame before the camera is set up: the manager's update
    // (its zoom moves the camera). With the option -sensorsViewAfter=SECONDS the sensors key is
    // pressed once, when the frames of the run have taken that long (headless runs and screenshots
    // of the view). Then, with this frame's camera and sub-views, sensorsBlobsFrame: the engine's
    // blob list rebuilt (while in sensors mode with a zoom above 0, or in a move disc's state:
    // MOVE, HYPERSPACE, RALLYPOINT, MOVEATTACK; the first call only clears it), prepared in sensors
    // mode with `dt` (0 while paused) and given its group targets.
    void sensorsFrame(float dt, bool paused);
    void sensorsBlobsFrame(float dt, bool paused);
    // The blobs behind the ships; the world plane and the blobs in front of them.
    void drawSensorsBackground();
    void drawSensorsForeground();
    // An interface command: when its bit is enabled, the three arguments are stored and the
    // number's handler runs (MainUICommands.h).
    void uiCommand(unsigned number, int first, int second, int third);
    // The command-enable set (ids 0 to 47). Enabling one or all clears the all-disabled flag;
    // disabling all keeps only the cancel command (id 0), asks for the normal mode and sets the
    // flag.
    bool isCommandEnabled(unsigned number) const;
    void enableCommand(unsigned number);
    void disableCommand(unsigned number);
    void enableAllCommands();
    void disableAllCommands();
    bool areAllCommandsDisabled() const { return m_allCommandsDisabled; }
    // The command-mode-enable set (modes 0 to 27); disabling all then asks for the normal mode,
    // which, disabled too, changes nothing.
    void enableAllRightClickCommands();
    void disableAllRightClickCommands();
    // Asks for the normal mode.
    void resetCommand();
#include "Source/Engine/MainUI_mouse.inl"
    // One wheel step of the camera (the main region's wheel up: true).
    void zoomCommand(bool in);
    // The interface's per-frame work once the camera is set, in this order: the camera command's
    // camera, the engine's selection targets and mouse-over, its band box, the move disc.
    void renderTimeUpdate(float dt);
    // Binds the engine to the player it acts for and to the universe's waypoint manager.
    void attachCurrentPlayer(Player* player);
    // The local player's hotkey groups of a loaded game: each lead ship of the current player
    // rejoins the groups 1 to 19 its marks name.
    void restoreLocalPlayerHotkeys();
    // Empties the interface selection.
    void clearSelected();
    // The screen fade (the engine's): to `level` over `time` seconds; at once; its colour. The
    // fade-back time is half a second. fadeBack starts a fade back to clear from a held or moving
    // fade (false), is false while fading back, and true with no fade or one held at clear,
    // changing nothing.
    void fadeOut(float level, float time);
    void fadeSet(float fade);
    void fadeColour(const vector4& colour);
    static float fadeGetTime() { return 0.5f; }
    bool fadeBack();
    float getFade() const;
    // The letterbox bars: in over `time` seconds towards muiTwkWidescreenAspect, and out, each with
    // its sound; while disabled both requests are ignored (the sounds still play).
    void wideScreenIn(float time);
    void wideScreenOut(float time);
    void wideScreenDisable(bool disabled);
    bool isWideScreenDisabled() const;
    // Clamped to 0 to 1; 0 switches the bars off at once. The drawn share becomes 0 either way:
    // the next letterbox update sets it from the bars' state again.
    void setWidescreenValue(float value);
    // Draws the in-game interface's main screen (muiDrawMainScreen) unless the render flag is off.
    void drawMainScreen();
    Player* getCurrentPlayer() const;
    // Whose view the sensors blobs show: the current player, or while none is attached (a level
    // started from the command line) the game's local player; null without a game.
    Player* sensorsPlayer() const;
    bool isSensorsManagerEnabled() const;
    // Whether the move disc places a move: the interface states MOVE and MOVEATTACK.
    bool isMoveMode() const;
    // The move disc's origin.
    vector3 getMoveOrigin() const;
    // Whether waypoints are shown (and can be picked): the engine's waypoints-visible flag,
    // unless the tactical overlay shows nothing at all.
    bool isWaypointVisible() const;
    // The sensors display settings a level makes: the nearer of the two distances is the near
    // threshold and the farther the far one, the first as given is where the view switches, and
    // the third, clamped to 0 to 1, the background's dimming.
    void setSensorsThreshold(float first, float second, float third);
    float getSensorsNearThreshold() const;
    float getSensorsFarThreshold() const;
    float getSensorsSwitchDistance() const;
    void addSensorsPlane(float first, float second, const vector4& colour);
    size_t sensorsPlaneCount() const { return m_sensorsPlanes.size() / 2; }
    // Whether distant ships are highlighted in their overlay colour.
    bool isHighlighting() const { return m_highlighting; }
    // The background dimming factor (1 at creation; the sensors view writes it while it zooms),
    // applied each frame to the sky's and the lens flares' colour multipliers.
    float getBackgroundDim() const;
    void setBackgroundDim(float dim);
    void setHighlighting(bool on) { m_highlighting = on; }
    // Whether the tactical overlays are drawn.
    void enableATIDisplay(bool on) { m_atiDisplay = on; }
    bool isATIDisplayEnabled() const { return m_atiDisplay; }


private:
    // First member: the interface reaches the sensors view through it.
    SensorsManager* m_sensorsManager = nullptr;
    Movepad* m_movepad = nullptr;
    Selector m_selector;
    bool m_render = true;
    bool m_allCommandsDisabled = false;
    ShipUIInfoList* m_shipUIInfoList = nullptr;
    MainUIImpl* m_impl = nullptr;
    std::vector<float> m_sensorsPlanes;
    bool m_highlighting = false;
    bool m_atiDisplay = true;
    bool m_mainUIEnabled = true;
    // Seconds of frames left before the option's toggle; below 0 when there is none (left).
    float m_sensorsToggleIn = 0.0f;
    bool m_sensorsToggleRead = false;
};

// The main screen's render-toggle command (its argument unused): the region draw task stops or
// starts calling the regions' draw functions; the frame hooks run either way.
void msRenderToggle(int);

// The first "Campaign" entry of the game start-up list: the interface's part of a save. Unless the
// rules are multiplayer's the facade is made if needed and every list of the selector emptied;
// true. The restore does nothing; true.
bool muiSavePrepare(SaveGameData* data, SaveType type);
bool muiRestorePrepare(SaveGameData* data);
