// Reading a legacy element from its description table: the factory of element types, the common
// keys in their order (a key that is absent, or of another Lua type, leaves its field as a style
// or a copy set it) and the numbered children.
#include <cstring>

#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/Line.h"
#include "Source/UserInterface/Movie.h"
#include "Source/UserInterface/SharedGraphicFactory.h"
#include "Source/UserInterface/StyleSheet.h"
#include "Source/UserInterface/UIRead.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/Video/VideoInterface.h"

namespace UI {

namespace {

// Wraps a constructor in a plain function so that kFactory can hold a pointer to it. The caller
// receives a newly allocated element.
template <class T>
InterfaceElement* Make(LuaConfig& config)
{
    return new T(config);
}

struct FactoryEntry {
    const char* type;
    InterfaceElement* (*make)(LuaConfig&);
};

// NewCreate compares these names exactly, case included, and a new element type needs a row here
// before a description can use it.
const FactoryEntry kFactory[] = {
    {"Button", Make<NewButton>},
    {"TextLabel", Make<NewTextLabel>},
    {"TextButton", Make<TextButton>},
    {"ProgressBar", Make<ProgressBar>},
    {"DropDownListBox", Make<NewDropDownListBox>},
    {"ListBox", Make<NewListBox>},
    {"ScrollBar", Make<NewScrollBar>},
    {"ScrollView", Make<ScrollView>},
    {"Frame", Make<NewFrame>},
    {"ListBoxItem", Make<ListBoxItem>},
    {"TextListBoxItem", Make<TextListBoxItem>},
    {"Movie", Make<Movie>},
    {"RadioButton", Make<RadioButton>},
    {"TextInput", Make<NewTextInput>},
    {"DestinationTextInput", Make<DestinationTextInput>},
    {"Table", Make<Table>},
};

// Both numbers are read as floats and cut towards zero, so 10.9 gives 10 and -1.5 gives -1. On
// failure w and h keep their values.
bool ReadSize(LuaConfig& config, const char* key, int& w, int& h)
{
    float a = 0.0f, b = 0.0f;
    if (!ReadPair(config, key, a, b))
        return false;
    w = static_cast<int>(a), h = static_cast<int>(b);
    return true;
}

// The existence test comes first so that LoadColor is not called for an absent key and the colour
// set earlier stays.
bool ReadColourKey(LuaConfig& config, const char* key, Color_4b& colour)
{
    return config.DoesExist(key) && LoadColor(config, key, colour);
}

// The alignment codes of a string key (up to 1023 characters).
bool ReadHAlign(LuaConfig& config, const char* key, int32_t& code)
{
    std::string text;
    if (!ReadString(config, key, text, 1023))
        return false;
    code = GetHAlignFromString(text.c_str());
    return true;
}

bool ReadVAlign(LuaConfig& config, const char* key, int32_t& code)
{
    std::string text;
    if (!ReadString(config, key, text, 1023))
        return false;
    code = GetVAlignFromString(text.c_str());
    return true;
}

}  // namespace

// Returns null for a null type, for "Graphic" and "Text", and for an unknown type, so callers must
// test the result. Only the unknown type is logged.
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

// The element's own keys must come first: a style is applied there by assigning a whole element
// over this one, which would overwrite children and lines that had already been read.
void InterfaceElement::Load(LuaConfig& config)
{
    LoadNoChildren(config);
    LoadJustChildren(config);
}

void InterfaceElement::LoadJustChildren(LuaConfig& config)
{
    // Lines are stored by value in m_lines, while other types become child elements through the
    // factory. An entry with an empty type, or one the factory returns null for, is skipped.
    // Children join in the order they are visited, which is also the order DrawChildren paints
    // them.
    ForEachNumberedTable(config, [&](const std::string& type) {
        if (type == "Line")
            m_lines.emplace_back(config);
        else if (!type.empty())
            if (InterfaceElement* child = NewCreate(config, type.c_str()))
                AddChildR(child);
    });
}

// The order of the reads matters: the style is the base, later keys overwrite it, and position,
// size and limits take effect as they are read, with whatever limits and switches are in force at
// that moment.
void InterfaceElement::LoadNoChildren(LuaConfig& config)
{
    std::string text;
    // 1. The style: this element becomes a copy of it (with clones of its children).
    if (ReadString(config, "style", text, 255)) {
        // Without a style sheet the lookup yields null, so the warning below covers both a missing
        // sheet and an unknown style.
        StyleSheet* sheet = StyleSheet::Existing();
        if (sheet != nullptr && sheet->StyleNamesItself(text.c_str())) {
            // A style that names itself: nothing to copy.
        } else if (InterfaceElement* style = sheet != nullptr ? sheet->FindElementStyle(config, text.c_str()) : nullptr) {
            // Guards against assigning the element to itself when the lookup returns this very
            // element.
            if (style != this)
                *this = *style;
        } else {
            dbWarningfAux(0, "%s could not be found in the stylesheet", text.c_str());
        }
    }
    // 2-4.
    ReadString(config, "name", m_name, 255);
    ReadColourKey(config, "backgroundColor", m_backgroundColor);
    ReadColourKey(config, "borderColor", m_borderColor);
    ReadColourKey(config, "disabledColor", m_disabledColor);
    ReadColourKey(config, "disabledBorderColor", m_disabledBorderColor);
    ReadInt(config, "borderWidth", m_borderWidth);
    ReadInt(config, "outerBorderWidth", m_outerBorderWidth);
    int number = 0;
    // The number is sign-extended to 64 bits, so -1 sets every bit of m_customData; customData2
    // keeps only the 32-bit pattern.
    if (ReadInt(config, "customData", number))
        m_customData = static_cast<uint64_t>(static_cast<int64_t>(number));
    if (ReadInt(config, "customData2", number))
        m_customData2 = static_cast<uint32_t>(number);
    ReadInt(config, "customData3", m_customData3);
    // 5-7. Position, size and the limits, each applied at once.
    int a = 0, b = 0;
    // The pair is applied first and the single keys then replace one axis each: position {10, 20}
    // with x = 50 ends at (50, 20). Size, width and height work the same way.
    if (ReadSize(config, "position", a, b))
        Move(a, b);
    if (ReadInt(config, "x", number))
        Move(number, m_position.y);
    if (ReadInt(config, "y", number))
        Move(m_position.x, number);
    if (ReadSize(config, "size", a, b))
        Resize(a, b);
    if (ReadInt(config, "width", number))
        Resize(number, m_size.height);
    if (ReadInt(config, "height", number))
        Resize(m_size.width, number);
    // The flag switches the limit on in ResizeInternal, and resizing to the current size makes the
    // new limit take effect at once. An element 300 wide with a maximum of 200 shrinks here. The
    // minimum below does the same.
    if (ReadSize(config, "maxSize", a, b)) {
        m_maxSize = Size{a, b};
        m_hasMaxSize = true;
        Resize(m_size.width, m_size.height);
    }
    if (ReadSize(config, "minSize", a, b)) {
        m_minSize = Size{a, b};
        m_hasMinSize = true;
        Resize(m_size.width, m_size.height);
    }
    // 8-9.
    bool flag = false;
    // OnEnable runs before the field changes, so the hook still finds the old state in m_enabled.
    if (ReadBool(config, "enabled", flag)) {
        OnEnable(flag);
        m_enabled = flag;
    }
    ReadBool(config, "visible", m_visible);
    ReadBool(config, "greyscale", m_greyscale);
    ReadColourKey(config, "backgroundGraphicColor", m_backgroundGraphicColor);
    ReadBool(config, "backgroundRepeat", m_backgroundRepeat);
    ReadBool(config, "giveParentMouseInput", m_giveParentMouseInput);
    ReadBool(config, "giveParentFocus", m_giveParentFocus);
    ReadBool(config, "resizeToParent", m_resizeToParent);
    // 10-12. Arrangement and auto-size; absent switches are false.
    if (ReadInt(config, "autoarrangeWidth", number)) {
        // A new width matters at once only if a style has already switched arrangement on;
        // otherwise the switch below triggers the layout.
        const bool changed = number != m_autoArrangeWidth;
        m_autoArrangeWidth = number;
        if (changed && m_autoArrange)
            CalcAutoSize();
    }
    // Read before the two switches so that the layout they trigger already uses this spacing.
    ReadInt(config, "autoarrangeSpace", m_autoArrangeSpace);
    // The flag is reset and compared whether or not the key exists, so an arrangement switched on
    // by a style is switched off again unless this table repeats it. The same goes for autosize.
    flag = false;
    ReadBool(config, "autoarrange", flag);
    if (flag != m_autoArrange) {
        m_autoArrange = flag;
        if (flag)
            CalcAutoSize();
    }
    flag = false;
    ReadBool(config, "autosize", flag);
    // The children of this table are not loaded yet, so the element may shrink to little more than
    // its margins here; it grows again as AddChildR lays it out for each child.
    if (flag != m_autoSize) {
        m_autoSize = flag;
        CalcAutoSize();
    }
    // 13-18. Background art.
    if (IsTable(config, "BackgroundGraphic")) {
        // Until the matching PopTable the keys are read from the nested table, so every push here
        // needs its pop.
        config.PushTable("BackgroundGraphic");
        m_backgroundGraphic = SharedGraphicFactory::Instance()->Create(config);
        m_backgroundGraphicVisible = true;
        ReadHAlign(config, "hAlign", m_backgroundHAlign);
        ReadVAlign(config, "vAlign", m_backgroundVAlign);
        config.PopTable();
    }
    if (IsTable(config, "BackgroundVideo")) {
        config.PushTable("BackgroundVideo");
        // Without a video interface no video is created, yet the created flag is still set.
        // DrawBackground therefore tests both the pointer and the flag.
        if (VideoInterface* videos = VideoInterface::GetInstance())
            m_backgroundVideo.reset(videos->CreateVideo(config, nullptr, 0));
        m_videoCreated = true;
        ReadBool(config, "loop", m_videoLoop);
        config.PopTable();
    }
    // This table supplies only the alignment; no graphic is created from it.
    if (IsTable(config, "DefaultGraphic")) {
        config.PushTable("DefaultGraphic");
        ReadHAlign(config, "hAlign", m_backgroundHAlign);
        ReadVAlign(config, "vAlign", m_backgroundVAlign);
        config.PopTable();
    }
    // All the alignment keys write the same two fields, so the last one present wins: the
    // defaultGraphic keys beat the backgroundGraphic keys, which beat the nested tables.
    ReadHAlign(config, "backgroundGraphicHAlign", m_backgroundHAlign);
    ReadVAlign(config, "backgroundGraphicVAlign", m_backgroundVAlign);
    ReadHAlign(config, "defaultGraphicHAlign", m_backgroundHAlign);
    ReadVAlign(config, "defaultGraphicVAlign", m_backgroundVAlign);
    if (IsTable(config, "BackgroundGraphic2")) {
        config.PushTable("BackgroundGraphic2");
        m_backgroundGraphic2 = SharedGraphicFactory::Instance()->Create(config);
        m_backgroundGraphic2Visible = true;
        config.PopTable();
    }
    if (IsTable(config, "DisabledGraphic")) {
        config.PushTable("DisabledGraphic");
        m_disabledGraphic = std::make_shared<Graphic>(config);
        config.PopTable();
    }
    // 19-22.
    ReadBool(config, "backgroundGraphicVisible", m_backgroundGraphicVisible);
    // Both visibility keys must follow the graphics, because creating a graphic sets its flag to
    // true; read earlier, a false would be lost.
    ReadBool(config, "backgroundGraphic2Visible", m_backgroundGraphic2Visible);
    ReadLocalised(config, "helpTip", m_helpTip, 2048);
    ReadLocalised(config, "disabledHelpTip", m_disabledHelpTip, 2048);
    ReadString(config, "helpTipTextLabel", m_helpTipTextLabel, 255);
    ReadString(config, "helpTipScreen", m_helpTipScreen, 255);
    if (ReadInt(config, "hotKeyID", number))
        m_hotKeyID = static_cast<uint32_t>(number);
    ReadInt(config, "marginWidth", m_marginWidth);
    ReadInt(config, "marginHeight", m_marginHeight);
    ReadHAlign(config, "hAlign", m_hAlign);
    ReadVAlign(config, "vAlign", m_vAlign);
    // 23. Handler texts; "onMouseClicked" wins over the old "onClick".
    if (ReadString(config, "onClick", m_handlers[HT_OnMouseClicked], 4096))
        dbWarningfAux(0, "Change onClick to onMouseClicked for element %s", m_name.c_str());
    // OnLoad is left out of the loop and read last, so its script runs once the other handler
    // texts are in place. A double-click handler also switches double clicks on.
    for (int i = 0; i < HT_Count; ++i) {
        if (i == HT_OnLoad)
            continue;
        if (ReadString(config, kHandlerKeys[i], m_handlers[i], 4096) && i == HT_OnMouseDoubleClicked)
            m_allowDoubleClicks = true;
    }
    // The script runs only when this table has the key; a text copied from a style is kept but not
    // run here. Load adds this table's children afterwards, so the script runs before they exist.
    if (ReadString(config, kHandlerKeys[HT_OnLoad], m_handlers[HT_OnLoad], 4096))
        RunLuaString(m_handlers[HT_OnLoad]);
    // 24-25.
    for (int i = 0; i < SND_Count; ++i)
        ReadString(config, kSoundKeys[i], m_sounds[i], 255);
    // Read after the handlers so that an explicit false overrides the true set by a double-click
    // handler.
    ReadBool(config, "allowDoubleClicks", m_allowDoubleClicks);
}

}  // namespace UI
