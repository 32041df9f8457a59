// The text field: loading, the key table, editing keys, text entry, the cursor's placement and
// drawing, the focus; and the destination field's text entry. The text, cursor limits, key routing
// and blink are both editions' (TextInput_text.cpp), as is the rest of the destination field
// (DestinationTextInput.cpp).
#include "Source/UserInterface/TextInput.h"
#include "src/Shared/Cross/Localizer/CheckedFormat.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <vector>

#include "Source/Engine/MainUI.h"
#include "Source/Platform/CoreInput.h"
#include "Source/Render/Objects/FontSystem.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/StyleSheet.h"
#include "Source/UserInterface/UIRead.h"
#include "Source/UserInterface/UISoundManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

namespace {

// None of these Windows virtual key codes has an entry in KeyTable, so the keys that
// HandleKeyPressed switches on never insert a character as well.
enum : unsigned char {
    VK_Back = 8, VK_Tab = 9, VK_Return = 13, VK_Escape = 27, VK_Prior = 33, VK_Next = 34, VK_End = 35,
    VK_Home = 36, VK_Left = 37, VK_Up = 38, VK_Right = 39, VK_Down = 40, VK_Delete = 46
};

// A 0 means that the key types nothing in that shift state; HandleKeyPressed then skips the
// insertion.
struct KeyChars {
    wchar_t plain, shifted;
};

// Indexed directly by key code: 256 entries cover every unsigned char, so KeyCharacter needs no
// range check, and codes the constructor leaves alone stay 0.
struct KeyTable {
    KeyChars keys[256] = {};
    KeyTable()
    {
        keys[32] = {L' ', L' '};
        for (int k = 'A'; k <= 'Z'; ++k)
            keys[k] = {static_cast<wchar_t>(k - 'A' + L'a'), static_cast<wchar_t>(k)};
        // Ordered by digit from 0, so key '4' gives L'4' plain and the character at index 4, L'$',
        // with shift.
        const wchar_t* shiftedDigits = L")!@#$%^&*(";
        for (int k = 0; k < 10; ++k) {
            keys['0' + k] = {static_cast<wchar_t>(L'0' + k), shiftedDigits[k]};
            keys[96 + k] = {static_cast<wchar_t>(L'0' + k), 0};
        }
        keys[106] = {L'*', 0};
        keys[107] = {L'+', 0};
        keys[109] = {L'-', 0};
        keys[110] = {L'.', 0};
        keys[111] = {L'/', 0};
        // Plain and shifted characters in pairs for keys 186 to 192: k = 2 reads oem[4] and
        // oem[5], so key 188 gives a comma, or L'<' with shift.
        const wchar_t* oem = L";:=+,<-_.>/?`~";
        for (int k = 0; k < 7; ++k)
            keys[186 + k] = {oem[2 * k], oem[2 * k + 1]};
        const wchar_t* brackets = L"[{\\|]}'\"";
        for (int k = 0; k < 4; ++k)
            keys[219 + k] = {brackets[2 * k], brackets[2 * k + 1]};
        keys[45] = {L'-', L'_'};
        keys[61] = {L'=', L'+'};
        keys[58] = {L':', 0};
        keys[59] = {L';', 0};
        keys[60] = {L'<', 0};
        keys[62] = {L'>', 0};
        keys[63] = {L'?', 0};
        keys[64] = {L'@', 0};
    }
};

const KeyTable& Keys()
{
    static const KeyTable table;
    return table;
}

// Must name the same keys as GoesToDefaultKeyHandling in TextInput_text.cpp, which routes presses
// and repeats; otherwise a key's press and its release would go to different handlers.
bool PassesOn(unsigned char key)
{
    return key == VK_Tab || key == VK_Prior || key == VK_Next || key == VK_Up || key == VK_Down;
}

void PlaySound(const std::string& name)
{
    if (name.empty())
        return;
    if (UISoundManager* sounds = UISoundManager::Instance())
        sounds->PlaySoundA(name.c_str());
}

// Enter and Escape call this before their handlers, so a handler that focuses another element does
// not have that undone.
void DropFocus()
{
    NewUIScreenManager* manager = NewUIScreenManager::i();
    manager->SetFocusElement(nullptr);
    manager->UseTextFocus(false);
}

}  // namespace

