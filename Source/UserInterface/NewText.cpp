/*
 * Keeps a styled text together with the font-system label compiled from it, and the element that
 * fits such a text into its layout. A change of text marks it dirty, and FlushDirty compiles the
 * label again only when the text is dirty or its rectangle or clip differs from the last one. Code
 * that writes a field such as colour or scale directly must set dirty too, or the old label stays
 * in use. The element passes its layout's scale and width to the text, and an auto-sized one hands
 * the measured size back to the layout.
 */
#include "Source/UserInterface/NewText.h"

#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <vector>

#include "Source/Render/Objects/FontSystem.h"
#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/Line.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/RenderUIPrim.h"
#include "Source/UserInterface/StyleSheet.h"
#include "Source/UserInterface/UIRead.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

namespace {

// All bits set stands for no label, so zero counts as a real label and gets destroyed like the
// others.
constexpr unsigned long kNoLabel = ~0UL;

// Narrow text of the current locale to wide text; the conversion stops at the first byte that does
// not convert, keeping what came before it.
std::wstring FromMultibyte(const char* text)
{
    std::wstring out;
    std::mbstate_t state{};
    const char* p = text;
    const char* end = text + std::strlen(text);
    while (p < end) {
        wchar_t c = 0;
        // The result is the number of bytes used, so p moves on by whole characters; the two
        // negative values mark an invalid sequence and one cut off by the end of the text.
        const size_t n = std::mbrtowc(&c, p, static_cast<size_t>(end - p), &state);
        if (n == static_cast<size_t>(-1) || n == static_cast<size_t>(-2))
            break;
        if (n == 0)
            break;
        out.push_back(c);
        p += n;
    }
    return out;
}

// Copies the whole default style over the text, so it has to run before the caller sets anything
// of its own. Without a sheet or a default style the field defaults stay.
void ApplyDefaultTextStyle(NewText& text)
{
    if (StyleSheet* sheet = StyleSheet::Existing())
        if (NewText* style = sheet->DefaultTextStyle())
            if (style != &text)
                text = *style;
}

}  // namespace

NewText::NewText(const wchar_t* initial)
{
    // The base leaves label uninitialised, and the style assignment below ends in DestroyLabel,
    // which would pass a random value to the font system.
    label = kNoLabel;
    ApplyDefaultTextStyle(*this);
    if (initial != nullptr)
        SetText(initial, true);
}

NewText::NewText(const NewText& other)
{
    // Set before the assignment for the same reason: operator= destroys whatever label it finds.
    label = kNoLabel;
    *this = other;
}

NewText::NewText(LuaConfig& config)
{
    // Black instead of the field's white, for a text read from a file; a default style still
    // replaces it.
    color = Color_4b{0, 0, 0, 255};
    label = kNoLabel;
    ApplyDefaultTextStyle(*this);
    Load(config);
}

NewText::~NewText() { DestroyLabel(); }

void NewText::DestroyLabel()
{
    if (label != kNoLabel)
        FontSystem::instance()->labelDestroy(label);
    label = kNoLabel;
}

// Copies everything but the label. Each text owns its label and destroys it in its destructor, so
// a shared one would be destroyed twice. The old label is dropped and dirty set, and the next
// FlushDirty creates and compiles a new one.
NewText& NewText::operator=(const NewText& o)
{
    if (&o == this)
        return *this;
    text = o.text;
    wrappedText = o.wrappedText;
    name = o.name;
    font = o.font;
    pixels = o.pixels;
    rel = o.rel;
    scale = o.scale;
    color = o.color;
    offset[0] = o.offset[0], offset[1] = o.offset[1];
    typeFace = o.typeFace;
    hAlign = o.hAlign;
    vAlign = o.vAlign;
    fancy = o.fancy;
    dropShadow = o.dropShadow;
    lastRect = o.lastRect;
    lastClip = o.lastClip;
    wrapWidth = o.wrapWidth;
    minShrink = o.minShrink;
    sector = o.sector;
    dirty = true;
    DestroyLabel();
    return *this;
}

