// The interface element: the base of every control and the plain container. A node of a tree (a
// parent, owned children in drawing order, the owning screen) with its state flags, identity,
// layout block, colours and background art, Lua handler texts and sounds, native signals and help
// tips. Loading from description tables, layout, events, drawing and anchors each have a file of
// their own (InterfaceElementLoad.cpp, ...Layout.cpp, ...Events.cpp, ...Render.cpp,
// ...Anchors.cpp).
//
// Ownership: an element owns its children, its anchor spawn records and its background video; it
// shares its graphics; parent, screen, context menu, radio items and user data are not owned.
// Game thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/UserInterface/Line.h"
#include "Source/UserInterface/UILayout.h"
#include "Source/UserInterface/UISignal.h"
#include "Source/UserInterface/UITypes.h"

class LuaConfig;
class Video;
class vector2;

namespace UI {

class ContextMenu;
struct ContextMenuEventArgs;
class Graphic;
class NewUIScreen;
class RadioItem;

// An anchor an element drives: its name and the point of the frame rectangle (fractions).
struct UIAnchor_Source {
    std::string name;
    float relX = 0.0f, relY = 0.0f;
};

enum AnchorBind { AB_PivotX, AB_PivotY, AB_EdgeL, AB_EdgeT, AB_EdgeR, AB_EdgeB, AB_Width, AB_Height, AB_Visible, AB_Scale, AB_Mirror, AB_Count };

// The handler texts and sound names, in this order.
enum HandlerText {
    HT_OnMouseMoved, HT_OnMouseClicked, HT_OnMouseCtrlClicked, HT_OnMouseShiftClicked, HT_OnMouseEnter,
    HT_OnMouseExit, HT_OnMousePressed, HT_OnMouseReleased, HT_OnMouseDoubleClicked, HT_OnMouseRightClicked,
    HT_OnKeyPressed, HT_OnKeyReleased, HT_OnKeyRepeat, HT_OnResize, HT_OnUpdate, HT_OnLoad, HT_OnDraw,
    HT_UINavOnSelect, HT_UINavOnDeselect, HT_SoundOnEnter, HT_SoundOnExit, HT_SoundOnClicked, HT_SoundOnPressed,
    HT_SoundOnReleased, HT_SoundOnKeyDown, HT_SoundOnKeyUp, HT_SoundOnKeyRepeat, HT_Count
};
extern const char* const kHandlerKeys[HT_Count];

// Mouse signal slots.
enum MouseSignal {
    MS_Moved, MS_Enter, MS_Exit, MS_Pressed, MS_Released, MS_ShiftReleased, MS_CtrlReleased, MS_Clicked,
    MS_DoubleClicked, MS_ShiftClicked, MS_ShiftDoubleClicked, MS_CtrlClicked, MS_CtrlDoubleClicked, MS_Count
};
enum KeySignal { KS_Pressed, KS_Released, KS_Repeated, KS_Count };
enum PlainSignal { PS_FocusGained, PS_FocusLost, PS_NavSelect, PS_NavDeselect, PS_NavAccept, PS_NavCancel, PS_Count };

class InterfaceElement {
public:
    enum SizeType { ST_Off = 0, ST_On = 1, ST_Contain = 2 };
    enum ArrangeType { AT_Off = 0, AT_Flow = 1, AT_Horizontal = 2, AT_Vertical = 3 };

    // (binding id, wide format, wide output buffer, buffer size in characters).
    typedef void (*KeyBinder)(uint32_t id, const wchar_t* format, wchar_t* out, uint32_t size);
    static KeyBinder ms_keybinder;
    static int32_t ms_count;

    explicit InterfaceElement(LuaConfig& config);
    // An element of no parent, name or style, its table read by the derived class's own load.
    struct Unloaded {};
    explicit InterfaceElement(Unloaded);
    InterfaceElement(const InterfaceElement& other);
    InterfaceElement(InterfaceElement* parent, const char* name);
    InterfaceElement& operator=(const InterfaceElement& other);

