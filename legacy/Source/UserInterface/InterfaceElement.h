// The legacy interface element: the base of every control of the legacy screens and the plain
// container. A rectangle in the fixed 800 x 600 interface space (x right, y down) with a name,
// colours, background art, help tips, owned children in drawing order, decorative lines, Lua
// handler texts, interface sounds, ten vectors of native callbacks and the two key signals.
//
// Members by file: the field lists (defaults and the copy of settings, InterfaceElement_fields.cpp);
// destruction (InterfaceElement.cpp); loading and the factory of element types
// (InterfaceElementLoad.cpp); children joining and leaving, geometry, auto-size and auto-arrange
// (InterfaceElementLayout.cpp); drawing (InterfaceElementRender.cpp); help tips
// (InterfaceElement_helpTip.cpp); its end of the event routing (InterfaceElement_events.cpp). Both editions share the constructors
// (Source/UserInterface/InterfaceElement_construct.cpp), the lookups, copy assignment, radio items
// and key hooks (InterfaceElement_tree.cpp) and the Lua text runner and colours
// (InterfaceElement_script.cpp).
//
// Ownership: an element owns its children (deleted through their virtual destructor) and its
// background movie; graphics are shared with the elements that copied them; parent, screen and
// radio items are not owned. Game thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/UserInterface/Line.h"
#include "Source/UserInterface/UISignal.h"
#include "Source/UserInterface/UITypes.h"

class LuaConfig;
class Video;

namespace UI {

class Graphic;
class NewUIScreen;
class RadioItem;

// The fourteen Lua handler texts, in the order of their keys.
enum HandlerText {
    HT_OnMouseMoved, HT_OnMouseClicked, HT_OnMouseEnter, HT_OnMouseExit, HT_OnMousePressed, HT_OnMouseReleased,
    HT_OnMouseDoubleClicked, HT_OnKeyPressed, HT_OnKeyReleased, HT_OnKeyRepeat, HT_OnResize, HT_OnUpdate,
    HT_OnLoad, HT_OnDraw, HT_Count
};
extern const char* const kHandlerKeys[HT_Count];

// The eight interface sound names, in the order of their fields.
enum EventSound {
    SND_OnEnter, SND_OnExit, SND_OnClicked, SND_OnPressed, SND_OnReleased, SND_OnKeyDown, SND_OnKeyUp,
    SND_OnKeyRepeat, SND_Count
};
extern const char* const kSoundKeys[SND_Count];

class InterfaceElement {
public:
    // (key-binding id, text, output buffer, buffer size in characters): writes the text decorated
    // with the key bound to the id. Installed by the application at start-up; null until then.
    typedef void (*KeyBinder)(unsigned int id, const wchar_t* text, wchar_t* out, unsigned int size);
    static KeyBinder ms_keybinder;
    // The next element id; ids are never reused during a run.
    static int32_t ms_count;

    typedef void (*MouseCallback)(InterfaceElement*, int x, int y, unsigned int buttons);
    typedef void (*KeyCallback)(InterfaceElement*, unsigned char key, uint32_t modifiers);
    typedef void (*FocusCallback)(InterfaceElement*);

    explicit InterfaceElement(LuaConfig& config);
    // An element of no parent, name or style, its table read by the derived class's own load.
    struct Unloaded {};
    explicit InterfaceElement(Unloaded);
    InterfaceElement(const InterfaceElement& other);
    InterfaceElement(InterfaceElement* parent, const char* name);
    InterfaceElement& operator=(const InterfaceElement& other);

    // ---- virtual operations, in slot order ----
    virtual ~InterfaceElement();
    virtual InterfaceElement* clone() const;
    virtual void Draw2(const Vector_2i& origin, const Rect_i& clip);
    virtual void AddChildR(InterfaceElement* child);
    virtual InterfaceElement* RemoveChildR(InterfaceElement* child);
    virtual void Move(int x, int y);
    virtual void Resize(int width, int height);
    virtual void CalcAutoSize();
    virtual void OnMouseMoved(const Vector_2i&, const MouseButton&) {}
    virtual void OnMousePressed(const Vector_2i&, const MouseButton&) {}
    virtual void OnMouseReleased(const Vector_2i&, const MouseButton&) {}
    virtual void OnMouseClicked(const Vector_2i&, const MouseButton&) {}
    virtual void OnMouseDoubleClicked(const Vector_2i&, const MouseButton&) {}
    virtual void OnMouseEnter(const Vector_2i&, const MouseButton&) {}
    virtual void OnMouseExit(const Vector_2i&, const MouseButton&) {}
    virtual void OnResize(int, int) {}
    virtual void OnUpdate(unsigned int) {}
    virtual bool OnMouseWheelUp() { return false; }
    virtual bool OnMouseWheelDown() { return false; }
    virtual void OnFocus(bool) {}
    virtual void OnEnable(bool) {}
    virtual void OnKeyPressed(unsigned char key, const KeyModifier& modifier);
    virtual void OnKeyReleased(unsigned char key, const KeyModifier& modifier);
    virtual void OnKeyRepeat(unsigned char key, const KeyModifier& modifier);
    virtual void ChildMoveNotify();
    virtual void ChildResizeNotify();
    virtual void ParentResizeNotify();