void NewText::Load(LuaConfig& config)
{
    dirty = true;
    DestroyLabel();
    // The template goes first, through this same method, so that the keys read after it override
    // what it set. Templates may nest.
    if (IsTable(config, "UseTemplate")) {
        config.PushTable("UseTemplate");
        Load(config);
        config.PopTable();
    }
    std::string s;
    if (ReadString(config, "textStyle", s, 1023)) {
        NewText* style = StyleSheet::Existing() != nullptr ? StyleSheet::Existing()->FindTextStyle(config, s.c_str()) : nullptr;
        // A style replaces all copied fields, including those the template has just set, so it
        // must come before the single keys below.
        if (style != nullptr && style != this)
            *this = *style;
    }
    ReadString(config, "font", font, 1023);
    if (config.DoesExist("color"))
        LoadColor(config, "color", color);
    ReadBool(config, "dropShadow", dropShadow);
    ReadInt(config, "typeFace", typeFace);
    ReadInt(config, "pixels", pixels);
    ReadInt(config, "rel", rel);
    ReadFloat(config, "minShrink", minShrink);
    if (ReadString(config, "hAlign", s, 1023))
        hAlign = GetHAlignFromString(s.c_str());
    if (ReadString(config, "vAlign", s, 1023))
        vAlign = GetVAlignFromString(s.c_str());
    if (IsTable(config, "offset")) {
        config.PushTable("offset");
        ReadInt(config, "1", offset[0]);
        ReadInt(config, "2", offset[1]);
        config.PopTable();
    }
    ReadString(config, "name", name, 1023);
    std::wstring localised;
    if (ReadLocalised(config, "text", localised, 2047))
        SetText(localised.c_str(), true);
    dirty = true;
}

// Returns whether anything changed; NewTextLabel asks for a new layout only then, so setting the
// same text again costs little. A null pointer counts as empty text.
bool NewText::SetText(const wchar_t* t, bool isFancy)
{
    if (t == nullptr) {
        if (text.empty())
            return false;
    } else if (text == t && fancy == isFancy) {
        return false;
    }
    text = t != nullptr ? t : L"";
    dirty = true;
    fancy = isFancy;
    // The wrapped copy is derived from text and would otherwise still show the old words.
    if (wrapWidth != 0)
        Rewrap();
    return true;
}

bool NewText::SetTextc(const char* t, bool isFancy)
{
    if (t == nullptr)
        return SetText(nullptr, isFancy);
    const std::wstring wide = FromMultibyte(t);
    return SetText(wide.c_str(), isFancy);
}

// The text is drawn shifted by its offset, so the horizontal part is taken off the width: a wrap
// width of 200 with an offset of 10 breaks lines at 190.
void NewText::Rewrap() { RenderUIPrim::WrapWTextFancy(text, wrapWidth - offset[0], wrappedText, *this); }

void NewText::SetWrapWidth(long width)
{
    if (width == wrapWidth)
        return;
    if (width > 0) {
        wrapWidth = width;
        Rewrap();
    } else {
        // Zero means not wrapped, which makes GetWrappedText return the plain text; negative
        // widths end here as well.
        wrapWidth = 0;
        wrappedText.clear();
    }
}

void NewText::ClearWrap()
{
    wrapWidth = 0;
    wrappedText.clear();
}

void NewText::GetSize(long& width, long& height)
{
    if (GetWrappedText().empty()) {
        width = height = 0;
        return;
    }
    if (fancy)
        RenderUIPrim::GetTextSizeFancy(*this, width, height);
    else
        RenderUIPrim::GetTextSize(*this, width, height);
}

void NewText::GetStringSize(const wchar_t* string, long& width, long& height)
{
    std::wstring saved;
    saved.swap(text);
    text = string != nullptr ? string : L"";
    // Put back afterwards, because the label still matches the restored text and need not be
    // compiled again.
    const bool wasDirty = dirty;
    GetSize(width, height);
    text.swap(saved);
    dirty = wasDirty;
}

