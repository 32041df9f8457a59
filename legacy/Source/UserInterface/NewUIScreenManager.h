// The legacy screen manager: the loaded and active screens, the queued loads, unloads, activations
// and deactivations applied in queue order at one point (`Flush`, at the start of every update,
// event and draw), the screens' update, the mouse and keyboard turned into element events (clicks
// made from a press and a release on one element, double clicks, capture, the top-level element,
// the keyboard focus with the wheel as the keys 3 and 5, screens newest first), and the draw of
// the active screens over the game world each frame.
//
// Members by file: the lists both editions share (Source/UserInterface/NewUIScreenManager_lists.cpp);
// the flush (NewUIScreenManager_flush.cpp); making, the update, the draw, activation, focus and
// the notice of an element's destruction (NewUIScreenManager.cpp); the routing from the screens'
// regions down the element trees and an element's own end of it (NewUIScreenInput.cpp,
// InterfaceElement_events.cpp). A screen's own members keep its active flag, regions, update,
// draw and notices (NewUIScreen.h).
//
// `i()` makes a bare manager on first use, so that elements and screens destroyed outside a run
// find one; `Create` starts it (its region, the front end's keys, the help-tip label, the direct
// renderer, the shared graphics' list; the string table and the sounds' start come with the
// legacy interface's later parts) and `Destroy` ends it. The manager owns the screens loaded through it;
// screens added by their owners stay theirs. Game thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <vector>

#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/UITypes.h"

class LuaConfig;
struct region;
class UIDirectRenderer;

namespace UI {

class InterfaceElement;
class NewTextLabel;
class NewUIScreen;

// The interface's two ways of showing a screen: on top of the others, or in place of the top one.
constexpr ScreenTransitionType ePopup = ST_Add;
constexpr ScreenTransitionType eTransition = ST_Replace;

typedef std::list<UIScreenInfo> UIScreenMap;

class NewUIScreenManager {
public:
    typedef UIScreenMap ScreenMap;

    // The region id and event mask of the manager's own region: the four key bits.
    static constexpr int32_t kRegionId = 85;
    static constexpr uint32_t kRegionFlags = 491520;
    // The key-binding script whose section "fekeys" the manager's region runs.
    static const char* ms_feKeysFile;
    // The manager, made bare on first use.
    static NewUIScreenManager* i();
    // The manager when it exists (null otherwise); never makes it.
    static NewUIScreenManager* Existing() { return ms_i; }
    // False when a started manager exists; otherwise starts one (see above). True.
    static bool Create();
    // False when there is none; otherwise deletes it (and every screen it owns). True.
    static bool Destroy();
    bool IsCreated() const { return m_created; }
    ~NewUIScreenManager();
    NewUIScreenManager(const NewUIScreenManager&) = delete;
    NewUIScreenManager& operator=(const NewUIScreenManager&) = delete;

    // ---- loading ----
    // Makes a screen of the type through the screen factory and queues its load; null (traced)
    // when the factory makes none.
    NewUIScreen* LoadScreen(const char* fileName, const char* sectionName, const char* typeName, bool callPostLoad);
    // Queues the screen's load; it becomes the manager's.
    void LoadScreen(NewUIScreen* screen);
    void UnloadScreen(NewUIScreen* screen);
    void UnloadScreen(const char* name);
    void UnloadAllScreens();
    // Unloaded and loaded again from the file and section it came from, active again when it was.
    void ReloadScreen(const char* name);
    void ReloadScreen(NewUIScreen* screen);
    void ReloadAllScreens();

    // ---- screen maps and saved states (both editions') ----
    // The numbered entries of the section: `filename`, `name`, `type` ("UIScreen"), `activated`.
    bool LoadScreenMapFromSection(LuaConfig& config, ScreenMap& map, const char* sectionName);
    void LoadScreenMap(const ScreenMap& map);
    void UnloadScreenMap(const ScreenMap& map);
    void ActivateScreenMap(const ScreenMap& map);
    void GetScreenMapFromList(const std::vector<NewUIScreen*>& list, ScreenMap& map);
    void GetLoadedScreenMap(ScreenMap& map);
    // The active screens kept and every screen deactivated; popped, the kept ones shown again.
    void PushState();
    bool PopState();
    void PopAll();
    size_t StateDepth() const { return m_stateStack.size(); }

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
    // The loaded screen whose root element has the id.
    NewUIScreen* FindScreen(unsigned long long id, bool warn);
    // A screen its owner keeps (a test's): found, updated and routed like a loaded one, never
    // deleted by the manager.
    void AddScreen(NewUIScreen* screen);
    // Called by a screen's destructor: the manager forgets it everywhere.
    void RemoveScreen(NewUIScreen* screen);