    // ---- virtual operations ----
    virtual ~InterfaceElement();
    virtual InterfaceElement* clone() const;
    virtual void AddChildR(InterfaceElement* child);
    virtual InterfaceElement* RemoveChildR(InterfaceElement* child);
    virtual InterfaceElement* FindElementWithCustomData(unsigned int value);
    virtual InterfaceElement* FindElementWithCustomData2(unsigned int value);
    virtual InterfaceElement* FindElementWithCustomData3(int value);
    virtual bool HitTestSelf(const Vector_2i& point);
    virtual void AnimState_DoClear() {}
    virtual void FlushLayoutAndText() { AddLayoutStatus(3); }
    virtual InterfaceElement* UINavGetNextSelection(UNavSelectionDirection direction);
    virtual InterfaceElement* UINavGetNextSelection_Sibling(UNavSelectionDirection direction);
    virtual InterfaceElement* UINavGetNextSelection_Spacial(UNavSelectionDirection) { return nullptr; }
    virtual void Anchor_ChangeNotify(std::string name);
    virtual const char* GetType() const { return "InterfaceElement"; }
    virtual void OnTextEntry(int, int) {}
    virtual void OnUINavAccept() {}
    virtual void OnUINavCancel() {}
    virtual void OnUINavSelect() {}
    virtual void OnUINavDeselect() {}
    virtual void OnUINavSelectionPressed() {}
    virtual void Select();
    virtual void Deselect();
    virtual void Layout_AbsRectAdjusted(const Rect_i& previousOuter, float previousScale);
    virtual void Layout_DoAutoUniform();
    virtual void Layout_DoAutoArrange();
    virtual void Layout_DoAutoSize();
    virtual bool Layout_AdjustHoldSize(int w, int h);
    virtual void OnMouseMoved(const Vector_2i&, const MouseButton&) {}
    virtual void OnMousePressed(const Vector_2i&, const MouseButton&) {}
    virtual void OnMouseReleased(const Vector_2i&, const MouseButton&) {}
    virtual void OnMouseClicked(const Vector_2i&, const MouseButton&) {}
    virtual void OnMouseDoubleClicked(const Vector_2i&, const MouseButton&) {}
    virtual void OnMouseEnter(const Vector_2i&, const MouseButton&) { m_mouseOver = true; }
    virtual void OnMouseExit(const Vector_2i&, const MouseButton&) { m_mouseOver = false; }
    virtual void OnResize(int, int) {}
    virtual void OnUpdate(unsigned int) {}
    virtual bool OnMouseWheelUp() { return false; }
    virtual bool OnMouseWheelDown() { return false; }
    virtual void OnFocus(bool) {}
    virtual void OnEnable(bool) {}
    virtual void OnKeyPressed(unsigned char key, const KeyModifier& modifier);
    virtual void OnKeyReleased(unsigned char key, const KeyModifier& modifier);
    virtual void OnKeyRepeat(unsigned char key, const KeyModifier& modifier);
    virtual void ChildMoveNotify() { m_layout.status |= m_layout.statusMask & 4; }
    virtual void ChildResizeNotify() { m_layout.status |= m_layout.statusMask & 4; }
    virtual void RenderBase(const Vector_2i& offset, const Rect_i& clip, int flags) { RenderBaseIE(offset, clip, flags); }
    virtual void RenderFore(const Vector_2i&, const Rect_i&, int) {}

    // ---- loading (InterfaceElementLoad.cpp) ----
    static InterfaceElement* NewCreate(LuaConfig& config, const char* type);
    void Load(LuaConfig& config);
    void LoadNoChildren(LuaConfig& config);
    void LoadJustChildren(LuaConfig& config);