wchar_t NewTextInput::KeyCharacter(unsigned char key, bool shift)
{
    const KeyChars& k = Keys().keys[key];
    return shift ? k.shifted : k.plain;
}

// ---- construction and copies ----

NewTextInput::NewTextInput(InterfaceElement* parent, const char* name) : NewTextLabel(parent, name)
{
    if (StyleSheet* sheet = StyleSheet::Existing())
        if (NewTextInput* style = sheet->DefaultTextInputStyle()) {
            CopyInput(*style);
            // The name is set after the style copy, so the field ends with the caller's name
            // whatever the copy wrote to the element.
            SetName(name);
        }
}

NewTextInput::NewTextInput(LuaConfig& config) : NewTextLabel(nullptr, nullptr)
{
    // The default style goes in first so that Load can overwrite its values; the other way round
    // the style would wipe out the description.
    if (StyleSheet* sheet = StyleSheet::Existing())
        if (NewTextInput* style = sheet->DefaultTextInputStyle())
            CopyInput(*style);
    Load(config);
}

NewTextInput::NewTextInput(const NewTextInput& other) : NewTextLabel(nullptr, nullptr) { CopyInput(other); }

NewTextInput& NewTextInput::operator=(const NewTextInput& other)
{
    CopyInput(other);
    return *this;
}

// Copies the base element, then the label's and the input's fields one by one. A new setting must
// be added here too, or copies, clones and styled fields lose it.
void NewTextInput::CopyInput(const NewTextInput& o)
{
    if (&o == this)
        return;
    InterfaceElement::operator=(o);
    m_shrinkwrap = o.m_shrinkwrap;
    m_enabledColor = o.m_enabledColor;
    m_disabledTextColor = o.m_disabledTextColor;
    m_text = o.m_text;
    m_wrapping = o.m_wrapping;
    m_cursorPosition = o.m_cursorPosition;
    m_cursorDelay = o.m_cursorDelay;
    m_cursorColor = o.m_cursorColor;
    m_cursorWidth = o.m_cursorWidth;
    m_maxTextLength = o.m_maxTextLength;
    m_blinkTimer = o.m_blinkTimer;
    m_password = o.m_password;
    m_realText = o.m_realText;
    m_readOnly = o.m_readOnly;
    m_processKeyDirectly = o.m_processKeyDirectly;
    m_acceptSound = o.m_acceptSound;
    m_cancelSound = o.m_cancelSound;
    m_acceptLua = o.m_acceptLua;
    m_cancelLua = o.m_cancelLua;
    m_textOffset[0] = o.m_textOffset[0];
    m_textOffset[1] = o.m_textOffset[1];
}

void NewTextInput::Load(LuaConfig& config)
{
    // The callback lets ReadTemplate run this whole function for a template. A named style then
    // replaces everything CopyInput covers, and the description's own keys come last.
    ReadTemplate(config, [&] { Load(config); });
    std::string styleName;
    if (ReadString(config, "textInputStyle", styleName, 255)) {
        NewTextInput* style = StyleSheet::Existing() != nullptr ? StyleSheet::Existing()->FindTextInputStyle(config, styleName.c_str()) : nullptr;
        if (style != nullptr)
            CopyInput(*style);
        else
            dbWarningfAux(0, "Style %s not found in style sheet", styleName.c_str());
    }
    NewTextLabel::Load(config);
    // Keeps the offset as described, before RenderBase adds a scroll to m_text.offset[0]. Each
    // scroll starts from this base, so scrolls do not add up.
    m_textOffset[0] = m_text.offset[0];
    m_textOffset[1] = m_text.offset[1];
    // The base loader cannot fill m_realText, which editing works on, so the text goes through
    // SetText once more. That puts the cursor at 0, so cursorPosition has to be read afterwards.
    const std::wstring loaded = m_text.GetText();
    SetText(loaded.c_str(), true);
    int position = 0;
    // Limited at both ends: with a text of 5 characters, 50 becomes 5 and -3 becomes 0.
    if (ReadInt(config, "cursorPosition", position))
        m_cursorPosition = static_cast<unsigned int>(std::min<size_t>(static_cast<size_t>(std::max(0, position)), m_realText.size()));
    ReadInt(config, "cursorDelay", m_cursorDelay);
    if (config.DoesExist("cursorColor"))
        LoadColor(config, "cursorColor", m_cursorColor);
    ReadInt(config, "cursorWidth", m_cursorWidth);
    ReadInt(config, "maxTextLength", m_maxTextLength);
    ReadBool(config, "readOnly", m_readOnly);
    m_password = false;
    ReadBool(config, "password", m_password);
    ReadString(config, "onAccept", m_acceptLua, 4096);
    ReadString(config, "onCancel", m_cancelLua, 4096);
    ReadString(config, "soundOnAccept", m_acceptSound, 255);
    ReadString(config, "soundOnCancel", m_cancelSound, 255);
}