// With rel set, the size grows with the height of the sector. For pixels 16, scale 1.5, rel 600
// and a sector 1200 high, 16 * 1.5 gives 24, and 24 * 1200 / 600 gives 48. Both steps cut off
// fractions, and the product is formed in 64 bits so that it cannot overflow on the way.
int NewText::GetPixelSize() const
{
    int size = static_cast<int>(static_cast<float>(pixels) * scale);
    if (rel > 0) {
        unsigned int w = 0, h = 0;
        NewUIScreenManager::i()->GetSectorSize(w, h, sector);
        size = static_cast<int>(static_cast<long long>(size) * static_cast<long long>(h) / rel);
    }
    return size;
}

// Converts the label's bounds from window fractions with y upwards to pixels with y downwards. In
// a window 600 high, y1 = 0.75 gives top 150 and y0 = 0.5 gives bottom 300. Without a label the
// outputs stay untouched, so callers set them beforehand and flush first.
void NewText::GetMeasurements(int& left, int& top, int& right, int& bottom) const
{
    if (label == kNoLabel)
        return;
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    FontSystem::instance()->measure(label, x0, y0, x1, y1);
    int W = 0, H = 0;
    RenderUIPrim::WindowSize(W, H);
    left = static_cast<int>(std::floor(x0 * static_cast<float>(W)));
    top = static_cast<int>(std::ceil((1.0f - y1) * static_cast<float>(H)));
    right = static_cast<int>(std::ceil(x1 * static_cast<float>(W)));
    bottom = static_cast<int>(std::floor((1.0f - y0) * static_cast<float>(H)));
}

void NewText::FlushDirty(const Rect_i& rect, const Rect_i& clip)
{
    if (!dirty && rect == lastRect && clip == lastClip)
        return;
    if (label == kNoLabel)
        label = FontSystem::instance()->labelCreate();
    const Rect_i moved{rect.x + offset[0], rect.y + offset[1], rect.width, rect.height};
    if (fancy)
        RenderUIPrim::CompileWTextFancy(label, moved, clip, *this);
    else
        RenderUIPrim::CompileWText(label, moved, clip, *this);
    // The rectangle is remembered as passed in, before the offset, since the test above compares
    // it with the next caller's rectangle.
    lastRect = rect;
    lastClip = clip;
    dirty = false;
}

void NewText::Draw(const Rect_i& rect, const Rect_i& clip)
{
    FlushDirty(rect, clip);
    RenderUIPrim::RenderWText(*this, label);
}

void NewText::ConvertSubstringToNewline(const wchar_t* marker)
{
    // An empty marker matches nowhere (searching for it would insert newlines without end).
    if (marker == nullptr || marker[0] == L'\0')
        return;
    const size_t length = std::wcslen(marker);
    if (text.empty() || text.size() < length)
        return;
    size_t at = text.find(marker);
    bool changed = false;
    while (at != std::wstring::npos) {
        // The whole marker becomes one character: with a two-character marker between "one" and
        // "two", at is 3 and the text shrinks from 8 characters to 7.
        text.replace(at, length, 1, L'\n');
        changed = true;
        at = text.find(marker, at);
    }
    if (changed)
        dirty = true;
    if (wrapWidth != 0)
        Rewrap();
}

// ---- NewTextLabel ----

NewTextLabel::NewTextLabel(InterfaceElement* parent, const char* name) : InterfaceElement(nullptr, name)
{
    // Both colours start as the text's own, so disabling the element changes nothing visible until
    // a colour is set.
    m_enabledColor = m_disabledTextColor = m_text.color;
    // The base was given no parent; the element joins its parent here, when its text and colours
    // are ready.
    if (parent != nullptr)
        parent->AddChildR(this);
}

NewTextLabel::NewTextLabel(LuaConfig& config) : InterfaceElement(nullptr, nullptr)
{
    // Zero alpha means that no disabled colour was given; RenderBase tests for it before tinting
    // the background.
    m_disabledTextColor = Color_4b{0, 0, 0, 0};
    Load(config);
}