    // ---- tree and state ----
    void CopyNoChildren(const InterfaceElement& other);
    // AddChildR's linking without its layout pass: for code that adds many children and lays the
    // parent out once after the last.
    void AddChildNoLayout(InterfaceElement* child);
    void RemoveAllChildren();
    void DestroyAllChildren();
    void SortChildren(bool (*less)(const InterfaceElement*, const InterfaceElement*));
    static bool CustomDataComp(const InterfaceElement* a, const InterfaceElement* b);
    static bool CustomData2Comp(const InterfaceElement* a, const InterfaceElement* b);
    void SetParentNewUIScreen(NewUIScreen* screen);
    InterfaceElement* FindNamedElement(const char* name);
    InterfaceElement* FindElement(unsigned long long id);
    void SetChildVisible(const char* name, bool visible);
    bool GetVisible() const { return m_visible && (!m_hideWhenEmpty || HasVisibleChildren()); }
    void SetVisible(bool visible);
    void SetIgnored(bool ignored);
    void SetEnabled(bool enabled);
    bool GetEnabled() const { return m_enabled; }
    void Hide_DeepMouseExit(bool skipSelf, InterfaceElement* except);
    void SetGiveParentMouseInputRecursive(bool on);
    std::string GetCursorString() const;
    void SetContextMenu(const char* name);
    void SetContextMenu(ContextMenu* menu);
    void SetBackgroundVideo(Video* video);
    Video* GetBackgroundVideo() const { return m_backgroundVideo; }
    void AddLine(const Line& line) { m_lines.push_back(line); }
    void RemoveRadioItem(RadioItem* item);
    void UnselectAllRadioItems();
    void AnimState_RecurseClear();

    // ---- layout (InterfaceElementLayout.cpp) ----
    bool AddLayoutStatus(uint32_t bits);
    void FlushLayout();
    uint32_t DoLayout(const Rect_i* parentRect, const float* parentScale, uint32_t force);
    void UpdateChildLayouts(uint32_t bits);
    Vector_2i CalcPosPixels();
    Vector_2i CalcSizePixels();
    Rect_i CalcRectPixels();
    Rect_i CalcAbsoluteRectPixels();
    void SetPosPixels(const Vector_2i& pos);
    void SetSizePixels(const Vector_2i& size);
    void SetRectPixels(const Rect_i& rect);
    void SetScale(float scale);
    void SetAutoSize(bool on) { SetAutoSizeType(on ? ST_On : ST_Off); }
    void SetAutoSizeType(SizeType type);
    void SetAutoArrange(bool on) { SetAutoArrangeType(on ? AT_Flow : AT_Off); }
    void SetAutoArrangeType(ArrangeType type);
    void SetAutoArrangeWeight(float weight);

    // ---- events (InterfaceElementEvents.cpp) ----
    bool HandleEvent(EventType event, const EventInfo& info);
    InterfaceElement* DoHitTest(const Vector_2i& point, bool includeDisabled);
    bool Click(const Vector_2i& point, const MouseButton& button);
    bool DoubleClick(const Vector_2i& point, const MouseButton& button);
    bool ShowContextMenu(ContextMenuEventArgs* args);
    bool IsSelectable() const;
    bool BuildHelpInfo(std::wstring& text, vector2* position, vector2* pivot);
    void SetHelpTip(const wchar_t* text) { m_helpTips[0] = text != nullptr ? text : L""; }
    const std::wstring& GetHelpTip() const { return m_helpTips[0]; }

    // ---- drawing (InterfaceElementRender.cpp) ----
    void DoRender(const Vector_2i& offset, const Rect_i& clip, int flags);
    void RenderChildren(const Vector_2i& offset, const Rect_i& clip, int flags);
    void RenderBaseIE(const Vector_2i& offset, const Rect_i& clip, int flags);
    static void FillRect(const Color_4b& colour, const Rect_i& rect, const Rect_i& clip);
    static void FillBorderRect(const Color_4b& fill, const Rect_i& rect, const Color_4b& border, float width,
                               float outerWidth, const Rect_i& clip);
    void UpdateClippedStats(const Rect_i& clip, int depth);

