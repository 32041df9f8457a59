// The screen manager: the loaded and active screens, the queued loads, unloads, activations and
// deactivations applied at one point a frame (`Flush`), saved screen configurations, keyboard
// focus and navigation selection, the update and drawing of the screens each frame, the routing of
// input into them (clicks made from presses and releases, capture, the pop-up, help tips), layout
// sectors and the anchor table.
//
// The manager object exists from its first use to the end of the program, so that elements and
// screens held in static storage never find it missing; `Create` and `Destroy` start and stop the
// interface it runs (string table, root region, sounds, front-end keys, anchors, screens). It owns
// the screens loaded through it; screens activated or added by their owners stay theirs. Game
// thread only.
#pragma once

#include <deque>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/KeyBinding.h"
#include "Source/Render/GL/gfxHeap.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/UILayout.h"
#include "Source/UserInterface/UITypes.h"
#include "VRK3/Public/Emu/MSVC/VRK.MSVCHashMap2012.h"

class LuaConfig;
class vector2;
struct region;

namespace UI {

class InterfaceElement;
struct UIAnchor_Source;

// Value mask bits of an anchor (which groups `Anchor_SetElements` sets and the profile saves).
enum : unsigned int {
    ANCHOR_Pos = 0x01,
    ANCHOR_Dim = 0x04,
    ANCHOR_Scale = 0x10,
    ANCHOR_Vis = 0x20,
    ANCHOR_Enable = 0x40,
    ANCHOR_All = 0x75,
};

// A named set of placement values that elements publish and follow.
struct UIAnchor {
    float position[2] = {0.0f, 0.0f};
    float dimension[2] = {0.0f, 0.0f};
    float scale = 1.0f;
    float visible = 0.0f;
    float enable = 0.0f;
    unsigned int optionFlags = 0;
    std::string name;
    bool dirty = false;
    int notifyFrame = 0;
    int notifyCount = 0;
    std::vector<InterfaceElement*> watchers;
};

typedef std::list<UIScreenInfo> UIScreenMap;

// The interface's own surface instances: entry 0 the lines' ("ui_lines"), made as the interface
// starts (the invalid handle before and after).
enum : int { UI_Surface_Lines = 0, UI_Surface_TableSize = 1 };
extern dynHandle nui_surfTable[UI_Surface_TableSize];

class NewUIScreenManager {
public:
    typedef UIScreenMap ScreenMap;

    static NewUIScreenManager* i();
    static bool Create();
    static bool Destroy();
    bool IsCreated() const { return m_created; }

    // ---- loading ----
    // Builds a screen of the type through the menu factory and queues it for loading; null (and
    // traced) when the factory makes none.
    NewUIScreen* LoadScreen(const char* fileName, const char* sectionName, const char* typeName, bool callPostLoad);
    // Queues the screen for loading; it becomes the manager's.
    void LoadScreen(NewUIScreen* screen);
    void UnloadScreen(NewUIScreen* screen);
    void UnloadScreen(const char* name);
    void UnloadAllScreens();
    void ReloadScreen(const char* name);
    void ReloadScreen(NewUIScreen* screen);
    void ReloadAllScreens();

    // ---- activation ----
    void ActivateScreen(NewUIScreen* screen, ScreenTransitionType transition);
    void ActivateScreen(const char* name, ScreenTransitionType transition);
    void DeactivateScreen(NewUIScreen* screen);
    void DeactivateScreen(const char* name);
    void ActivateAllScreens();
    void DeactivateAllScreens();
    void SetAllScreensEnabled(bool enabled);
    bool IsActive(const char* name) const;
    NewUIScreen* GetTopLevelScreen();
    const std::vector<NewUIScreen*>& GetActiveScreenList();
    NewUIScreen* GetCurrentScreen() const { return m_currentScreen; }