// ---- text ----

void NewTextInput::SetTextc(const char* text, bool fancy)
{
    if (text == nullptr) {
        SetText(nullptr, fancy);
        return;
    }
    const std::wstring wide = Widen(text, 4096);
    SetText(wide.c_str(), fancy);
}

// Sets the real and the shown text together. Unlike SetText it neither cuts to the length limit
// nor sends the cursor to the start, so typing and editing keep their place.
void NewTextInput::SetTextInternal(const wchar_t* text, bool fancy)
{
    if (text == nullptr) {
        m_realText.clear();
        NewTextLabel::SetText(nullptr, fancy);
        m_cursorPosition = 0;
        return;
    }
    if (m_text.scale != m_layout.computedScale) {
        m_text.scale = m_layout.computedScale;
        m_text.dirty = true;
    }
    m_realText = text;
    if (m_password) {
        // The label gets only stars while m_realText keeps the characters: 6 characters show 6
        // stars, 300 show 255.
        const std::wstring stars(std::min<size_t>(m_realText.size(), 255), L'*');
        NewTextLabel::SetText(stars.c_str(), fancy);
    } else
        NewTextLabel::SetText(m_realText.c_str(), fancy);
    // A shorter text must not leave the cursor past its end: from 8 it moves to 5 when the new
    // text has 5 characters.
    m_cursorPosition = std::min<unsigned int>(m_cursorPosition, static_cast<unsigned int>(m_realText.size()));
}

// ---- keys ----

void NewTextInput::OnKeyReleased(unsigned char key, const KeyModifier& modifier)
{
    if (PassesOn(key))
        InterfaceElement::OnKeyReleased(key, modifier);
    else if (m_processKeyDirectly)
        KeySignalOf(KS_Released).Fire(static_cast<InterfaceElement*>(this), static_cast<int>(key), static_cast<int>(modifier.modifier));
}

