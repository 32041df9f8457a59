// The facade of this edition's in-game controls: it owns the selector, the sensors view's manager,
// the move disc and the interface engine (MainUIImpl), and gives the rest of the program the few
// operations it calls. Game thread only; nothing here feeds the simulation except the orders the
// engine sends.
#pragma once

#include "Source/Engine/MainUIImpl_widths.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Selector.h"
#include "Source/Mathlib/vector4.h"

class MainUIImpl;
class Movepad;
class SensorsManager;
namespace muiCmd {
struct CommandCallback;
}

class MainUI {
public:
    // The facade, made on the first call; whether it exists (without making it); destroys it, so
    // that a later i() makes a new one.
    static MainUI* i();
    static bool isCreated();
    static void release();
    // Makes, in this order, the selector, the sensors view's manager, the move disc and the engine
    // given the three; then the command ids 0 to 41 and the command modes 0 to 23 are enabled and
    // the engine's input switches are on. Destroys the sensors manager, the engine and the move
    // disc in that order, then empties the subtitles and the selector's selections.
    MainUI();
    ~MainUI();
    MainUI(const MainUI&) = delete;
    MainUI& operator=(const MainUI&) = delete;
    MainUIImpl& impl() const { return *m_impl; }
    Selector& selector() { return m_selector; }
    Movepad& movepad() const { return *m_movepad; }
    SensorsManager* getSensorsManager() const { return m_sensorsManager; }
    bool isRenderEnabled() const { return m_render; }
    bool areAllCommandsDisabled() const { return m_allCommandsDisabled; }
    // Whether the overlay templates are drawn over the objects (on at start).
    void enableATIDisplay(bool on) { m_atiDisplay = on; }
    bool isATIDisplayEnabled() const { return m_atiDisplay; }
    // Whether the interface takes input, and whether the view pans. A focused text field turns
    // both off while it has the focus.
    void enableMainUI(bool on);
    void enablePanning(bool on);
    bool isPanningEnabled() const;
    // Whether the cursor at the screen's edges pans the view (the pan keys work either way; on at
    // start; the profile's screen-panning switch).
    void enableMousePanning(bool on);
    bool isMousePanningEnabled() const;
    // The profile's military-selection switch, kept for the running game (on at start).
    bool m_enableMilitary = true;
    // Whether Shift and a right press open the order menu (on at start; the profile's switch).
    void enableRightClickMenu(bool on);
    bool isRightClickMenuEnabled() const;
    // What movie mode switches while a cinematic plays: the mouse-over, the interface's drawing,
    // one command (0 is cancel), the screen fade's level and the letterbox bars' share (0: off).
    void enableMouseOver(bool on);
    void enableDrawGUI(bool on);
    void enableCommand(unsigned number);
    void disableCommand(unsigned number);
    void fadeSet(float fade);
    // What mission scripts switch (MainUI_switches.cpp): mouse selection and the three clicks;
    // every command (enabling clears the all-disabled flag; disabling keeps only the cancel
    // command, asks for the normal mode and sets the flag); every command mode (disabling asks
    // for the normal mode).
    void enableMouseSelection(bool on);
    void enableClickLeft(bool on);
    void enableClickRight(bool on);
    void enableClickMiddle(bool on);
    void enableAllCommands();
    void disableAllCommands();
    void enableAllRightClickCommands();
    void disableAllRightClickCommands();
    // The screen fade: to `level` over `time` seconds; its colour; its level now. fadeBack starts
    // a fade back to clear from a held or moving fade (false), is false while fading back, and
    // true with no fade or one held at clear, changing nothing. The fade-back time is half a
    // second.
    void fadeOut(float level, float time);
    void fadeColour(const vector4& colour);
    float getFade() const;
    bool fadeBack();
    static float fadeGetTime() { return 0.5f; }
    void setWidescreenValue(float value);
#include "Source/Engine/MainUI_mouse.inl"
    // The interface's part of a drawn frame before the objects are drawn (MainUI_frame.cpp): the
    // game camera brought up to date, the selection targets, the band box and the move disc.
    void renderTimeUpdate(float dt);
    // The game view's whole frame (muiDrawMainScreen) unless drawing is switched off.
    void drawMainScreen();
    void enableRender(bool on) { m_render = on; }
    // Whether waypoints are drawn.
    bool isWaypointVisible() const;
    // This edition has 42 interface commands and 24 command modes (MainUIImpl_widths.h).
    static constexpr unsigned kCommandCount = MainUIWidths::kCommandCount;
    static constexpr unsigned kCommandModes = MainUIWidths::kCommandModes;
    // One interface command for scripts and menus: an id of 42 or more, or one not enabled, does
    // nothing; otherwise the two arguments are stored in the engine and the command table is
    // searched in its stored order (up to its first entry without a handler) for the id's handler,
    // which runs. An id without an entry only stores the arguments.
    void uiCommand(unsigned id, int first, int second);
    // The order items both editions share pass a third argument this edition's commands do not take.
    void uiCommand(unsigned id, int first, int second, int) { uiCommand(id, first, second); }
    // The table uiCommand searches: the command handlers' (tests give their own).
    static const muiCmd::CommandCallback* s_commands;
    // The letterbox bars in, as the engine's wideScreenIn, without the sound the menus' request
    // plays.
    void wideScreenInNoSound(float time, float aspect, bool force);
    // The bars in over `time` seconds towards muiTwkWidescreenAspect and out, each with its sound;
    // while disabled, requests to move them are refused.
    void wideScreenIn(float time);
    void wideScreenOut(float time);
    void wideScreenDisable(bool disabled);
    bool isWideScreenDisabled() const;
    // The sensors view's distances as the engine keeps them: the nearer of the first two is where
    // the view starts, the farther where it is fully shown, the first as given where the camera
    // switches to it; the third, limited to 0 .. 1, dims the background.
    void setSensorsThreshold(float first, float second, float dim);
    void setBackgroundDim(float dim);

private:
    Selector m_selector;
    SensorsManager* m_sensorsManager = nullptr;
    Movepad* m_movepad = nullptr;
    MainUIImpl* m_impl = nullptr;
    bool m_render = true;
    bool m_allCommandsDisabled = false;
    bool m_atiDisplay = true;
};

// The first "Campaign" entry of the game start-up list: the interface's part of a save. The facade
// is made if needed and every list of its selector emptied (selections are display state); true.
bool muiSavePrepare(SaveGameData* data, SaveType type);
// Its restore function: nothing to prepare; true.
bool muiRestorePrepare(SaveGameData* data);

// The engine's two tuning texts, the sensors spheres' texture and mesh, registered in the current
// script state.
void muiImplRegisterTweaks();
// The interface's tuning values registered in the script state being made: the frame's drawing
// values, the engine's texts and the selector's; the scripts' tuning file then sets them by name.
void muiRegisterTweaks();
extern char* muiTwkSensorsSphereTexture;
extern char* muiTwkSensorsSphereMesh;