    // ---- lookup ----
    NewUIScreen* FindScreen(const char* name, bool warn);
    NewUIScreen* FindScreen(unsigned long long id, bool warn);
    // A screen its owner keeps (a test's, a session's): found and updated like a loaded one, never
    // deleted by the manager.
    void AddScreen(NewUIScreen* screen);
    // Called by a screen's destructor: the manager forgets it everywhere.
    void RemoveScreen(NewUIScreen* screen);

    // ---- screen maps ----
    bool LoadScreenMapFromSection(LuaConfig& config, ScreenMap& map, const char* sectionName);
    void LoadScreenMap(const ScreenMap& map);
    void UnloadScreenMap(const ScreenMap& map);
    void ActivateScreenMap(const ScreenMap& map);
    void GetScreenMapFromList(const std::vector<NewUIScreen*>& list, ScreenMap& map);
    void GetLoadedScreenMap(ScreenMap& map);

    // ---- saved states ----
    void PushState();
    bool PopState();
    void PopAll();
    size_t StateDepth() const { return m_stateStack.size(); }

    // ---- focus and navigation ----
    void SetFocusElement(InterfaceElement* element);
    void SetFocus(InterfaceElement* element) { SetFocusElement(element); }
    void SetUINavSelectedElement(InterfaceElement* element);
    InterfaceElement* GetUINavSelectedElement() const { return ms_UINavSelectedElement; }
    void UseTextFocus(bool asText) { m_focusedAsText = asText; }
    static void FocusedTextCB(int key, int character, int value);
    void OnElementDestruction(InterfaceElement* element);

    // ---- the pop-up ----
    void SetTopLevelElement(InterfaceElement* element, Vector_2i offset);
    InterfaceElement* GetTopLevelElement() const { return ms_topLevelElement; }

    // ---- frame ----
    void UpdateFunction(float seconds);
    void DrawFunction();
    void HandleInput(float seconds);
    bool BubbleEvent(EventType type, EventInfo& info, NewUIScreen* screen, InterfaceElement* element);
    bool BubbleEventWorker(EventType type, const EventInfo& info, InterfaceElement* element, InterfaceElement* hitElement);
    void Flush();
    void FlushTextAndLayout();
    static uint32_t FrameCounter();
    // Entry `surface` of nui_surfTable (the in-game target lines draw with entry 0); null past it.
    static dynHandle* GetUISurface(int surface);
    bool IsShuttingDown() const { return m_shuttingDown; }
    void SetShuttingDown(bool shuttingDown) { m_shuttingDown = shuttingDown; }
    bool MouseOverUI() const { return m_mouseOverUI; }
    bool CustomCursorSet() const { return m_customCursorSet; }
    const std::string& CustomCursorName() const { return m_customCursorName; }
    // The hovered element's cursor for this frame: applies it to the cursor system (when there is
    // one) and claims the cursor, so that the in-game screen leaves it alone; an empty name drops
    // the claim and leaves the cursor as it is. The input routing claims anew every frame.
    void ClaimCursor(const std::string& name);
    region* RootRegion() const { return m_rootRegion; }
    const KeyBindingList& FrontEndKeys() const { return m_feKeyBindings; }
    // Drops the help-tip state kept between frames (the interface restarting).
    static void ResetHelpTip();

    // The lists as they stand (no flush): what tests and tools look at.
    const std::vector<NewUIScreen*>& ActiveScreens() const { return m_activeScreens; }
    const std::vector<NewUIScreen*>& LoadedScreens() const { return m_loadedScreens; }
    bool QueuesEmpty() const
    {
        return m_toActivate.empty() && m_toDeactivate.empty() && m_toLoad.empty() && m_toUnload.empty();
    }