NewTextLabel::NewTextLabel(const NewTextLabel& other)
    : InterfaceElement(other), m_shrinkwrap(other.m_shrinkwrap), m_enabledColor(other.m_enabledColor),
      m_disabledTextColor(other.m_disabledTextColor), m_text(other.m_text), m_wrapping(other.m_wrapping)
{
}

void NewTextLabel::Load(LuaConfig& config)
{
    // Holds only while the base class loads; SetWrapping below replaces it with the value from the
    // file.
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
    ReadBool(config, "shrinkwrap", m_shrinkwrap);
    if (config.DoesExist("textColor") && LoadColor(config, "textColor", m_text.color))
        m_text.dirty = true;
    if (config.DoesExist("disabledTextColor"))
        LoadColor(config, "disabledTextColor", m_disabledTextColor);
    bool shadow = false;
    ReadBool(config, "dropShadow", shadow);
    // Assigned from the local in either case, so a shadow set by the Text table or a style does
    // not survive by itself.
    m_text.dropShadow = shadow;
    std::wstring localised;
    if (ReadLocalised(config, "text", localised, 2047))
        m_text.SetText(localised.c_str(), true);
    // Taken after the last source of the colour and before the disabled colour may overwrite it,
    // or enabling the element later would bring back the wrong one.
    m_enabledColor = m_text.color;
    // GetPixelSize scales by the height of this sector.
    m_text.sector = m_layout.sector;
    if (!m_enabled) {
        m_text.color = m_disabledTextColor;
        m_text.dirty = true;
    }
}

void NewTextLabel::SetWrapping(bool on)
{
    m_wrapping = on;
    if (on) {
        // The marker is two characters, a backslash and an n, as they stand in the text; they
        // become a real line break before the text is wrapped.
        m_text.ConvertSubstringToNewline(L"\\n");
        m_text.SetWrapWidth(m_layout.innerRect.width);
    } else {
        m_text.ClearWrap();
    }
    // An auto-sized label raises both low status bits, as its own size may follow the text;
    // otherwise the first is enough.
    AddLayoutStatus(m_autoSize != ST_Off ? 3 : 1);
}

void NewTextLabel::AfterTextChange(bool changed)
{
    if (!changed)
        return;
    if (m_wrapping)
        m_text.ConvertSubstringToNewline(L"\\n");
    AddLayoutStatus(m_autoSize != ST_Off ? 3 : 1);
}

void NewTextLabel::SetText(const wchar_t* text, bool fancy) { AfterTextChange(m_text.SetText(text, fancy)); }

void NewTextLabel::SetTextc(const char* text, bool fancy) { AfterTextChange(m_text.SetTextc(text, fancy)); }

void NewTextLabel::FlushLayoutAndText()
{
    m_text.dirty = true;
    AddLayoutStatus(3);
}

void NewTextLabel::OnEnable(bool enabled)
{
    m_text.color = enabled ? m_enabledColor : m_disabledTextColor;
    m_text.dirty = true;
}

void NewTextLabel::Layout_RefreshWrapping()
{
    const int width = m_layout.innerRect.width;
    // Wrapping is redone only for a new width, as layout passes may come often.
    if (!m_wrapping || width == m_text.GetWrapWidth())
        return;
    if (m_debugMarker > 0)
        dbTracefAux("TXT_WRP: %d/%d - %d was %d\n", m_debugMarker, GetParent() != nullptr ? GetParent()->m_debugMarker : -1,
                    width, static_cast<int>(m_text.GetWrapWidth()));
    m_text.SetWrapWidth(width);
}

void NewTextLabel::Layout_AbsRectAdjusted(const Rect_i&, float)
{
    if (m_layout.computedScale != m_text.scale) {
        m_text.scale = m_layout.computedScale;
        m_text.dirty = true;
    }
    Layout_RefreshWrapping();
}