    // ---- a screen's retained frame (InterfaceElementRender.cpp) ----
    // A screen draws its last frame again while nothing it showed has changed. That holds for
    // elements whose drawing is only their colours and border: plain containers without art,
    // video or a draw handler; their key is all their drawing depends on.
    struct DrawKey {
        Rect_i outer, frame, inner;
        Color_4b background, border, disabled, disabledBorder;
        float borderWidth = 0.0f, outerBorderWidth = 0.0f;
        uint32_t layoutStatus = 0;
        uint32_t bits = 0;
    };
    bool DrawsOnlyColours() { return DrawsOnlyColoursSoFar() && m_backgroundVideo == nullptr && !m_hasDrawHandler; }
    // The part of that which can change without changing the draw generation below.
    bool DrawsOnlyColoursSoFar()
    {
        return PlainKind() && !m_hideWhenEmpty && m_backgroundGraphic == nullptr && m_backgroundGraphic2 == nullptr &&
               m_disabledGraphic == nullptr;
    }
    // Whether an update reaches nothing: no update code of its own and no update handler.
    bool UpdatesNothing() { return PlainKind() && !m_hasUpdateHandler; }
    DrawKey MakeDrawKey() const;
    struct RetainedDraw {
        InterfaceElement* element;
        DrawKey key;
        bool drawn;
    };
    struct DrawRecording {
        std::vector<RetainedDraw> entries;
        bool retainable = true;
        // The frame the entries were last drawn in.
        int32_t frame = -1;
    };
    // Whether every element of a recorded frame would draw as it did; if so marks them drawn in
    // `frame`.
    static bool StillDrawnAsRecorded(DrawRecording& recording, int32_t frame);
    // Open while a screen draws its frame in full.
    static DrawRecording* ms_drawRecording;
    // Changes whenever any element gains, loses or reorders children, is destroyed or (re)loaded,
    // or gets new handler texts or a video: what a screen cannot see by comparing keys.
    static uint64_t ms_drawGeneration;
    void MarkDrawn(int32_t frame) { m_layout.lastDrawnFrame = frame; }

    // ---- anchors (InterfaceElementAnchors.cpp) ----
    void Anchor_Watch(std::string name);
    void Anchor_ClearAll();
    void Anchor_RefreshSources(bool forceDirty);
    void Anchor_ClearNotifies();
    void Anchor_DeepRefresh();

    // ---- accessors ----
    const std::string& GetName() const { return m_name; }
    void SetName(const char* name) { m_name = name != nullptr ? name : ""; }
    int32_t GetSerial() const { return m_serial; }
    InterfaceElement* GetParent() const { return m_parent; }
    NewUIScreen* GetScreen() const { return m_screen; }
    // The file of the screen the element belongs to, for messages about its data; "(no screen)"
    // while it has none.
    const char* GetScreenFile() const;
    const std::vector<InterfaceElement*>& GetChildren() const { return m_children; }
    UILayout& Layout() { return m_layout; }
    const UILayout& Layout() const { return m_layout; }
    const std::string& GetHandlerText(HandlerText which) const { return m_handlers[which]; }
    void SetHandlerText(HandlerText which, const std::string& text)
    {
        m_handlers[which] = text;
        HandlerTextsChanged();
    }
    bool IsMouseOver() const { return m_mouseOver; }
    UIMouseSignal& MouseSignalOf(MouseSignal which) { return m_mouseSignals[which]; }
    UIKeySignal& KeySignalOf(KeySignal which) { return m_keySignals[which]; }
    UISignal& PlainSignalOf(PlainSignal which) { return m_plainSignals[which]; }
    const std::vector<Line>& GetLines() const { return m_lines; }
    const std::vector<std::string>& WatchedAnchors() const { return m_watchedAnchors; }
    const std::vector<std::unique_ptr<UIAnchor_Source>>& AnchorSpawns() const { return m_anchorSpawns; }
    void AddAnchorSpawn(const char* name, float relX, float relY);
    void SetAnchorBind(AnchorBind which, const std::string& name);