// The switch does the key's own action and sorts it into a kind; then a character from the key
// table is inserted, the label is rebuilt from m_realText, and last the signals of that kind fire,
// so their handlers read the finished text.
void NewTextInput::HandleKeyPressed(unsigned char key, const KeyModifier& modifier)
{
    // Read-only also stops Enter and Escape, with their sounds, handlers and scripts.
    if (m_readOnly)
        return;
    enum Kind { K_Navigation, K_Edit, K_Type } kind = K_Type;
    // In direct mode keys keep their kind and signals, but change neither text nor cursor.
    const bool editing = !m_processKeyDirectly;
    const unsigned int length = static_cast<unsigned int>(m_realText.size());
    switch (key) {
    case VK_Back:
        // Removes the character before the cursor: "abc" with the cursor at 2 becomes "ac" with
        // the cursor at 1.
        if (editing && m_cursorPosition > 0) {
            m_realText.erase(m_cursorPosition - 1, 1);
            --m_cursorPosition;
        }
        kind = K_Edit;
        break;
    case VK_Return:
        DropFocus();
        PlaySound(m_acceptSound);
        // Handlers and script may set the text, since the code below reads m_realText afresh. The
        // field must still exist when they return.
        m_acceptSignal.Fire(static_cast<InterfaceElement*>(this));
        RunLuaString(m_acceptLua);
        kind = K_Edit;
        break;
    case VK_Escape:
        DropFocus();
        PlaySound(m_cancelSound);
        m_cancelSignal.Fire(static_cast<InterfaceElement*>(this));
        RunLuaString(m_cancelLua);
        // Escape ends here, so unlike Enter it fires no edit or key-press signal.
        return;
    case VK_End:
        if (editing)
            m_cursorPosition = length;
        kind = K_Navigation;
        break;
    case VK_Home:
        if (editing)
            m_cursorPosition = 0;
        kind = K_Navigation;
        break;
    case VK_Left:
        if (editing && m_cursorPosition > 0)
            --m_cursorPosition;
        kind = K_Navigation;
        break;
    case VK_Right:
        if (editing && m_cursorPosition < length)
            ++m_cursorPosition;
        kind = K_Navigation;
        break;
    case VK_Delete:
        // Removes the character after the cursor, which stays: "abc" at 1 becomes "ac", still at
        // 1.
        if (editing && m_cursorPosition < length)
            m_realText.erase(m_cursorPosition, 1);
        kind = K_Edit;
        break;
    default:
        break;
    }
    // The key table gives the character of the key as the US layout has it.
    const wchar_t character = KeyCharacter(key, (modifier.modifier & KM_Shift) != 0);
    wchar_t kept = 0;
    if (character != 0 && Fits()) {
        if (m_processKeyDirectly)
            kept = character;
        else {
            // Inserting past the end of a std::wstring throws, hence the limit first.
            m_cursorPosition = std::min<unsigned int>(m_cursorPosition, static_cast<unsigned int>(m_realText.size()));
            m_realText.insert(m_cursorPosition, 1, character);
            ++m_cursorPosition;
        }
    }
    if (!m_processKeyDirectly) {
        // SetTextInternal assigns to m_realText, so it gets a copy, not a pointer into the string
        // being overwritten.
        const std::wstring text = m_realText;
        SetTextInternal(text.c_str(), true);
    }
    InterfaceElement* self = this;
    switch (kind) {
    case K_Navigation:
        m_keyPressSignal.Fire(self);
        break;
    case K_Type:
        m_typeSignal.Fire(self);
        // Reports the character or, if the key has none or the length limit is reached, a bare key
        // press.
        if (m_processKeyDirectly) {
            if (kept != 0)
                m_charTypedSignal.Fire(self, kept);
            else
                m_keyPressSignal.Fire(self);
        }
        break;
    case K_Edit:
        m_editSignal.Fire(self);
        m_keyPressSignal.Fire(self);
        break;
    }
}

void NewTextInput::OnTextEntry(int character, int keyCode)
{
    CoreInput* input = CoreInput::i();
    if (input == nullptr || !input->KeyInfoGet(keyCode).flags.text)
        return;
    if (m_processKeyDirectly) {
        m_charTypedSignal.Fire(static_cast<InterfaceElement*>(this), static_cast<wchar_t>(character));
        return;
    }
    // Typed text obeys the same limits as keys: chat lines and names rely on the length limit.
    if (m_readOnly || !Fits())
        return;
    m_cursorPosition = std::min<unsigned int>(m_cursorPosition, static_cast<unsigned int>(m_realText.size()));
    m_realText.insert(m_cursorPosition, 1, static_cast<wchar_t>(character));
    ++m_cursorPosition;
    const std::wstring text = m_realText;
    SetTextInternal(text.c_str(), true);
}

// ---- pointer, focus, blink ----

void NewTextInput::OnMousePressed(const Vector_2i& point, const MouseButton& button)
{
    long w = 0, h = 0;
    m_text.GetStringSize(L"i", w, h);
    const Rect_i& client = m_layout.innerRect;
    const size_t length = m_text.GetText().size();
    // Tries the cursor places from the left: the cursor stands at i - 1 while x is measured for
    // the next place, i. An empty text stops at once with the cursor at 0.
    for (size_t i = 1;; ++i) {
        m_cursorPosition = static_cast<unsigned int>(i - 1);
        if (i - 1 >= length)
            break;
        long x = 0, y = 0;
        m_text.GetTextCharOffset(Rect_i{0, 0, client.width, client.height}, static_cast<long>(i), x, y);
        x += client.x;
        y += client.y;
        const long px = point.x - m_scrollX, py = point.y - (m_text.offset[1] - m_textOffset[1]);
        // Stops when the press is above this row, or on it and left of the next place by more than
        // half an "i". With w = 4 and x = 20, a px of 17 stops here and 18 goes on.
        if (py < y || (py < y + h && px < x - w / 2))
            break;
    }
    m_mouseCursorUpdateSignal.Fire(static_cast<InterfaceElement*>(this), point.x, point.y, button.buttons);
    NewUIScreenManager::i()->SetFocusElement(this);
}

