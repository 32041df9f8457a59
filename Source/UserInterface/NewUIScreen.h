// An interface screen: a named section of a Lua screen file, the owned root element with the tree
// below it, the screen's handler texts and sounds, hot keys, navigation defaults and its input
// region in the region tree (only while active and not click-through). Game thread only.
#pragma once

#include <map>
#include <string>

#include "Source/Engine/KeyBinding.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/RenderUIPrim.h"
#include "Source/UserInterface/UILayout.h"
#include "Source/UserInterface/UITypes.h"

class LuaConfig;
class vector2;
struct region;

namespace UI {

class InterfaceElement;

struct UIScreenInfo {
    std::string fileName;
    bool activated = false;
    std::string type;
    std::string name;
};

class NewUIScreen {
public:
    explicit NewUIScreen(const char* name);
    virtual ~NewUIScreen();
    NewUIScreen(const NewUIScreen&) = delete;
    NewUIScreen& operator=(const NewUIScreen&) = delete;

    // ---- virtual operations ----
    virtual void Draw();
    virtual void Update(unsigned int ms);
    virtual void OnFocus(bool gained);
    virtual void OnUINavAccept();
    virtual void OnUINavCancel();
    virtual void OnResize(const Size&) {}
    virtual void OnActivate(bool) {}
    virtual void OnPostActivate(bool) {}
    virtual void OnPreLoadFile(LuaConfig&) {}
    virtual void OnPreLoad(LuaConfig&) {}
    virtual void OnLoad(LuaConfig&) {}
    virtual void OnPostLoad() {}
    virtual void OnKeyPressed(unsigned char, const KeyModifier&) {}
    virtual void OnKeyReleased(unsigned char, const KeyModifier&) {}
    virtual void OnKeyRepeat(unsigned char, const KeyModifier&) {}

    // False when the file could not be read.
    bool Load(const char* file, const char* section, bool callPostLoad);
    void DoLayout(const Rect_i& rect, bool);
    void RebuildRegion();
    InterfaceElement* AddElement(InterfaceElement* element);
    InterfaceElement* RemoveElement(InterfaceElement* element);
    InterfaceElement* FindNamedElement(const char* name);
    InterfaceElement* FindElement(unsigned long long id);
    void SetActive(bool active);
    bool IsActive() const { return m_active; }
    void UpdateChildren(InterfaceElement* element, unsigned int ms);
    void SetUINavSelectedLocalElement(InterfaceElement* element);
    void FlushTextAndLayout();
    void NextScreen(ScreenTransitionType transition);
    void PreviousScreen(ScreenTransitionType transition);
    void SetNextScreen(const char* name) { m_nextScreen = name != nullptr ? name : ""; }
    void SetPreviousScreen(const char* name) { m_previousScreen = name != nullptr ? name : ""; }
    const std::string& GetNextScreen() const { return m_nextScreen; }
    const std::string& GetPreviousScreen() const { return m_previousScreen; }
    UIScreenInfo GetUIScreenInfo() const;
    static vector2 GetCurrentMousePosition();
    static void OnElementDestruction(InterfaceElement* element);

    const std::string& GetName() const { return m_name; }
    const std::string& GetFileName() const { return m_fileName; }
    void SetType(const char* type) { m_type = type != nullptr ? type : ""; }
    InterfaceElement* Root() const { return m_root; }
    region* Region() const { return m_region; }
    InterfaceElement* AcceptButton() const { return m_acceptButton; }
    InterfaceElement* CancelButton() const { return m_cancelButton; }
    InterfaceElement* NavSelected() const { return m_navSelected; }
    bool IsClickThrough() const { return m_clickThrough; }
    bool CallsUpdateWhenInactive() const { return m_callUpdateWhenInactive; }
    void SetCallUpdateWhenInactive(bool on) { m_callUpdateWhenInactive = on; }
    const std::string& StyleSheetName() const { return m_styleSheet; }
    // The region's rectangle in window fractions (x, y from the bottom-left, width, height).
    int RegionRebuilds() const { return m_regionRebuilds; }
    // Forgets an element the screen holds (accept, cancel, navigation selection).
    void ForgetElement(InterfaceElement* element);

    // Texts set on the screen's labels by name (the element of that name when it is a label).
    void SetLabelText(const char* label, const std::wstring& text);
    std::wstring GetLabelText(const char* label) const;

    // Whether the last frame was the retained one drawn again.
    bool DrewRetainedFrame() const { return m_drewRetained; }

    bool m_preUI = false;
    bool m_claimMousePress = false;

private:
    void Init();
    void ReadSection(LuaConfig& config);
    Rect_i SectorRect() const;
    // Draws the last frame again when nothing it showed has changed.
    bool ReplayRetained(const Rect_i& sector);

    std::string m_fileName;
    std::string m_name;
    std::string m_type;
    bool m_active = false;
    int32_t m_laidOut[2] = {-1, -1};
    Rect_i m_rootRect{0, 0, -1, -1};
    InterfaceElement* m_root = nullptr;
    // The last frame drawn in full, kept while its elements stay as they were.
    InterfaceElement::DrawRecording m_retained;
    std::vector<RenderUIPrim::Captured> m_retainedPrimitives;
    bool m_retainedValid = false;
    bool m_drewRetained = false;
    uint64_t m_retainedGeneration = 0;
    Rect_i m_retainedSector;
    std::string m_styleSheet;
    std::string m_nextScreen, m_previousScreen;
    std::string m_onUpdate, m_onShow, m_onHide, m_onDraw, m_onResize, m_onLoad;
    // Installed on the screen's region each time it is made.
    KeyBindingList m_hotKeys;
    region* m_region = nullptr;
    std::string m_soundOnShow, m_soundOnHide;
    bool m_callUpdateWhenInactive = false;
    bool m_clickThrough = false;
    InterfaceElement* m_acceptButton = nullptr;
    InterfaceElement* m_cancelButton = nullptr;
    std::string m_defaultSelectedName;
    InterfaceElement* m_navSelected = nullptr;
    bool m_reloadSelectedOnFocus = false;
    int m_regionRebuilds = 0;
    std::map<std::string, std::wstring> m_labelTexts;
};

// The screen region's callbacks.
uint32_t NewUIScreenRegionCB(region* r, void* screen, void* hitElement, int32_t event, int32_t id, int32_t value);
void* NewUIScreenRegionHitCB(region* r, void* screen, float x, float y);
void NewUIScreenRegionLuaCB(region* r, const std::string& text);

}  // namespace UI
