// Reading one element from its description table: the factory of element types, the common keys
// in their order, the numbered children, colours and the handler text run at load.
#include <cstring>
#include <strings.h>

#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/SharedGraphicFactory.h"
#include "Source/UserInterface/StyleSheet.h"
#include "Source/UserInterface/UIRead.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/Video/VideoInterface.h"

namespace UI {

namespace {

// Gives the constructors one common function signature, so the table can hold them as plain
// pointers. T needs a constructor taking a LuaConfig& and must convert to InterfaceElement*. The
// object comes from new, and the caller receives the raw pointer.
template <class T>
InterfaceElement* Make(LuaConfig& config)
{
    return new T(config);
}

struct FactoryEntry {
    const char* type;
    InterfaceElement* (*make)(LuaConfig&);
};

// NewCreate searches this table from the top with an exact, case-sensitive match. A new element
// type needs a row here before a description can name it; two names may share a class, as Button
// and ButtonHD do.
const FactoryEntry kFactory[] = {
    {"Button", Make<NewButton>},
    {"ButtonHD", Make<NewButton>},
    {"TextLabel", Make<NewTextLabel>},
    {"TextButton", Make<TextButton>},
    {"ProgressBar", Make<ProgressBar>},
    {"DropDownListBox", Make<NewDropDownListBox>},
    {"ListBox", Make<NewListBox>},
    {"ScrollBar", Make<NewScrollBar>},
    {"DragHandle", Make<NewDragHandle>},
    {"ScrollView", Make<ScrollView>},
    {"Frame", Make<NewFrame>},
    {"CooldownFrame", Make<CooldownFrame>},
    {"ListBoxItem", Make<ListBoxItem>},
    {"TextListBoxItem", Make<TextListBoxItem>},
    {"Movie", Make<Movie>},
    {"RadioButton", Make<RadioButton>},
    {"TextInput", Make<NewTextInput>},
    {"DestinationTextInput", Make<DestinationTextInput>},
    {"Table", Make<Table>},
    {"NxControl", Make<NXControl>},
    {"NxWindow", Make<NXWindow>},
    {"PropertyGrid", Make<PropertyGrid>},
    {"PropertyGridListBoxItem", Make<PropertyGridListBoxItem>},
    {"TimerControl", Make<TimerControl>},
    {"TabControl", Make<TabControl>},
    {"TabPage", Make<TabPage>},
    {"ContextMenu", Make<ContextMenu>},
    {"ContextMenuItem", Make<ContextMenuItem>},
    {"MenuStrip", Make<MenuStrip>},
    {"MenuStripItem", Make<MenuStripItem>},
    {"Graph", Make<Graph>},
    {"GraphNode", Make<GraphNode>},
    {"GraphPin", Make<GraphPin>},
    {"GraphConnection", Make<GraphConnection>},
};

// Reads a key of two numbers into a relative vector's values, divided by 800 and 600.
void ReadRefPair(LuaConfig& config, const char* key, Vector_2Rel& v)
{
    // Only x and y are written, and only when the pair was read, so the units and any earlier
    // values stay. A pair of 400 and 300 is stored as 0.5 and 0.5.
    float w = 0.0f, h = 0.0f;
    if (ReadPair(config, key, w, h))
        v.x = w / 800.0f, v.y = h / 600.0f;
}

bool ReadAlignKey(LuaConfig& config, const char* key, std::string& out) { return ReadString(config, key, out, 1023); }

}  // namespace

// Returns null for a null name, for Graphic and Text, and for an unknown name; only the last case
// logs a warning. Callers must check the result.
InterfaceElement* InterfaceElement::NewCreate(LuaConfig& config, const char* type)
{
    if (type == nullptr)
        return nullptr;
    for (const FactoryEntry& entry : kFactory)
        if (std::strcmp(entry.type, type) == 0)
            return entry.make(config);
    if (std::strcmp(type, "Graphic") == 0 || std::strcmp(type, "Text") == 0)
        return nullptr;
    dbWarningfAux(0, "InterfaceElement LuaConfig factory does not support elements of type: %s", type);
    return nullptr;
}

// The element's own keys come first, so the onLoad text runs before this call adds the numbered
// children. The draw generation is raised here and again in both halves, at least three times for
// one Load.
void InterfaceElement::Load(LuaConfig& config)
{
    ++ms_drawGeneration;
    LoadNoChildren(config);
    LoadJustChildren(config);
}

// A Line entry is built straight into m_lines and never becomes a child element. An entry with an
// empty type is skipped without a warning, and a type for which NewCreate returns null adds
// nothing.
void InterfaceElement::LoadJustChildren(LuaConfig& config)
{
    ++ms_drawGeneration;
    ForEachNumberedTable(config, [&](const std::string& childType) {
        if (childType == "Line") {
            m_lines.emplace_back(config);
        } else if (!childType.empty()) {
            if (InterfaceElement* child = NewCreate(config, childType.c_str()))
                AddChildR(child);
        }
    });
}

// Reads the keys in a fixed order in which later ones can override earlier ones: style first, then
// the single keys, then the Layout table. Moving a read can change which of two competing keys
// wins.
void InterfaceElement::LoadNoChildren(LuaConfig& config)
{
    ++ms_drawGeneration;
    ReadInt(config, "DebugMarker", m_debugMarker);
    std::string text;
    if (!m_styleKeyTaken && ReadString(config, "style", text, 255)) {
        // Without a stylesheet the lookup gives null and ends in the same warning as an unknown
        // style name.
        InterfaceElement* style = StyleSheet::Existing() != nullptr ? StyleSheet::Existing()->FindElementStyle(config, text.c_str()) : nullptr;
        // The style is assigned over the whole element, so it has to come before the keys that are
        // meant to override it. The second test avoids assigning the element to itself.
        if (style != nullptr && style != this)
            *this = *style;
        else
            dbWarningfAux(0, "%s could not be found in the stylesheet", text.c_str());
    }
    ReadString(config, "name", m_name, 255);
    // LoadColor is called only when the key exists, so a colour taken from the style stays
    // otherwise.
    if (config.DoesExist("backgroundColor"))
        LoadColor(config, "backgroundColor", m_backgroundColor);
    if (config.DoesExist("borderColor"))
        LoadColor(config, "borderColor", m_borderColor);
    if (config.DoesExist("disabledColor"))
        LoadColor(config, "disabledColor", m_disabledColor);
    if (config.DoesExist("disabledBorderColor"))
        LoadColor(config, "disabledBorderColor", m_disabledBorderColor);
    int number = 0;
    if (ReadInt(config, "borderWidth", number))
        m_borderWidth = static_cast<float>(number);
    if (ReadInt(config, "outerBorderWidth", number))
        m_outerBorderWidth = static_cast<float>(number);
    // The value is widened with its sign, so -1 sets all 64 bits; customData2 keeps just the
    // 32-bit pattern.
    if (ReadInt(config, "customData", number))
        m_customData = static_cast<uint64_t>(static_cast<int64_t>(number));
    if (ReadInt(config, "customData2", number))
        m_customData2 = static_cast<uint32_t>(number);
    ReadInt(config, "customData3", m_customData3);
    ReadString(config, "customDataString", m_customDataString, 255);
    if (ReadString(config, "customDataWString", text, 1023))
        m_customDataWString = Widen(text, 255);
    ReadString(config, "cursorType", m_cursorType, 255);
    ReadRefPair(config, "position", m_layout.position);
    float value = 0.0f;
    // A single x or y is read after the pair and replaces that axis alone: position 400, 300 with
    // y 150 ends as 0.5 and 0.25. Width and height do the same for size.
    if (ReadFloat(config, "x", value))
        m_layout.position.x = value / 800.0f;
    if (ReadFloat(config, "y", value))
        m_layout.position.y = value / 600.0f;
    ReadRefPair(config, "size", m_layout.size);
    if (ReadFloat(config, "width", value))
        m_layout.size.x = value / 800.0f;
    if (ReadFloat(config, "height", value))
        m_layout.size.y = value / 600.0f;
    ReadRefPair(config, "maxSize", m_layout.maxSize);
    ReadRefPair(config, "minSize", m_layout.minSize);
    bool flag = false;
    // OnEnable runs only on a real change, and before the member is updated, so it still sees the
    // old m_enabled.
    if (ReadBool(config, "enabled", flag) && flag != m_enabled) {
        OnEnable(flag);
        m_enabled = flag;
    }
    // Pairs each key with the member it fills, so a plain flag needs only a new row.
    const struct {
        const char* key;
        bool* target;
    } flags[] = {{"visible", &m_visible},           {"eventOpaque", &m_eventOpaque}, {"blockMouseWheel", &m_blockMouseWheel},
                 {"ignored", &m_ignored},           {"hideWhenEmpty", &m_hideWhenEmpty}, {"mustupdate", &m_mustUpdate},
                 {"clipchildren", &m_clipChildren}, {"noclip", &m_noClip}};
    for (const auto& f : flags)
        ReadBool(config, f.key, *f.target);
    if (config.DoesExist("backgroundGraphicColor"))
        LoadColor(config, "backgroundGraphicColor", m_backgroundGraphicColor);
    const struct {
        const char* key;
        bool* target;
    } flags2[] = {{"backgroundRepeat", &m_backgroundRepeat},
                  {"giveParentMouseInput", &m_giveParentMouseInput},
                  {"denyParentMouseInput", &m_denyParentMouseInput},
                  {"giveParentFocus", &m_giveParentFocus}};
    for (const auto& f : flags2)
        ReadBool(config, f.key, *f.target);
    // When true this replaces any size read above with the whole parent, a value of 1.0 in
    // REL_Par. When false it stores the flag and leaves size, units and limits as they are.
    if (ReadBool(config, "resizeToParent", flag)) {
        m_resizeToParent = flag;
        if (flag) {
            m_layout.size.x = m_layout.size.y = 1.0f;
            m_layout.size.xUnit = m_layout.size.yUnit = REL_Par;
            // Takes the element out of its parent's auto-size measurement. Otherwise the parent's
            // size would depend on a child whose size depends on the parent.
            m_layout.flags &= ~static_cast<uint32_t>(LF_HasVolume);
            m_layout.limitX |= LIM_SizeMinusPos;
            m_layout.limitY |= LIM_SizeMinusPos;
        }
    }
    // The setters are used instead of plain assignment because they also keep bit 4 of the status
    // mask in step.
    if (ReadBool(config, "autosize", flag))
        SetAutoSizeType(flag ? ST_On : ST_Off);
    // Read after autosize, so it wins when both are present. Case is ignored, and an unknown word
    // leaves the type unchanged.
    if (ReadString(config, "sizetype", text, 1023)) {
        if (strcasecmp(text.c_str(), "off") == 0)
            SetAutoSizeType(ST_Off);
        else if (strcasecmp(text.c_str(), "on") == 0 || strcasecmp(text.c_str(), "default") == 0)
            SetAutoSizeType(ST_On);
        else if (strcasecmp(text.c_str(), "contain") == 0)
            SetAutoSizeType(ST_Contain);
    }
    ReadInt(config, "arrangedir", m_arrangeDir);
    ReadInt(config, "arrangeorder", m_arrangeOrder);
    ReadInt(config, "arrangearray", m_arrangeArray);
    // Stored as a fraction of 800, so 400 becomes 0.5 and flow wraps at half the sector width; 0
    // gives one child per line. The value is stored either way, but layout is marked only if
    // arranging is already on, since the arrange keys are read further down.
    if (ReadInt(config, "autoarrangeWidth", number)) {
        const float width = static_cast<float>(number) / 800.0f;
        if (width != m_autoArrangeWidth && m_autoArrange != AT_Off) {
            m_autoArrangeWidth = width;
            AddLayoutStatus(1);
        }
        m_autoArrangeWidth = width;
    }
    // A key that exists but cannot be read as a number resets the weight to 0, which the arrange
    // step treats as unweighted. A missing key keeps the current weight.
    if (config.DoesExist("arrangeweight") && !ReadFloat(config, "arrangeweight", m_arrangeWeight))
        m_arrangeWeight = 0.0f;
    if (ReadInt(config, "autoarrangeSpace", number))
        m_autoArrangeSpace = static_cast<float>(number) / 800.0f;
    if (IsTable(config, "arrangeSep"))
        HELP_GetRelVector(m_arrangeSep, config, "arrangeSep", 0);
    // The plain switch can only choose flow or off. The arrangetype key comes next and has the
    // last word, with rows and columns as further choices.
    if (ReadBool(config, "autoarrange", flag))
        SetAutoArrangeType(flag ? AT_Flow : AT_Off);
    if (ReadString(config, "arrangetype", text, 1023)) {
        const char* t = text.c_str();
        if (strcasecmp(t, "off") == 0)
            SetAutoArrangeType(AT_Off);
        else if (strcasecmp(t, "on") == 0 || strcasecmp(t, "default") == 0)
            SetAutoArrangeType(AT_Flow);
        else if (strcasecmp(t, "horizontal") == 0 || strcasecmp(t, "horiz") == 0 || strcasecmp(t, "h") == 0)
            SetAutoArrangeType(AT_Horizontal);
        else if (strcasecmp(t, "vertical") == 0 || strcasecmp(t, "vert") == 0 || strcasecmp(t, "v") == 0)
            SetAutoArrangeType(AT_Vertical);
    }
    ReadBool(config, "autoUniformW", m_autoUniformW);
    ReadBool(config, "autoUniformH", m_autoUniformH);
    // Enters the named table itself, so it must be called while the element's own table is
    // current. That is why BackgroundGraphic is popped first and then opened a second time.
    auto readAligns = [&](const char* table) {
        config.PushTable(table);
        if (ReadAlignKey(config, "hAlign", text))
            m_bgHAlign = GetHAlignFromString(text.c_str());
        if (ReadAlignKey(config, "vAlign", text))
            m_bgVAlign = GetVAlignFromString(text.c_str());
        config.PopTable();
    };
    if (IsTable(config, "BackgroundGraphic")) {
        config.PushTable("BackgroundGraphic");
        m_backgroundGraphic = SharedGraphicFactory::Create(config);
        config.PopTable();
        // A loaded graphic is shown by default. The backgroundGraphicVisible key is read further
        // down so that it can still hide it.
        m_backgroundGraphicVisible = true;
        readAligns("BackgroundGraphic");
    }
    if (IsTable(config, "BackgroundVideo")) {
        // Done before the new video is created, so a failed creation does not bring the earlier
        // one back.
        SetBackgroundVideo(nullptr);
        config.PushTable("BackgroundVideo");
        VideoInterface* movies = VideoInterface::GetInstance();
        // With no video interface, or when no video is created, the members below keep their
        // values, but the table is still popped to keep push and pop balanced.
        if (Video* video = movies != nullptr ? movies->CreateVideo(config, nullptr, 0) : nullptr) {
            if (config.DoesExist("borderColor")) {
                Color_4b border{0, 0, 0, 255};
                LoadColor(config, "borderColor", border);
                // Packs the colour with alpha in the top byte, then red, green and blue: alpha 255
                // with 16, 32, 48 gives 0xFF102030. The casts come before the shifts because 255
                // shifted by 24 does not fit a signed int.
                video->m_borderColour = static_cast<uint32_t>(border.a) << 24 | static_cast<uint32_t>(border.r) << 16 |
                                        static_cast<uint32_t>(border.g) << 8 | border.b;
            }
            m_backgroundVideo = video;
            m_videoShown = true;
            // Loop and volume get their defaults first, so values from an earlier video or style
            // do not carry over when the keys are absent.
            m_videoLoop = true;
            ReadBool(config, "loop", m_videoLoop);
            m_videoVolume = 1.0f;
            ReadFloat(config, "volumemultiplier", m_videoVolume);
        }
        config.PopTable();
    }
    // Only the alignments are taken from this table. They go into the same two members as those of
    // BackgroundGraphic and the four keys below, so the last one present decides.
    if (IsTable(config, "DefaultGraphic"))
        readAligns("DefaultGraphic");
    if (ReadAlignKey(config, "backgroundGraphicHAlign", text))
        m_bgHAlign = GetHAlignFromString(text.c_str());
    if (ReadAlignKey(config, "backgroundGraphicVAlign", text))
        m_bgVAlign = GetVAlignFromString(text.c_str());
    if (ReadAlignKey(config, "defaultGraphicHAlign", text))
        m_bgHAlign = GetHAlignFromString(text.c_str());
    if (ReadAlignKey(config, "defaultGraphicVAlign", text))
        m_bgVAlign = GetVAlignFromString(text.c_str());
    if (IsTable(config, "BackgroundGraphic2")) {
        config.PushTable("BackgroundGraphic2");
        m_backgroundGraphic2 = SharedGraphicFactory::Create(config);
        config.PopTable();
        m_backgroundGraphic2Visible = true;
    }
    if (IsTable(config, "DisabledGraphic")) {
        config.PushTable("DisabledGraphic");
        // Built directly for this element and not requested from SharedGraphicFactory like the two
        // background graphics.
        m_disabledGraphic = std::make_shared<Graphic>(config);
        config.PopTable();
    }
    ReadBool(config, "backgroundGraphicVisible", m_backgroundGraphicVisible);
    ReadBool(config, "backgroundGraphic2Visible", m_backgroundGraphic2Visible);
    ReadBool(config, "helpTipAnchored", m_helpTipAnchored);
    ReadPair(config, "helpTipPos", m_helpTipPos[0], m_helpTipPos[1]);
    ReadPair(config, "helpTipPivot", m_helpTipPivot[0], m_helpTipPivot[1]);
    // The position in this list is the index into m_helpTips, so the order must match the code
    // that reads the tips.
    const char* tipKeys[5] = {"helpTip", "helpTipAlt", "helpTipShift", "helpTipCtrl", "disabledHelpTip"};
    for (int i = 0; i < 5; ++i)
        ReadLocalised(config, tipKeys[i], m_helpTips[i], 2047);
    ReadString(config, "helpTipTextLabel", m_helpTipTextLabel, 255);
    ReadString(config, "helpTipScreen", m_helpTipScreen, 255);
    if (ReadString(config, "contextMenu", text, 255))
        SetContextMenu(text.c_str());
    const char* hotKeys[4] = {"hotKeyID", "hotKeyIDAlt", "hotKeyIDShift", "hotKeyIDCtrl"};
    for (int i = 0; i < 4; ++i)
        ReadInt(config, hotKeys[i], m_hotKeyIds[i]);
    // One number sets both sides: a marginWidth of 8 gives 0.01 on the left and on the right.
    if (ReadFloat(config, "marginWidth", value)) {
        m_layout.padLT.x = m_layout.padRB.x = value / 800.0f;
    }
    if (ReadFloat(config, "marginHeight", value)) {
        m_layout.padLT.y = m_layout.padRB.y = value / 600.0f;
    }
    // Right and Center replace the x value and unit read earlier, along with the pivot, so an x
    // key has no effect beside them. The comparison is case-sensitive, and other words, Left among
    // them, change nothing.
    if (ReadAlignKey(config, "hAlign", text)) {
        if (text == "Right")
            m_layout.position.x = 1.0f, m_layout.pivot[0] = 1.0f, m_layout.position.xUnit = REL_Par;
        else if (text == "Center" || text == "Middle")
            m_layout.position.x = 0.5f, m_layout.pivot[0] = 0.5f, m_layout.position.xUnit = REL_Par;
    }
    if (ReadAlignKey(config, "vAlign", text)) {
        if (text == "Bottom")
            m_layout.position.y = 1.0f, m_layout.pivot[1] = 1.0f, m_layout.position.yUnit = REL_Par;
        else if (text == "Center" || text == "Middle")
            m_layout.position.y = 0.5f, m_layout.pivot[1] = 0.5f, m_layout.position.yUnit = REL_Par;
    }
    // Loaded after the single keys, so what this table sets replaces position, size, margins and
    // alignment from above.
    if (IsTable(config, "Layout")) {
        config.PushTable("Layout");
        m_layout.Load(config);
        config.PopTable();
    }
    ReadAnchors(config);
    // The older key is stored in the onMouseClicked slot. It is read before the loop below so that
    // a real onMouseClicked text can replace it.
    if (ReadString(config, "onClick", text, 1u << 20)) {
        m_handlers[HT_OnMouseClicked] = text;
        dbWarningfAux(0, "Change onClick to onMouseClicked for element %s", m_name.c_str());
    }
    const HandlerText texts[] = {HT_OnMouseMoved,    HT_OnMouseClicked, HT_OnMouseShiftClicked, HT_OnMouseCtrlClicked,
                                 HT_OnMouseEnter,    HT_OnMouseExit,    HT_OnMousePressed,      HT_OnMouseReleased,
                                 HT_OnMouseRightClicked, HT_OnKeyPressed, HT_OnKeyReleased,     HT_OnKeyRepeat,
                                 HT_OnResize,        HT_OnUpdate,       HT_OnDraw};
    for (HandlerText t : texts)
        ReadString(config, kHandlerKeys[t], m_handlers[t], 1u << 20);
    // Called once after the whole group instead of after each key.
    HandlerTextsChanged();
    // Giving a double-click text switches double clicks on. The allowDoubleClicks key is read near
    // the end and can switch them off again.
    if (ReadString(config, "onMouseDoubleClicked", m_handlers[HT_OnMouseDoubleClicked], 1u << 20))
        m_allowDoubleClicks = true;
    // The text runs at once, in the middle of loading. Context menu texts, navigation keys and
    // sounds have not been read at this point, so the script cannot rely on them.
    if (ReadString(config, "onLoad", m_handlers[HT_OnLoad], 1u << 20))
        RunLuaString(m_handlers[HT_OnLoad]);
    ReadString(config, "onContextMenuOpening", m_onContextMenuOpening, 1u << 20);
    ReadString(config, "onContextMenuClosing", m_onContextMenuClosing, 1u << 20);
    ReadString(config, "UINavOnSelect", m_handlers[HT_UINavOnSelect], 1u << 20);
    ReadString(config, "UINavOnDeselect", m_handlers[HT_UINavOnDeselect], 1u << 20);
    ReadBool(config, "UINavLoopChildSelection", m_navLoopChildren);
    ReadBool(config, "UINavSelectable", m_navSelectable);
    // The order of the names fixes the index into m_navNames: next, up, right, down, left.
    const char* navKeys[5] = {"UINavNextElementName", "UINavUpElementName", "UINavRightElementName",
                              "UINavDownElementName", "UINavLeftElementName"};
    for (int i = 0; i < 5; ++i)
        ReadString(config, navKeys[i], m_navNames[i], 255);
    // Sounds share m_handlers with the script texts but are read with a limit of 255 instead of 1u
    // << 20.
    const HandlerText sounds[] = {HT_SoundOnEnter,    HT_SoundOnClicked, HT_SoundOnExit,  HT_SoundOnPressed,
                                  HT_SoundOnReleased, HT_SoundOnKeyDown, HT_SoundOnKeyUp, HT_SoundOnKeyRepeat};
    for (HandlerText t : sounds)
        ReadString(config, kHandlerKeys[t], m_handlers[t], 255);
    ReadBool(config, "allowDoubleClicks", m_allowDoubleClicks);
    // The layout borrows a plain pointer while m_backgroundGraphic keeps its hold on the object.
    // Code that replaces the background graphic must update this pointer as well. The check comes
    // last, when the graphic and the Layout table have both been read.
    if (m_backgroundGraphic != nullptr && m_backgroundGraphic->HasPatchPad())
        m_layout.patchGraphic = m_backgroundGraphic.get();
}

}  // namespace UI
