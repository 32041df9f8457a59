#include "Source/UserInterface/NewText.h"

#include <algorithm>
#include <cwchar>
#include <vector>

#include "Source/Render/Objects/FontSystem.h"
#include "Source/UserInterface/RenderUIPrim.h"
#include "Source/UserInterface/StyleSheet.h"
#include "Source/UserInterface/UIRead.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

namespace {

constexpr unsigned long kNoLabel = static_cast<unsigned long>(-1);

bool ReadAlign(LuaConfig& config, const char* key, int32_t& code, int (*from)(const char*))
{
    std::string name;
    if (!ReadString(config, key, name, 1023))
        return false;
    code = from(name.c_str());
    return true;
}

}  // namespace

NewText::NewText(const wchar_t* initial)
{
    if (initial != nullptr)
        text = initial;
}

NewText::NewText(const NewText& other) { *this = other; }

NewText::NewText(LuaConfig& config) { Load(config); }

NewText& NewText::operator=(const NewText& o)
{
    if (&o == this)
        return *this;
    text = o.text;
    wrappedText = o.wrappedText;
    name = o.name;
    font = o.font;
    color = o.color;
    offset[0] = o.offset[0], offset[1] = o.offset[1];
    typeFace = o.typeFace;
    hAlign = o.hAlign, vAlign = o.vAlign;
    fancy = o.fancy;
    dropShadow = o.dropShadow;
    wrapWidth = o.wrapWidth;
    // The label stays this text's own; it is compiled again from the copied settings.
    dirty = true;
    return *this;
}

NewText::~NewText() { DestroyLabel(); }

void NewText::DestroyLabel()
{
    if (label != kNoLabel)
        if (FontSystem* fonts = FontSystem::instance())
            fonts->labelDestroy(label);
    label = kNoLabel;
}

void NewText::Load(LuaConfig& config)
{
    dirty = true;
    DestroyLabel();
    std::string style;
    if (ReadString(config, "textStyle", style, 1023))
        if (StyleSheet* sheet = StyleSheet::Existing())
            if (NewText* found = sheet->FindTextStyle(config, style.c_str()))
                *this = *found;
    ReadString(config, "font", font, 255);
    if (config.DoesExist("color"))
        LoadColor(config, "color", color);
    ReadBool(config, "dropShadow", dropShadow);
    ReadInt(config, "typeFace", typeFace);
    ReadAlign(config, "hAlign", hAlign, GetHAlignFromString);
    ReadAlign(config, "vAlign", vAlign, GetVAlignFromString);
    float pair[2] = {0.0f, 0.0f};
    if (ReadPair(config, "offset", pair[0], pair[1]))
        offset[0] = static_cast<int32_t>(pair[0]), offset[1] = static_cast<int32_t>(pair[1]);
    ReadString(config, "name", name, 255);
    std::wstring localised;
    if (ReadLocalised(config, "text", localised, 2048))
        SetText(localised.c_str(), true);
}

bool NewText::SetText(const wchar_t* newText, bool isFancy)
{
    if (newText == nullptr) {
        if (text.empty())
            return false;
        text.clear();
    } else {
        if (text == newText && fancy == isFancy)
            return false;
        text = newText;
    }
    fancy = isFancy;
    dirty = true;
    if (wrapWidth != 0)
        Rewrap();
    return true;
}

void NewText::Rewrap()
{
    RenderUIPrim::WrapWTextFancy(text, wrapWidth - offset[0], wrappedText, *this);
    dirty = true;
}

void NewText::SetWrapWidth(long width)
{
    wrapWidth = width;
    if (wrapWidth != 0)
        Rewrap();
    else
        ClearWrap();
}

void NewText::ClearWrap()
{
    wrapWidth = 0;
    wrappedText.clear();
    dirty = true;
}

void NewText::GetSize(long& width, long& height)
{
    if (fancy)
        RenderUIPrim::GetTextSizeFancy(*this, width, height);
    else
        RenderUIPrim::GetTextSize(*this, width, height);
}

void NewText::GetStringSize(const wchar_t* string, long& width, long& height)
{
    NewText probe(*this);
    probe.ClearWrap();
    probe.text = string != nullptr ? string : L"";
    probe.GetSize(width, height);
}

void NewText::ConvertSubstringToNewline(const wchar_t* marker)
{
    if (marker == nullptr || marker[0] == L'\0')
        return;
    const size_t length = std::wcslen(marker);
    bool changed = false;
    for (size_t at = text.find(marker); at != std::wstring::npos; at = text.find(marker, at)) {
        text.replace(at, length, 1, L'\n');
        changed = true;
    }
    if (changed) {
        dirty = true;
        if (wrapWidth != 0)
            Rewrap();
    }
}