    // ---- frame ----
    void Flush();
    void UpdateFunction(float seconds);
    void HandleInput(float seconds);
    static void DrawFunction();
    bool HandleEvent(EventType type, EventInfo& info);
    bool HandleElementEvent(InterfaceElement* element, EventType type, EventInfo& info);
    // A screen region's process function: the region event bit made an element event at the
    // cursor (see NewUIScreenInput.cpp); always 0.
    static uint32_t ScreenRegionProcess(region* r, int32_t userData, uint32_t event, int32_t key, uint32_t b);
    // The cursor of the legacy input in interface units (y down) and the modifier word of the
    // keys held.
    static Vector_2i CursorPosition();
    static uint32_t ModifierWord();

    // ---- focus, capture, the top-level element ----
    static void SetFocus(InterfaceElement* element);
    // The focused element gets `FocusLost` once and the focus is cleared.
    static void DropFocus();
    static void SetTopLevelElement(InterfaceElement* element);
    static void OnElementDestruction(InterfaceElement* element);
    InterfaceElement* GetPressedElement() const { return m_pressedElement; }
    // Element destructions so far: a routing walk stops when a handler destroyed elements.
    static uint64_t DestroyedElements() { return ms_destroyedElements; }

    // ---- what tests and tools look at ----
    region* GetRegion() const { return m_region; }
    bool HasFrontEndKeys() const { return m_hasFrontEndKeys; }
    const KeyBindingList& FrontEndKeys() const { return m_feKeys; }
    NewTextLabel* HelpTipLabel() const { return m_helpTipLabel.get(); }
    bool InputHandled() const { return m_inputHandled; }
    bool IsFlushing() const { return m_isFlushing; }
    bool IsUpdating() const { return m_isUpdating; }
    const std::vector<NewUIScreen*>& ActiveScreens() const { return m_activeScreens; }
    const std::vector<NewUIScreen*>& LoadedScreens() const { return m_loadedScreens; }
    bool QueuesEmpty() const
    {
        return m_toActivate.empty() && m_toDeactivate.empty() && m_toLoad.empty() && m_toUnload.empty();
    }

    static InterfaceElement* ms_mouseInputLock;
    static InterfaceElement* ms_topLevelElement;
    static InterfaceElement* ms_focusedElement;

private:
    NewUIScreenManager();
    void Start();
    bool Owns(NewUIScreen* screen) const;
    void DeleteScreen(NewUIScreen* screen);

    static NewUIScreenManager* ms_i;
    static uint64_t ms_destroyedElements;

    std::vector<NewUIScreen*> m_toActivate;
    std::vector<NewUIScreen*> m_toDeactivate;
    std::vector<NewUIScreen*> m_toLoad;
    std::vector<NewUIScreen*> m_toUnload;
    std::vector<NewUIScreen*> m_activeScreens;
    std::vector<NewUIScreen*> m_loadedScreens;
    // The loaded screens that are the manager's to delete.
    std::vector<NewUIScreen*> m_ownedScreens;
    std::deque<ScreenMap> m_stateStack;
    std::unique_ptr<NewTextLabel> m_helpTipLabel;
    NewUIScreen* m_currentScreen = nullptr;
    region* m_region = nullptr;
    InterfaceElement* m_pressedElement = nullptr;
    bool m_buttonWasDown = false;
    bool m_buttonIsDown = false;
    Vector_2i m_lastMousePos;
    bool m_hasFrontEndKeys = false;
    // The front end's keys, read from the key-binding script's section "fekeys" at the start.
    KeyBindingList m_feKeys;
    std::unique_ptr<UIDirectRenderer> m_renderer;
    bool m_created = false;
    bool m_isUpdating = false;
    bool m_isFlushing = false;
    bool m_inputHandled = false;
};

}  // namespace UI
