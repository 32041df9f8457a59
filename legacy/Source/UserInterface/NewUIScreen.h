// The legacy screen: a named section of a Lua screen file with an owned root frame, a position
// and size in the 800 x 600 interface space, its input regions in the region tree (only while
// active and not click-through), hot keys, handler texts and sounds. Subclasses add behaviour
// through the virtual hooks and find their controls by name after loading. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/KeyBinding.h"
#include "Source/UserInterface/UITypes.h"

class LuaConfig;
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

    virtual void Draw();
    virtual void Update(unsigned int milliseconds);
    virtual void OnFocus(bool) {}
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

    // A file that does not load leaves the screen as it was (false); a missing section is
    // warned about and leaves it empty but usable.
    bool Load(const char* file, const char* section, bool callPostLoad);
    void UpdateChildren(InterfaceElement* element, unsigned int milliseconds);
    void Resize(const Size& size);
    void Move(const Vector_2i& position);
    void Move(int x, int y);
    void SetActive(bool active);
    void DeleteRegions();
    void RebuildRegions();
    region* GetRegion(unsigned int index) const;
    // Strictly inside one of the region rectangles placed at the screen's position.
    bool RegionsContainPoint(const Vector_2i& p) const;
    InterfaceElement* FindElement(unsigned int id);
    static Vector_2i GetCurrentMousePosition();

    // Both editions' members.
    InterfaceElement* AddElement(InterfaceElement* element);
    InterfaceElement* RemoveElement(InterfaceElement* element);
    InterfaceElement* FindNamedElement(const char* name);
    static void OnElementDestruction(InterfaceElement* element);
    UIScreenInfo GetUIScreenInfo() const;
    void NextScreen(ScreenTransitionType transition);
    void PreviousScreen(ScreenTransitionType transition);

    InterfaceElement* Root() const { return m_root; }
    const std::string& GetName() const { return m_name; }
    const std::string& GetFileName() const { return m_fileName; }
    const std::string& GetType() const { return m_type; }
    void SetType(const char* type) { m_type = type != nullptr ? type : ""; }
    bool IsActive() const { return m_active; }
    const Vector_2i& GetPosition() const { return m_position; }
    const Size& GetSize() const { return m_size; }
    const std::string& StyleSheetName() const { return m_styleSheet; }
    void SetNextScreen(const char* name) { m_nextScreen = name != nullptr ? name : ""; }
    void SetPreviousScreen(const char* name) { m_previousScreen = name != nullptr ? name : ""; }
    const std::string& GetNextScreen() const { return m_nextScreen; }
    const std::string& GetPreviousScreen() const { return m_previousScreen; }
    const KeyBindingList& Hotkeys() const { return m_hotkeys; }
    int32_t HAlignCode() const { return m_hAlignCode; }
    int32_t VAlignCode() const { return m_vAlignCode; }
    const std::vector<Rect_i>& RegionRects() const { return m_regionRects; }
    size_t RegionCount() const { return m_regions.size(); }
    bool ClaimsMousePress() const { return m_claimMousePress; }
    bool CallsUpdateWhenInactive() const { return m_callUpdateWhenInactive; }
    bool IsClickThrough() const { return m_clickThrough; }
    // What a screen file's `clickThrough` and `callUpdateWhenInactive` set, for screens made in
    // code: a click-through screen gives up its regions at once.
    void SetClickThrough(bool clickThrough);
    void SetCallUpdateWhenInactive(bool always) { m_callUpdateWhenInactive = always; }
    const std::string& SoundOnShow() const { return m_soundOnShow; }
    const std::string& SoundOnHide() const { return m_soundOnHide; }

private:
    void Init();
    void ReadSection(LuaConfig& config);
    void ReadRegions(LuaConfig& config);
    void ReadAlignment(LuaConfig& config);
    void ReadElements(LuaConfig& config);
    // The rectangle with a width or height of -1 taken as the screen's.
    Rect_i PlacedRegionRect(const Rect_i& rect) const;

    std::string m_fileName;
    std::string m_name;
    std::string m_type;
    bool m_active = false;
    Vector_2i m_position;
    Size m_size;
    InterfaceElement* m_root = nullptr;
    std::string m_styleSheet;
    std::string m_nextScreen, m_previousScreen;
    KeyBindingList m_hotkeys;
    std::string m_onUpdate, m_onShow, m_onHide, m_onDraw, m_onResize, m_onLoad;
    int32_t m_hAlignCode = 0, m_vAlignCode = 0;
    std::vector<region*> m_regions;
    bool m_claimMousePress = false;
    std::vector<Rect_i> m_regionRects;
    std::string m_soundOnShow, m_soundOnHide;
    bool m_callUpdateWhenInactive = false;
    bool m_clickThrough = false;
};

// Runs a region's bound key text in the application's global Lua state.
void NewUIScreenRegionLuaCB(region* r, const std::string& text);

}  // namespace UI
