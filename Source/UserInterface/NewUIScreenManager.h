// The screen manager: the loaded, active and inactive screens, their update and drawing each
// frame, the root region every screen region hangs from, the routing of input events to elements
// (clicks and double clicks made from presses and releases), keyboard focus, navigation selection,
// mouse capture, the top-level element, layout sectors and the anchor table.
//
// The manager object exists from its first use to the end of the program, so that callers never
// find it missing; `Create` and `Destroy` start and stop the interface it runs (root region, sounds,
// screens). It owns the screens it loads itself; screens added by their owners stay theirs. Game
// thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/UILayout.h"
#include "Source/UserInterface/UITypes.h"

struct region;

namespace UI {

class InterfaceElement;
struct UIAnchor_Source;

class NewUIScreenManager {
public:
    typedef std::vector<std::string> ScreenMap;

    static NewUIScreenManager* i();
    static bool Create();
    static bool Destroy();
    bool IsCreated() const { return m_created; }

    // ---- screens ----
    // Where a screen of that name is loaded from (a screen map names screens).
    void RegisterScreenFile(const char* name, const char* file, const char* section);
    // Loads (once) the registered screen of that name; null when unknown.
    NewUIScreen* LoadScreen(const char* name);
    void GetLoadedScreenMap(ScreenMap& out) const;
    void UnloadAllScreens();
    void Flush() {}
    void LoadScreenMap(const ScreenMap& screens);
    void ActivateScreenMap(const ScreenMap& screens);
    void UnloadScreenMap(const ScreenMap& screens);
    NewUIScreen* FindScreen(const char* name, bool loadedOnly);
    // Screens known to the manager and owned by someone else.
    void AddScreen(NewUIScreen* screen);
    void RemoveScreen(NewUIScreen* screen);
    bool ActivateScreen(NewUIScreen* screen, ScreenTransitionType transition);
    bool ActivateScreen(const char* name, ScreenTransitionType transition);
    bool DeactivateScreen(NewUIScreen* screen);
    const std::vector<NewUIScreen*>& ActiveScreens() const { return m_active; }

    // ---- frame ----
    void UpdateFunction(float dt);
    void DrawFunction();
    static uint32_t FrameCounter() { return s_frame; }
    bool IsShuttingDown() const { return m_shuttingDown; }
    void SetShuttingDown(bool shuttingDown) { m_shuttingDown = shuttingDown; }

    // ---- input ----
    bool BubbleEvent(EventType event, EventInfo& info, NewUIScreen* screen, InterfaceElement* hitElement);
    void SetFocus(InterfaceElement* element);
    void SetTopLevelElement(InterfaceElement* element, Vector_2i offset);
    InterfaceElement* GetTopLevelElement() const { return m_topLevel; }
    void SetUINavSelectedElement(InterfaceElement* element);
    InterfaceElement* GetUINavSelectedElement() const { return m_navSelected; }
    void OnElementDestruction(InterfaceElement* element);
    region* RootRegion() const { return m_rootRegion; }
    static InterfaceElement* ms_focusedElement;
    static InterfaceElement* ms_mouseInputLock;

    // ---- sectors and window ----
    const SectorInfo& GetSectorInfo(unsigned int sector);
    Rect_i GetSectorRect(unsigned int sector);
    void GetSectorSize(unsigned int& width, unsigned int& height, unsigned int sector);
    // The window the interface lays out in: the game window's size, or the size set here while
    // there is no game window (tests, tools).
    void SetWindowSize(int width, int height);
    void GetWindowSize(int& width, int& height) const { width = m_windowW, height = m_windowH; }

    // ---- anchors ----
    void Anchor_AddWatcher(std::string name, InterfaceElement* element);
    void Anchor_DelWatcher(std::string name, InterfaceElement* element);
    void Anchor_ClearNotifies(std::string name);
    bool Anchor_GetElements(std::string name, float* values);
    void Anchor_SetFromIE(UIAnchor_Source* source, InterfaceElement* element, bool notify, bool forceDirty);
    void Anchor_SetOptionFlags(std::string name, unsigned int flags);
    // Notifications sent for the anchor in the current frame (tests).
    int Anchor_NotifyCount(const std::string& name) const;

private:
    NewUIScreenManager() = default;
    void RefreshWindowSize();
    void ComputeSectors();
    bool Bubble(InterfaceElement* from, EventType event, const EventInfo& info);
    InterfaceElement* HitElement(const Vector_2i& point, NewUIScreen* screen);
    void UpdateHover();

    struct Anchor {
        float values[7] = {0, 0, 0, 0, 1, 1, 1};
        std::vector<InterfaceElement*> watchers;
        unsigned int options = 0;
        int notifies = 0;
        uint32_t frame = 0;
    };
    struct ScreenFile {
        std::string file, section;
    };

    bool m_created = false;
    bool m_shuttingDown = false;
    region* m_rootRegion = nullptr;
    std::vector<std::unique_ptr<NewUIScreen>> m_owned;
    std::vector<NewUIScreen*> m_screens;
    std::vector<NewUIScreen*> m_active;
    std::vector<NewUIScreen*> m_inactive;
    std::map<std::string, ScreenFile> m_screenFiles;
    std::map<std::string, Anchor> m_anchors;
    InterfaceElement* m_topLevel = nullptr;
    Vector_2i m_topLevelOffset;
    InterfaceElement* m_navSelected = nullptr;
    InterfaceElement* m_pressed = nullptr;
    InterfaceElement* m_hover = nullptr;
    Vector_2i m_lastCursor{-1, -1};
    int m_windowW = 800, m_windowH = 600;
    bool m_sectorsValid = false;
    SectorInfo m_sectors[2];
    static uint32_t s_frame;
};

}  // namespace UI