    // ---- loading (InterfaceElementLoad.cpp) ----
    // The element of a table's type (case-exact), loaded from the open table; null for the parts
    // of other controls ("Graphic", "Text") and, with a warning, for any type it does not know.
    static InterfaceElement* NewCreate(LuaConfig& config, const char* type);
    // The settings (LoadNoChildren), then the children (LoadJustChildren).
    void Load(LuaConfig& config);
    void LoadNoChildren(LuaConfig& config);
    void LoadJustChildren(LuaConfig& config);

    // ---- copying and the tree ----
    void CopyNoChildren(const InterfaceElement& other);
    void RemoveAllChildren();
    void DestroyAllChildren();
    void SortChildren(bool (*less)(const InterfaceElement*, const InterfaceElement*));
    static bool CustomDataComp(const InterfaceElement* a, const InterfaceElement* b);
    static bool CustomData2Comp(const InterfaceElement* a, const InterfaceElement* b);
    void SetParentNewUIScreen(NewUIScreen* screen);
    InterfaceElement* FindNamedElement(const char* name);
    // Depth-first, this element first; ids are 32 bits, so a larger one is never found.
    InterfaceElement* FindElement(unsigned long long id);
    void SetChildVisible(const char* name, bool visible);
    void SetChildEnabled(const char* name, bool enabled);
    void SetEnabled(bool enabled);
    bool GetEnabled() const { return m_enabled; }
    bool GetVisible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    void SetGiveParentMouseInputRecursive(bool on);
    void AddLine(const Line& line) { m_lines.push_back(line); }
    void RemoveRadioItem(RadioItem* item);
    void UnselectAllRadioItems();
    void SetHelpTip(const wchar_t* text) { m_helpTip = text != nullptr ? text : L""; }
    const std::wstring& GetHelpTip() const { return m_helpTip; }

    // ---- geometry (InterfaceElementLayout.cpp) ----
    Vector_2i GetPosition() const { return m_position; }
    Rect_i GetDimensions() const { return Rect_i{m_position.x, m_position.y, m_size.width, m_size.height}; }
    Vector_2i GetAbsoluteFromLocal(Vector_2i point) const;
    Vector_2i GetAbsolutePosition() const { return GetAbsoluteFromLocal(m_position); }
    Rect_i GetAbsoluteDimensions() const;
    void ResizeInternal(int width, int height);
    void SetAutoSize(bool on);
    void SetAutoArrange(bool on);
    void SetAutoArrangeWidth(int width);

    // ---- drawing (InterfaceElementRender.cpp) ----
    void DrawBackground(const Rect_i& rect, const Rect_i& clip);
    void DrawChildren(const Vector_2i& innerOrigin, const Rect_i& innerClip);
    void DrawLines(const Vector_2i& innerOrigin, const Rect_i& innerClip);
    static void DrawLine(const Vector_2i& origin, const Line& line, const Rect_i& clip);
    static void DrawLine(const Color_4b& colour, const Vector_2i& from, const Vector_2i& to, long width,
                         const Rect_i& clip, bool flag);
    static void FillRect(const Color_4b& colour, const Rect_i& rect, const Rect_i& clip);
    static void FillBorderRect(const Color_4b& fill, const Rect_i& rect, const Color_4b& border, long innerWidth,
                               long outerWidth, const Rect_i& clip);

    // ---- events (InterfaceElement_events.cpp) ----
    // The element's own end of the routing: its sound, hook, native callbacks and handler text;
    // true when it consumed the event.
    bool HandleEvent(EventType type, const EventInfo& info);

    // ---- help tips (InterfaceElement_helpTip.cpp) ----
    void ShowHelpTip();
    void HideHelpTip();