void NewTextLabel::Layout_DoAutoSize()
{
    if (m_autoSize == ST_Off)
        return;
    // The scale goes in before measuring, so that the size belongs to the scale the text will be
    // drawn at.
    if (m_layout.computedScale != m_text.scale) {
        m_text.scale = m_layout.computedScale;
        m_text.dirty = true;
    }
    Layout_RefreshWrapping();
    long w = 0, h = 0;
    m_text.GetSize(w, h);
    if (m_debugMarker > 0)
        dbTracefAux("TXT_DAS: %d/%d - %dx%d\n", m_debugMarker, GetParent() != nullptr ? GetParent()->m_debugMarker : -1,
                    static_cast<int>(w), static_cast<int>(h));
    const int iw = static_cast<int>(w), ih = static_cast<int>(h);
    // A wrapped text takes its width from the layout, so only the height is handed back; an
    // unwrapped one decides both.
    const bool changed = m_wrapping ? m_layout.SetHoldFromPixels(nullptr, &ih) : m_layout.SetHoldFromPixels(&iw, &ih);
    // Only a changed size starts another layout, so a text that already fits ends the exchange
    // here.
    if (changed) {
        m_layout.status |= m_layout.statusMask & 1;
        const uint32_t r = m_layout.DoLayout(nullptr, nullptr, 0);
        UpdateChildLayouts(r);
    }
}

void NewTextLabel::RenderBase(const Vector_2i& offset, const Rect_i& clip, int flags)
{
    // A shrink-wrapped background depends on the measured text, so the base drawing is skipped and
    // the background is drawn further down.
    if (!(m_shrinkwrap && m_layout.patchGraphic != nullptr))
        InterfaceElement::RenderBase(offset, clip, flags);
    const Rect_i& inner = m_layout.innerRect;
    const Rect_i r{inner.x + offset.x, inner.y + offset.y, inner.width, inner.height};
    // A rectangle that only touches the clip passes: with r.x = 100 and a clip from 0 to 100,
    // textClip gets width 0, never a negative one.
    if (r.y + r.height < clip.y || r.y > clip.y + clip.height || r.x + r.width < clip.x || r.x > clip.x + clip.width)
        return;
    const int left = std::max(r.x, clip.x), top = std::max(r.y, clip.y);
    const int right = std::min(r.x + r.width, clip.x + clip.width), bottom = std::min(r.y + r.height, clip.y + clip.height);
    const Rect_i textClip{left, top, right - left, bottom - top};
    // GetMeasurements reads the compiled label, so it must be current before the background is
    // sized. Draw below gets the same rectangles and does not compile again.
    m_text.FlushDirty(r, textClip);
    if (m_shrinkwrap && m_layout.patchGraphic != nullptr && m_backgroundGraphic != nullptr && m_backgroundGraphicVisible) {
        int l = 0, t = 0, rr = 0, b = 0;
        m_text.GetMeasurements(l, t, rr, b);
        Graphic* patch = m_layout.patchGraphic;
        patch->SetScale(m_layout.computedScale);
        // First the outer size that leaves room for the text, then where the hold lies inside it.
        // With the text starting at 100 and an inset of 8, the background starts at 92 and the
        // text falls into its hold.
        const Rect_i made = patch->CalcPatchFromHold(Vector_2i{rr - l, b - t});
        const Vector_2i outer{made.width, made.height};
        const Rect_i inset = patch->CalcHoldFromPatch(outer);
        m_backgroundGraphic->SetScale(m_layout.computedScale);
        // The tint is meant for this one draw, so the graphic's own colour is put back afterwards.
        const Color_4b saved = m_backgroundGraphic->GetColor();
        const bool drawnEnabled = (flags & 1) != 0;
        m_backgroundGraphic->SetColor(!drawnEnabled && m_disabledTextColor.a != 0 ? m_disabledTextColor : m_enabledColor);
        m_backgroundGraphic->Draw(Rect_i{l - inset.x, t - inset.y, outer.x, outer.y}, clip,
                                  static_cast<unsigned>(m_bgHAlign), static_cast<unsigned>(m_bgVAlign));
        m_backgroundGraphic->SetColor(saved);
    }
    m_text.Draw(r, textClip);
}

}  // namespace UI