void NewText::Draw(const Rect_i& rect, const Rect_i& clip)
{
    if (!dirty && rect == lastRect && clip == lastClip) {
        RenderUIPrim::RenderWText(*this, label);
        return;
    }
    if (label == kNoLabel)
        if (FontSystem* fonts = FontSystem::instance())
            label = fonts->labelCreate();
    const Rect_i at{rect.x + offset[0], rect.y + offset[1], rect.width, rect.height};
    if (fancy)
        RenderUIPrim::CompileWTextFancy(label, at, clip, *this);
    else
        RenderUIPrim::CompileWText(label, at, clip, *this);
    lastRect = rect;
    lastClip = clip;
    dirty = false;
    RenderUIPrim::RenderWText(*this, label);
}

// ---- the label ----

NewTextLabel::NewTextLabel(InterfaceElement* parent, const char* name) : InterfaceElement(parent, name) {}

NewTextLabel::NewTextLabel(LuaConfig& config) : InterfaceElement(Unloaded{}) { Load(config); }

NewTextLabel::NewTextLabel(const NewTextLabel& other)
    : InterfaceElement(other), m_text(other.m_text), m_wrapping(other.m_wrapping)
{
}

void NewTextLabel::Load(LuaConfig& config)
{
    m_wrapping = true;
    InterfaceElement::Load(config);
    if (IsTable(config, "Text")) {
        config.PushTable("Text");
        m_text.Load(config);
        config.PopTable();
    }
    bool wrapping = false;
    ReadBool(config, "wrapping", wrapping);
    SetWrapping(wrapping);
    if (config.DoesExist("textColor") && LoadColor(config, "textColor", m_text.color))
        m_text.dirty = true;
    bool shadow = false;
    ReadBool(config, "dropShadow", shadow);
    m_text.dropShadow = shadow;
    // Set as the label's own text, so that it is broken at backslash-n while wrapping and an
    // auto-sized label takes its size (the text's SetText alone left it the size of no text).
    std::wstring localised;
    if (ReadLocalised(config, "text", localised, 2048))
        SetText(localised.c_str(), true);
}

void NewTextLabel::SetWrapping(bool on)
{
    m_wrapping = on;
    if (on) {
        m_text.ConvertSubstringToNewline(L"\\n");
        m_text.SetWrapWidth(m_size.width - 2 * m_marginWidth);
    } else {
        m_text.ClearWrap();
    }
    CalcAutoSize();
}

void NewTextLabel::SetText(const wchar_t* text, bool fancy)
{
    m_text.SetText(text, fancy);
    if (m_wrapping)
        m_text.ConvertSubstringToNewline(L"\\n");
    CalcAutoSize();
}

void NewTextLabel::Resize(int width, int height)
{
    if (!m_wrapping) {
        InterfaceElement::Resize(width, height);
        return;
    }
    if (width != m_size.width)
        m_text.SetWrapWidth(width - 2 * m_marginWidth);
    ResizeInternal(width, height);
}

void NewTextLabel::CalcAutoSize()
{
    if (!m_autoSize)
        return;
    long w = 0, h = 0;
    m_text.GetSize(w, h);
    const int width = m_wrapping ? m_size.width : static_cast<int>(w) + 2 * m_marginWidth;
    ResizeInternal(width, static_cast<int>(h) + 2 * m_marginHeight);
}

void NewTextLabel::Draw2(const Vector_2i& origin, const Rect_i& clip)
{
    InterfaceElement::Draw2(origin, clip);
    if (!m_visible)
        return;
    const Rect_i inner{origin.x + m_marginWidth, origin.y + m_marginHeight, m_size.width - 2 * m_marginWidth,
                       m_size.height - 2 * m_marginHeight};
    if (inner.width <= 0 || inner.height <= 0)
        return;
    if (!(inner.y + inner.height >= clip.y && clip.y + clip.height >= inner.y && inner.x + inner.width >= clip.x &&
          clip.x + clip.width >= inner.x))
        return;
    const int left = std::max(inner.x, clip.x), top = std::max(inner.y, clip.y);
    const int right = std::min(inner.x + inner.width, clip.x + clip.width);
    const int bottom = std::min(inner.y + inner.height, clip.y + clip.height);
    m_text.Draw(inner, Rect_i{left, top, right - left, bottom - top});
}

}  // namespace UI