void NewTextInput::OnFocus(bool focused)
{
    NewUIScreenManager::i()->UseTextFocus(focused);
    // At 0 the next update with time to count restarts the blink, so the cursor shows at once: a
    // delay of 500 gives 1000, and it shows until the timer falls below 500.
    m_blinkTimer = 0;
    if (MainUI::isCreated()) {
        // Gain and loss of focus must come in pairs: the main UI and panning stay off until the
        // call with false.
        MainUI::i()->enableMainUI(!focused);
        MainUI::i()->enablePanning(!focused);
    }
}

// ---- drawing ----

void NewTextInput::RenderBase(const Vector_2i& offset, const Rect_i& clip, int flags)
{
    // Has to precede the measuring below, which would otherwise place cursor and scroll by the old
    // scale.
    if (m_text.scale != m_layout.computedScale) {
        m_text.scale = m_layout.computedScale;
        m_text.dirty = true;
    }
    auto setScroll = [this](int32_t s) {
        if (s == m_scrollX)
            return;
        m_scrollX = s;
        m_text.offset[0] = m_textOffset[0] + s;
        m_text.dirty = true;
    };
    if (NewUIScreenManager::ms_focusedElement != this || m_readOnly) {
        setScroll(0);
        NewTextLabel::RenderBase(offset, clip, flags);
        return;
    }
    const Rect_i& in = m_layout.innerRect;
    const Rect_i client{in.x + offset.x, in.y + offset.y, in.width, in.height};
    long cx = 0, cy = 0;
    m_text.GetTextCharOffset(Rect_i{0, 0, client.width, client.height}, static_cast<long>(m_cursorPosition), cx, cy);
    // The measured place includes the scroll already in m_text.offset[0]; taking it out gives the
    // place in unscrolled text.
    cx -= m_scrollX;
    long ww = 0, hh = 0;
    m_text.GetStringSize(L"W", ww, hh);
    const long H = hh;
    long s = m_scrollX;
    // Past the right edge, the text moves left with a margin of three line heights. With width
    // 100, cx 120, cursor width 1 and H 10, s becomes -51 and the cursor lands at 69.
    if (cx + s + m_cursorWidth > client.width)
        s = client.width - cx - m_cursorWidth - 3 * H;
    // Past the left edge, the same margin applies: cx 40 with s -51 gives s = -10 and the cursor
    // at 30.
    if (cx + s <= 0)
        s = 3 * H - cx;
    // The text never moves right of its start: cx 0 would give s = 30, which becomes 0.
    s = std::min(s, 0L);
    setScroll(static_cast<int32_t>(s));
    NewTextLabel::RenderBase(offset, clip, flags);
    // Drawn after the label so that it lies on top, and clipped to the overlap of the field's
    // inner area and the caller's clip.
    if (CursorShown()) {
        const Rect_i cursor{client.x + static_cast<int32_t>(cx + s), client.y + static_cast<int32_t>(cy), m_cursorWidth,
                            static_cast<int32_t>(H)};
        const int left = std::max(client.x, clip.x), top = std::max(client.y, clip.y);
        const int right = std::min(client.x + client.width, clip.x + clip.width);
        const int bottom = std::min(client.y + client.height, clip.y + clip.height);
        FillRect(m_cursorColor, cursor, Rect_i{left, top, right - left, bottom - top});
    }
}

// ---- destination field ----

void DestinationTextInput::OnTextEntry(int character, int keyCode)
{
    // A refused character (not text, read-only, or over the limit) leaves the text equal to this
    // copy, and OnType is not called.
    const std::wstring before = m_realText;
    NewTextInput::OnTextEntry(character, keyCode);
    // The text path fires no signal of its own; a name typed as characters would otherwise never
    // complete and a "/name>" typed in full would only be recognised on accept.
    if (!m_processKeyDirectly && m_realText != before)
        OnType();
}

}  // namespace UI
