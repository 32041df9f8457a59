// The facade of the in-game controls. Stand-in of what the simulation's services read; the
// in-game interface issue completes it.
#pragma once

#include <vector>

#include "Source/Engine/SaveGameData.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"

class Player;
class SensorsBlobArray;
class SensorsManager;

// Registers the interface's tweakable globals in the current script state.
void muiRegisterTweaks();
// The pulse of a highlighted object: the least share of its alpha, and the frequency multiplier.
extern float muiTwkMouseOverPulseAlphaOffset;
extern float muiTwkMouseOverPulseFreqMult;

// stand-in: qv_commandui
class MainUI {
public:
    // The facade, made on the first call; whether it exists (without making it); destroys it, so
    // that a later i() makes a new one.
    static MainUI* i();
    static bool isCreated();
    static void release();
    // Whether the in-game interface takes input, and whether the view pans. A focused text field
    // turns both off while it has the focus. On: every command and command mode enabled and the
    // all-disabled flag cleared; off: disableAllCommands, then disableAllRightClickCommands. Either
    // way the switches of mouse selection, drawing, the three clicks and the two drags take the
    // value; panning, mouse-over and the order menu keep theirs.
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
    void enableRender(bool on);
    void enablePanning(bool on) { m_panningEnabled = on; }
    bool isPanningEnabled() const { return m_panningEnabled; }
    // Makes the sensors view's manager and blob list; destroys them.
    MainUI();
    ~MainUI();
    MainUI(const MainUI&) = delete;
    MainUI& operator=(const MainUI&) = delete;
    SensorsManager* getSensorsManager() const { return m_sensorsManager; }
    SensorsBlobArray* getSensorsBlobs() const { return m_sensorsBlobs; }
    // The sensors view's part of a drawn frame before the camera is set up: the manager's update
    // (its zoom moves the camera). With the option -sensorsViewAfter=SECONDS the sensors key is
    // pressed once, when the frames of the run have taken that long (headless runs and screenshots
    // of the view). Then, with this frame's camera and sub-views, sensorsBlobsFrame: the blob list
    // rebuilt (while in sensors mode with a zoom above 0, or in a move disc's state: MOVE,
    // HYPERSPACE, RALLYPOINT, MOVEATTACK; the first call only clears it), prepared in sensors mode
    // with `dt` (0 while paused) and given its group targets.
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
    // The cursor-hide count: hide adds (true) or takes (false) one; show sets 0 (true) or 1.
    void hideCursor(bool hide);
    void showCursor(bool show);
    int getCursorHideCount() const;
    // The interface's per-frame work after the camera is set (camera, selection targets,
    // mouse-over, band box, move disc). Least form: counts its calls.
    void renderTimeUpdate(float dt);
    uint32_t m_renderTimeUpdates = 0;
    void attachCurrentPlayer(Player* player) { m_player = player; }
    // The local player's hotkey groups of a loaded game: each lead ship of the current player
    // rejoins the groups 1 to 19 its marks name.
    void restoreLocalPlayerHotkeys();
    // Empties the interface selection.
    void clearSelected();
    // Takes a screen fade back to clear: false while a fade is held, moving or being taken back;
    // true with no fade. Stand-in: the screen fade comes with the interface, so there is none.
    bool fadeBack();
    // Sets the screen fade, 0 clear to 1 black. Stand-in: the value is kept and the call reported;
    // the in-game interface's drawing shows it.
    void fadeSet(float fade);
    float getFade() const { return m_fade; }
    // Draws the in-game interface's main screen (muiDrawMainScreen: for now the world's frame
    // with its phases).
    void drawMainScreen();
    Player* getCurrentPlayer() const { return m_player; }
    // Whose view the sensors blobs show: the current player, or while none is attached (a level
    // started from the command line) the game's local player; null without a game.
    Player* sensorsPlayer() const;
    bool isSensorsManagerEnabled() const;
    // Whether the move disc places a move: the interface states MOVE and MOVEATTACK.
    bool isMoveMode() const;
    // The move disc's origin.
    vector3 getMoveOrigin() const;
    // The sensors display settings a level makes. Stand-in: kept.
    void setSensorsThreshold(float first, float second, float third)
    {
        m_sensorsThreshold[0] = first;
        m_sensorsThreshold[1] = second;
        m_sensorsThreshold[2] = third;
    }
    const float* getSensorsThreshold() const { return m_sensorsThreshold; }
    void addSensorsPlane(float first, float second, const vector4& colour);
    size_t sensorsPlaneCount() const { return m_sensorsPlanes.size() / 2; }
    // Whether distant ships are highlighted in their overlay colour. Stand-in: kept.
    bool isHighlighting() const { return m_highlighting; }
    // The background dimming factor (1 at creation; the sensors view writes it while it zooms),
    // applied each frame to the sky's and the lens flares' colour multipliers.
    float getBackgroundDim() const { return m_backgroundDim; }
    void setBackgroundDim(float dim) { m_backgroundDim = dim; }
    void setHighlighting(bool on) { m_highlighting = on; }
    // Whether the tactical overlays are drawn. Stand-in: kept.
    void enableATIDisplay(bool on) { m_atiDisplay = on; }
    bool isATIDisplayEnabled() const { return m_atiDisplay; }

private:
    // First member: the interface reaches the sensors view through it.
    SensorsManager* m_sensorsManager = nullptr;
    SensorsBlobArray* m_sensorsBlobs = nullptr;
    float m_sensorsThreshold[3] = {0.0f, 0.0f, 0.0f};
    std::vector<float> m_sensorsPlanes;
    Player* m_player = nullptr;
    bool m_highlighting = false;
    bool m_atiDisplay = true;
    float m_backgroundDim = 1.0f;
    float m_fade = 0.0f;
    bool m_mainUIEnabled = true;
    bool m_allCommandsDisabled = false;
    bool m_panningEnabled = true;
    // Seconds of frames left before the option's toggle; below 0 when there is none (left).
    float m_sensorsToggleIn = 0.0f;
    bool m_sensorsToggleRead = false;
    uint32_t m_sensorsBlobUpdates = 0;
};

// The main screen's render-toggle command (its argument unused): the region draw task stops or
// starts calling the regions' draw functions; the frame hooks run either way.
// stand-in: qv_commandui
void msRenderToggle(int);

// The first "Campaign" entry of the game start-up list: the interface's part of a save. Unless the
// rules are multiplayer's the facade is made if needed and every list of the selector emptied;
// true. The restore does nothing; true.
bool muiSavePrepare(SaveGameData* data, SaveType type);
bool muiRestorePrepare(SaveGameData* data);