    // ---- sectors and window ----
    static Rect_i GetSectorRect(unsigned int index);
    static void GetSectorSize(unsigned int& width, unsigned int& height, unsigned int index);
    static const SectorInfo* GetSectorInfo(unsigned int index);
    // Rebuilds both sectors from the window size and the command line's "uiLeft", "uiRight",
    // "uiTop", "uiBottom".
    static void InitSectors();
    // The window the interface lays out in: the renderer's size, or the size set here while there
    // is no graphics device (tests, tools).
    void SetWindowSize(int width, int height);
    void GetWindowSize(int& width, int& height) const { width = m_windowW, height = m_windowH; }

    // ---- anchors ----
    UIAnchor* GetAnchor(std::string name, bool create);
    void Anchor_SetElements(std::string name, unsigned int mask, const float* values, bool notify);
    void Anchor_SetElement(std::string name, int index, const float* values, bool notify);
    bool Anchor_SetFromIE(UIAnchor_Source* source, InterfaceElement* element, bool notify, bool forceDirty);
    void Anchor_NotifyIfDirty(std::string name);
    void Anchor_AddWatcher(std::string name, InterfaceElement* element);
    void Anchor_DelWatcher(std::string name, InterfaceElement* element);
    void Anchor_ClearNotifies(std::string name);
    bool Anchor_GetElements(std::string name, float* values);
    void Anchor_SetOptionFlags(std::string name, unsigned int flags);
    unsigned int Anchor_GetOptionFlags(std::string name);
    bool Anchor_Index(int n, std::string& name);
    // Reads the anchor definition files "DATA:UI\NewUI\Anchors\*.lua".
    void LoadAnchorFiles();
    // Reads one anchor definition file; false when it does not load.
    bool LoadAnchorFile(const char* path);
    // Notifications sent for the anchor in the current frame (tests).
    int Anchor_NotifyCount(const std::string& name) const;

    // The key-binding script whose section "fekeys" `Create` installs on the root region.
    static const char* ms_feKeysFile;

    static InterfaceElement* ms_mouseInputLock;
    static InterfaceElement* ms_topLevelElement;
    static Vector_2i ms_topLevelElemOfs;
    static InterfaceElement* ms_focusedElement;
    static InterfaceElement* ms_UINavSelectedElement;
    static bool m_focusedAsText;

private:
    NewUIScreenManager() = default;
    void Start();
    void Stop();
    void RefreshWindowSize();
    bool CanBeHit(NewUIScreen* screen) const;
    bool Owns(NewUIScreen* screen) const;
    void DeleteScreen(NewUIScreen* screen);
    bool WalkUp(EventType type, const EventInfo& info, InterfaceElement* hit, InterfaceElement* last);
    void ClosePopupOnRelease();
    static void ForgetTipElement(InterfaceElement* element);

    bool m_created = false;
    bool m_shuttingDown = false;
    stdext::MSVC2012::hash_map<std::string, std::unique_ptr<UIAnchor>> m_anchors;
    std::vector<NewUIScreen*> m_toActivate;
    std::vector<NewUIScreen*> m_toDeactivate;
    std::vector<NewUIScreen*> m_toLoad;
    std::vector<NewUIScreen*> m_toUnload;
    std::vector<NewUIScreen*> m_activeScreens;
    std::vector<NewUIScreen*> m_loadedScreens;
    // The loaded screens that are the manager's to delete.
    std::vector<NewUIScreen*> m_ownedScreens;
    NewUIScreen* m_currentScreen = nullptr;
    region* m_rootRegion = nullptr;
    InterfaceElement* m_pressedElement = nullptr;
    std::deque<ScreenMap> m_stateStack;
    KeyBindingList m_feKeyBindings;
    bool m_isUpdating = false;
    bool m_isFlushing = false;
    bool m_mouseOverUI = false;
    bool m_customCursorSet = false;
    // The cursor the hovered element asked for this frame.
    std::string m_customCursorName;
    // Counts element destructions, so that an event walk notices a handler destroying elements.
    uint64_t m_destroyedElements = 0;
    int m_windowW = 800, m_windowH = 600;
};

}  // namespace UI