    // ---- settings (public as the controls and screens read and set them) ----
    bool m_eventOpaque = true;
    bool m_blockMouseWheel = false;
    int32_t m_debugMarker = 0;
    int32_t m_arrangeIndex = -1, m_arrangeLine = -1;
    std::string m_onContextMenuOpening, m_onContextMenuClosing;
    int32_t m_autoSize = ST_Off;

protected:
    // The layout, the flags, art and colours drawing reads lie together: a screen's retained frame
    // compares them for every element each frame.
    UILayout m_layout;
    bool m_enabled = true;
    // Whether the element is a plain container (its class adds no drawing or update code):
    // -1 not known yet (the class is only whole once construction ends).
    int8_t m_plainKind = -1;
    // Whether the update and draw handler texts are set (kept with the texts).
    bool m_hasUpdateHandler = false;
    bool m_hasDrawHandler = false;

private:
    std::vector<InterfaceElement*> m_children;

public:
    bool m_visible = true;
    bool m_ignored = false;
    bool m_hideWhenEmpty = false;
    bool m_mustUpdate = false;
    bool m_clipChildren = true;
    bool m_noClip = false;
    bool m_selected = false;
    bool m_backgroundGraphicVisible = true;
    bool m_backgroundGraphic2Visible = false;
    std::shared_ptr<Graphic> m_backgroundGraphic;
    std::shared_ptr<Graphic> m_backgroundGraphic2;
    std::shared_ptr<Graphic> m_disabledGraphic;
    Color_4b m_backgroundColor, m_borderColor, m_disabledColor, m_disabledBorderColor, m_backgroundGraphicColor;
    float m_borderWidth = 0.0f, m_outerBorderWidth = 0.0f;
    bool m_videoShown = false;
    bool m_videoStarted = false;
    bool m_videoLoop = true;
    float m_videoVolume = 1.0f;
    int32_t m_bgHAlign = 0, m_bgVAlign = 0;
    uint64_t m_customData = 0;
    uint32_t m_customData2 = 0;
    int32_t m_customData3 = -1;
    void* m_userData = nullptr;
    std::string m_customDataString;
    std::wstring m_customDataWString;
    std::string m_cursorType;
    bool m_backgroundRepeat = false;
    int32_t m_autoArrange = AT_Off;
    int32_t m_arrangeOrder = 1;
    int32_t m_arrangeDir = 1;
    int32_t m_arrangeArray = 1;
    float m_autoArrangeWidth = 0.0f;
    float m_autoArrangeSpace = 0.0f;
    float m_arrangeWeight = 0.0f;
    bool m_giveParentFocus = false;
    bool m_giveParentMouseInput = false;
    bool m_denyParentMouseInput = false;
    bool m_resizeToParent = false;
    bool m_autoUniformW = false, m_autoUniformH = false;
    Vector_2Rel m_arrangeSep{0.0f, 0.0f, REL_Unset, REL_Unset};
    int32_t m_hotKeyIds[4] = {0, 0, 0, 0};
    bool m_helpTipAnchored = false;
    float m_helpTipPos[2] = {0.5f, 1.0f};
    float m_helpTipPivot[2] = {0.5f, -0.25f};
    // help tip, alt, shift, ctrl, disabled
    std::wstring m_helpTips[5];
    std::string m_helpTipTextLabel, m_helpTipScreen;
    std::vector<RadioItem*> m_radioItems;
    bool m_allowDoubleClicks = false;
    ContextMenu* m_contextMenu = nullptr;
    std::string m_contextMenuName;
    bool m_navSelectable = false;
    bool m_navLoopChildren = false;
    std::string m_navNames[5];  // next, up, right, down, left

protected:
    void Init();
    // The next serial number.
    void TakeSerial() { m_serial = ms_count++; }

    // Set by controls whose own loading takes "style" as a style of their kind.
    bool m_styleKeyTaken = false;
    bool m_mouseOver = false;
    std::string m_name = "unnamed";

private:
    void PlayEventSound(HandlerText which) const;
    bool HasVisibleChildren() const;
    void HandlerTextsChanged()
    {
        m_hasUpdateHandler = !m_handlers[HT_OnUpdate].empty();
        m_hasDrawHandler = !m_handlers[HT_OnDraw].empty();
        ++ms_drawGeneration;
    }
    bool PlainKind()
    {
        if (m_plainKind < 0)
            m_plainKind = ComputePlainKind();
        return m_plainKind == 1;
    }
    int8_t ComputePlainKind() const;
    void ReadAnchors(LuaConfig& config);
    void ApplyAnchorRect(int left, int top, int right, int bottom);

    std::vector<std::string> m_watchedAnchors;
    std::vector<std::unique_ptr<UIAnchor_Source>> m_anchorSpawns;
    std::string m_anchorBinds[AB_Count];
    std::vector<Line> m_lines;
    Video* m_backgroundVideo = nullptr;
    int32_t m_serial = 0;
    InterfaceElement* m_parent = nullptr;
    NewUIScreen* m_screen = nullptr;
    std::string m_handlers[HT_Count];
    UIMouseSignal m_mouseSignals[MS_Count];
    UIKeySignal m_keySignals[KS_Count];
    UISignal m_plainSignals[PS_Count];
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