    // ---- accessors ----
    const std::string& GetName() const { return m_name; }
    void SetName(const char* name) { m_name = name != nullptr ? name : ""; }
    int32_t GetID() const { return m_serial; }
    // The same number under the name the code both editions share reads it by.
    int32_t GetSerial() const { return m_serial; }
    InterfaceElement* GetParent() const { return m_parent; }
    NewUIScreen* GetScreen() const { return m_screen; }
    const std::vector<InterfaceElement*>& GetChildren() const { return m_children; }
    const std::vector<Line>& GetLines() const { return m_lines; }
    Video* GetBackgroundVideo() const { return m_backgroundVideo.get(); }
    bool IsMouseOver() const { return m_mouseOver; }

    // ---- the settings, public as the controls and screens read and set them ----
    bool m_autoSize = false;
    bool m_visible = true;
    std::string m_name = "unnamed";
    bool m_backgroundGraphicVisible = true;
    bool m_backgroundGraphic2Visible = false;
    std::shared_ptr<Graphic> m_backgroundGraphic;
    std::shared_ptr<Graphic> m_backgroundGraphic2;
    std::shared_ptr<Graphic> m_disabledGraphic;
    bool m_videoCreated = false;
    bool m_videoStarted = false;
    bool m_videoLoop = true;
    int32_t m_backgroundHAlign = 0, m_backgroundVAlign = 0;
    Color_4b m_backgroundColor, m_borderColor, m_disabledColor, m_disabledBorderColor, m_backgroundGraphicColor;
    int32_t m_borderWidth = 0;
    int32_t m_outerBorderWidth = 0;
    Vector_2i m_position;
    Size m_size;
    // A signed 32-bit value from the files, kept sign-extended.
    uint64_t m_customData = 0;
    uint32_t m_customData2 = 0;
    int32_t m_customData3 = 0;
    bool m_backgroundRepeat = false;
    bool m_autoArrange = false;
    int32_t m_autoArrangeWidth = 0;
    int32_t m_autoArrangeSpace = 0;
    bool m_giveParentFocus = false;
    bool m_giveParentMouseInput = false;
    bool m_resizeToParent = false;
    Size m_minSize, m_maxSize;
    bool m_hasMinSize = false, m_hasMaxSize = false;
    int32_t m_marginWidth = 0, m_marginHeight = 0;
    uint32_t m_hotKeyID = 0;
    bool m_greyscale = false;
    int32_t m_hAlign = 0, m_vAlign = 0;
    Rect_i m_lastClipRect;
    std::wstring m_helpTip, m_disabledHelpTip;
    std::string m_helpTipTextLabel, m_helpTipScreen;
    std::vector<RadioItem*> m_radioItems;

    std::vector<MouseCallback> m_mouseMovedCallbacks, m_mouseEnterCallbacks, m_mouseExitCallbacks,
        m_mousePressedCallbacks, m_mouseReleasedCallbacks, m_mouseClickedCallbacks, m_mouseDoubleClickedCallbacks;
    // Called while the element has the input focus (the routing gives key events to that element).
    UIKeySignal m_keyPressedCallbacks, m_keyReleasedCallbacks;
    std::vector<KeyCallback> m_keyRepeatCallbacks;
    std::vector<FocusCallback> m_focusGainedCallbacks, m_focusLostCallbacks;

    std::string m_handlers[HT_Count];
    std::string m_sounds[SND_Count];
    bool m_mouseOver = false;
    bool m_allowDoubleClicks = false;

protected:
    void Init();
    // The next id.
    void TakeSerial() { m_serial = ms_count++; }

    bool m_enabled = true;

private:
    std::vector<InterfaceElement*> m_children;
    std::vector<Line> m_lines;
    std::unique_ptr<Video> m_backgroundVideo;
    int32_t m_serial = 0;
    InterfaceElement* m_parent = nullptr;
    NewUIScreen* m_screen = nullptr;
};

// Runs a non-empty text in the application's global Lua state; its result (0 for an empty text or
// no state).
int RunLuaString(const std::string& text);
// The state handler texts run in: installed by the application's interface start-up.
void SetGlobalLuaState(LuaConfig* state);
LuaConfig* GetGlobalLuaState();
// Colours from a table {r, g, b[, a]} or a style-sheet attribute "r,g,b[,a]".
bool LoadColor(LuaConfig& config, const char* key, Color_4b& colour);

}  // namespace UI
