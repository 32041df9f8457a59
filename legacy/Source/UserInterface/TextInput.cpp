// The legacy text input's own members: the key table, construction, copies and loading, the
// real text behind its mask, the key handling with its kinds and handler order, the key released,
// the focus, the click that places the cursor and the drawing that scrolls the text to keep the
// cursor in view.
#include "Source/UserInterface/TextInput.h"
#include "Source/UserInterface/TextInputKeyTable.h"

#include <algorithm>
#include <cwctype>

#include "Source/Engine/MainUI.h"
#include "Source/Platform/PlatImpl.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/StyleSheet.h"
#include "Source/UserInterface/UIRead.h"
#include "Source/UserInterface/UISoundManager.h"
#include "VRK3/Private/Emu/Win/VRK.WinUser.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

namespace {

enum InputKey : unsigned char {
    IK_Back = 8, IK_Tab = 9, IK_Return = 13, IK_Escape = 27, IK_Prior = 33, IK_Next = 34, IK_End = 35,
    IK_Home = 36, IK_Left = 37, IK_Up = 38, IK_Right = 39, IK_Down = 40, IK_Delete = 46
};

// The name of the layout whose keys are named rather than typed (Russian).
constexpr const char* kNamedKeysLayout = "00000419";

// The keys whose release goes on to the base element; the release of any other key stops at the
// input.
bool ReleasePassesOn(unsigned char key)
{
    return key == IK_Tab || key == IK_Prior || key == IK_Next || key == IK_Up || key == IK_Down;
}

void PlayInputSound(const std::string& name)
{
    if (!name.empty())
        UISoundManager::Instance()->PlaySoundA(name.c_str());
}

// Built at compile time. With 256 rows, any unsigned char is a valid index, and rows not filled
// below stay 0, which means the key types nothing.
struct KeyEntryTable {
    char entries[256][2] = {};
    constexpr KeyEntryTable()
    {
        entries[32][0] = entries[32][1] = ' ';
        entries[45][0] = '-', entries[45][1] = '_';
        const char* shiftedDigits = ")!@#$%^&*(";
        for (int k = 0; k < 10; ++k) {
            entries[48 + k][0] = static_cast<char>('0' + k), entries[48 + k][1] = shiftedDigits[k];
            // The keypad digits get no shifted character, so with shift they insert nothing.
            entries[96 + k][0] = static_cast<char>('0' + k);
        }
        const char* punctuation = ":;<>?@";
        const int punctuationKeys[] = {58, 59, 60, 62, 63, 64};
        for (int k = 0; k < 6; ++k)
            entries[punctuationKeys[k]][0] = punctuation[k];
        entries[61][0] = '=', entries[61][1] = '+';
        // Key 65 gives 'a' and 'A', key 90 gives 'z' and 'Z'.
        for (int k = 0; k < 26; ++k)
            entries[65 + k][0] = static_cast<char>('a' + k), entries[65 + k][1] = static_cast<char>('A' + k);
        const char* keypad = "*+-./";
        const int keypadKeys[] = {106, 107, 109, 110, 111};
        for (int k = 0; k < 5; ++k)
            entries[keypadKeys[k]][0] = keypad[k];
        const char* oem = ";=,-./`";
        const char* oemShifted = ":+<_>?~";
        // The two strings run in step from key 186: k = 3 is key 189, giving '-' and, with shift,
        // '_'.
        for (int k = 0; k < 7; ++k)
            entries[186 + k][0] = oem[k], entries[186 + k][1] = oemShifted[k];
        const char* brackets = "[\\]'";
        const char* bracketsShifted = "{|}\"";
        for (int k = 0; k < 4; ++k)
            entries[219 + k][0] = brackets[k], entries[219 + k][1] = bracketsShifted[k];
    }
};

constexpr KeyEntryTable kKeyEntryTable;

bool PlatformLayoutName(char* name, int size)
{
    // GetKeyboardLayoutNameA takes no buffer size and writes up to KL_NAMELENGTH characters,
    // terminator included, so a shorter buffer must be refused first.
    if (size < KL_NAMELENGTH)
        return false;
    return GetKeyboardLayoutNameA(name) != 0;
}

bool PlatformKeyLocalizedName(int key, wchar_t* text, int count)
{
    // Without an input object the read fails, which TypedCharacter treats as the layout giving no
    // character.
    InputImpl* input = InputImpl::i();
    return input != nullptr && input->GetKeyLocalizedName(key, text, count);
}

bool PlatformKeyUnicode(int key, wchar_t* text, int count)
{
    InputImpl* input = InputImpl::i();
    return input != nullptr && input->GetKeyUnicode(key, text, count);
}

}  // namespace

// A reference, so other files can read the table while the object itself stays in the unnamed
// namespace.
const char (&g_keyEntryTable)[256][2] = kKeyEntryTable.entries;

bool (*NewTextInput::ms_layoutName)(char*, int) = &PlatformLayoutName;
bool (*NewTextInput::ms_keyLocalizedName)(int, wchar_t*, int) = &PlatformKeyLocalizedName;
bool (*NewTextInput::ms_keyUnicode)(int, wchar_t*, int) = &PlatformKeyUnicode;

// ---- construction and copies ----

NewTextInput::NewTextInput(InterfaceElement* parent, const char* name) : NewTextLabel(parent, name)
{
    if (StyleSheet* sheet = StyleSheet::Existing())
        if (NewTextInput* style = sheet->DefaultTextInputStyle()) {
            CopyInput(*style);
            // The name is set after the copy so that the constructor's argument stands, whatever
            // the style's assignment brought with it.
            SetName(name);
        }
}

NewTextInput::NewTextInput(LuaConfig& config) : NewTextLabel(nullptr, nullptr)
{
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

// Shared by the copy constructor, assignment and style lookup. It calls the assignment of
// InterfaceElement, not of NewTextLabel, so the label's text and wrapping are copied by hand here.
// A new field must be added to this list or copies and styles will drop it.
void NewTextInput::CopyInput(const NewTextInput& o)
{
    if (&o == this)
        return;
    InterfaceElement::operator=(o);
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
    m_acceptSignal = o.m_acceptSignal;
    m_cancelSignal = o.m_cancelSignal;
    m_keyPressSignal = o.m_keyPressSignal;
    m_typeSignal = o.m_typeSignal;
    m_editSignal = o.m_editSignal;
    m_acceptSound = o.m_acceptSound;
    m_cancelSound = o.m_cancelSound;
    m_acceptLua = o.m_acceptLua;
    m_cancelLua = o.m_cancelLua;
}

// The style is copied first and the description's keys are read over it. A style that is not found
// only logs a warning, and loading goes on with the current settings.
void NewTextInput::Load(LuaConfig& config)
{
    std::string styleName;
    if (ReadString(config, "textInputStyle", styleName, 255)) {
        StyleSheet* sheet = StyleSheet::Existing();
        NewTextInput* style = sheet != nullptr ? sheet->FindTextInputStyle(config, styleName.c_str()) : nullptr;
        if (style != nullptr && style != this)
            CopyInput(*style);
        else if (style == nullptr)
            dbWarningfAux(0, "Style %s not found in style sheet", styleName.c_str());
    }
    NewTextLabel::Load(config);
    // The label's loader fills only the label's text; passing a copy of it through SetText brings
    // the input's own text into line with it.
    const std::wstring loaded = m_text.GetText();
    SetText(loaded.c_str(), true);
    int position = 0;
    if (ReadInt(config, "cursorPosition", position))
        SetCursorPosition(static_cast<unsigned int>(std::max(0, position)));
    ReadInt(config, "cursorDelay", m_cursorDelay);
    if (config.DoesExist("cursorColor"))
        LoadColor(config, "cursorColor", m_cursorColor);
    ReadInt(config, "cursorWidth", m_cursorWidth);
    ReadInt(config, "maxTextLength", m_maxTextLength);
    ReadBool(config, "readOnly", m_readOnly);
    // Cleared first, so a password flag copied from a style does not carry over: only this
    // description's own key turns masking on.
    m_password = false;
    ReadBool(config, "password", m_password);
    ReadString(config, "onAccept", m_acceptLua, 4096);
    ReadString(config, "onCancel", m_cancelLua, 4096);
    ReadString(config, "soundOnAccept", m_acceptSound, 255);
    ReadString(config, "soundOnCancel", m_cancelSound, 255);
}

// ---- text ----

void NewTextInput::SetTextInternal(const wchar_t* text, bool fancy)
{
    if (text == nullptr)
        m_realText.clear();
    else
        m_realText = text;
    if (m_password) {
        // Only the mask is capped: a password of 300 characters shows 255 stars, while m_realText
        // keeps all 300.
        const std::wstring stars(std::min<size_t>(m_realText.size(), 255), L'*');
        NewTextLabel::SetText(stars.c_str(), fancy);
    } else {
        NewTextLabel::SetText(m_realText.c_str(), fancy);
    }
    // A shorter text pulls the cursor back to its end: at position 8, setting a text of 5
    // characters moves it to 5.
    m_cursorPosition = std::min<unsigned int>(m_cursorPosition, static_cast<unsigned int>(m_realText.size()));
}

// ---- keys ----

void NewTextInput::OnKeyReleased(unsigned char key, const KeyModifier& modifier)
{
    if (ReleasePassesOn(key))
        InterfaceElement::OnKeyReleased(key, modifier);
}

// The table decides whether a key types at all; the keyboard layout then decides which character
// it gives. Where the layout agrees with the table's unshifted character, the table's shifted one
// is used as well. Otherwise the shifted character is worked out by the rules at the end.
wchar_t NewTextInput::TypedCharacter(unsigned char key, bool shift) const
{
    const char c = g_keyEntryTable[key][shift ? 1 : 0];
    if (c == 0)
        return 0;
    if (key == 32)
        return L' ';
    // The layout's own character for the key (its first character counts): named keys on the
    // layout that names them, typed ones elsewhere.
    char layout[KL_NAMELENGTH] = {};
    wchar_t typed[64] = {};
    const bool named = ms_layoutName != nullptr && ms_layoutName(layout, KL_NAMELENGTH) &&
                       std::string(layout) == kNamedKeysLayout;
    bool (*read)(int, wchar_t*, int) = named ? ms_keyLocalizedName : ms_keyUnicode;
    // A failed read leaves 0, so without shift the key types nothing.
    if (read == nullptr || !read(key, typed, 64))
        typed[0] = 0;
    const wchar_t first = typed[0];
    // On a layout where key 50 gives '2', the two agree, so shift gives the table's '@'.
    if (first == static_cast<wchar_t>(static_cast<unsigned char>(g_keyEntryTable[key][0])))
        return static_cast<wchar_t>(static_cast<unsigned char>(c));
    if (!shift)
        return static_cast<wchar_t>(std::towlower(first));
    // For layouts that have other characters on the unshifted digit keys: if key 49 gives '&', it
    // types '&' alone and '1' with shift.
    if (key >= 48 && key <= 57)
        return static_cast<wchar_t>(L'0' + (key - 48));
    if (key == 187)
        return L'_';
    if (key == 189)
        return L'\u00B0';
    return static_cast<wchar_t>(std::towupper(first));
}

// Runs in a fixed order: the special key acts, a character may be inserted, the text is set again,
// and then the handlers fire, so typing, editing and key handlers see the finished text and
// cursor. A read-only input leaves before any of this.
void NewTextInput::HandleKeyPressed(unsigned char key, const KeyModifier& modifier)
{
    if (m_readOnly)
        return;
    enum Kind { K_Move, K_Edit, K_Type } kind = K_Type;
    const unsigned int length = static_cast<unsigned int>(m_realText.size());
    switch (key) {
    case IK_Back:
        // With "abc" and the cursor at 2, Backspace removes 'b' and moves the cursor to 1; Delete
        // would remove 'c' and leave the cursor at 2. At the text's edge neither changes anything,
        // but the edit handlers still fire.
        if (m_cursorPosition > 0) {
            m_realText.erase(m_cursorPosition - 1, 1);
            --m_cursorPosition;
        }
        kind = K_Edit;
        break;
    case IK_Return:
        // The focus is dropped before the handlers and the Lua text run, so a focus they set is
        // not undone here. Enter then goes on to fire the edit and key handlers as well.
        NewUIScreenManager::SetFocus(nullptr);
        PlayInputSound(m_acceptSound);
        m_acceptSignal.Fire(static_cast<InterfaceElement*>(this));
        RunLuaString(m_acceptLua);
        kind = K_Edit;
        break;
    case IK_Escape:
        NewUIScreenManager::SetFocus(nullptr);
        PlayInputSound(m_cancelSound);
        m_cancelSignal.Fire(static_cast<InterfaceElement*>(this));
        RunLuaString(m_cancelLua);
        // Unlike Enter, Escape stops here: neither the edit handlers nor the key handlers fire.
        return;
    case IK_End:
        m_cursorPosition = length;
        kind = K_Move;
        break;
    case IK_Home:
        m_cursorPosition = 0;
        kind = K_Move;
        break;
    case IK_Left:
        if (m_cursorPosition > 0)
            --m_cursorPosition;
        kind = K_Move;
        break;
    case IK_Right:
        if (m_cursorPosition < length)
            ++m_cursorPosition;
        kind = K_Move;
        break;
    case IK_Delete:
        if (m_cursorPosition < length)
            m_realText.erase(m_cursorPosition, 1);
        kind = K_Edit;
        break;
    default:
        break;
    }
    const bool shift = (modifier.modifier & KM_Shift) == KM_Shift;
    // Counted after the switch, so it sees the text as it is now. With a limit of 10, a text of 9
    // has room and one of 10 does not. A limit of 0 blocks all typing; a negative one blocks none.
    const bool room = m_maxTextLength < 0 || static_cast<int32_t>(m_realText.size()) < m_maxTextLength;
    // The keys handled in the switch have no character in the table, so none of them inserts
    // anything here.
    if (g_keyEntryTable[key][shift ? 1 : 0] != 0 && room) {
        if (const wchar_t c = TypedCharacter(key, shift)) {
            // insert throws when the position is past the end, so the cursor is limited first.
            m_cursorPosition = std::min<unsigned int>(m_cursorPosition, static_cast<unsigned int>(m_realText.size()));
            m_realText.insert(m_cursorPosition, 1, c);
            ++m_cursorPosition;
        }
    }
    // A copy, because SetTextInternal assigns to m_realText while reading from the pointer it is
    // given.
    const std::wstring text = m_realText;
    SetTextInternal(text.c_str(), true);
    InterfaceElement* self = this;
    // Any key outside the switch counts as typing, even one that inserted nothing.
    if (kind == K_Type)
        m_typeSignal.Fire(self);
    else if (kind == K_Edit)
        m_editSignal.Fire(self);
    m_keyPressSignal.Fire(self);
}

// ---- pointer, focus ----

void NewTextInput::OnMousePressed(const Vector_2i& point, const MouseButton&)
{
    long iw = 0, ih = 0;
    m_text.GetStringSize(L"i", iw, ih);
    const Rect_i inner{0, 0, m_size.width - 2 * m_marginWidth, m_size.height - 2 * m_marginHeight};
    const size_t length = m_text.GetText().size();
    // The character boundary nearest the click on its line; the scroll is not taken into account.
    for (size_t j = 1;; ++j) {
        m_cursorPosition = static_cast<unsigned int>(j - 1);
        if (j - 1 >= length)
            break;
        long x = 0, y = 0;
        m_text.GetTextCharOffset(inner, static_cast<long>(j), x, y);
        x += m_marginWidth;
        y += m_marginHeight;
        if (point.y < y || (point.y < y + ih && point.x < x - iw / 2))
            break;
    }
    NewUIScreenManager::SetFocus(this);
}

void NewTextInput::OnFocus(bool focused)
{
    // With the timer at 0 and a positive delay the cursor is hidden until an update restarts the
    // blink.
    m_blinkTimer = 0;
    // The main interface and its panning are off while the input has the focus, and come back on
    // when it loses it.
    if (MainUI::isCreated()) {
        MainUI::i()->enableMainUI(!focused);
        MainUI::i()->enablePanning(!focused);
    }
}

// ---- drawing ----

void NewTextInput::Draw2(const Vector_2i& origin, const Rect_i& clip)
{
    // Without the focus, or when read-only, the text goes back to its start and no cursor is
    // drawn.
    if (NewUIScreenManager::ms_focusedElement != this || m_readOnly) {
        m_text.offset[0] = m_text.offset[1] = 0;
        m_text.dirty = true;
        NewTextLabel::Draw2(origin, clip);
        return;
    }
    const Rect_i inner{0, 0, m_size.width - 2 * m_marginWidth, m_size.height - 2 * m_marginHeight};
    long cx = 0, cy = 0;
    m_text.GetTextCharOffset(inner, static_cast<long>(m_cursorPosition), cx, cy);
    // The text's offset moves the rectangle it is measured in: the cursor's place in the text
    // itself is without it, so that the scroll is not counted twice.
    cx -= m_text.offset[0];
    cy -= m_text.offset[1];
    long ww = 0, wh = 0;
    m_text.GetStringSize(L"W", ww, wh);
    // The scroll is kept from the last draw and changes only when the cursor would leave the view,
    // so the text stays still while the cursor moves inside it.
    long o = m_text.offset[0];
    // Three line heights of slack keep the cursor off the edge. With a width of 200, a cursor 1
    // wide at 250 and a line height of 10, the offset becomes 200 - 250 - 1 - 30 = -81, which
    // shows the cursor at 169. Moving back to 60 would put it at -21, so the offset becomes 30 -
    // 60 = -30 and the cursor shows at 30.
    if (cx + o + m_cursorWidth > inner.width)
        o = inner.width - cx - m_cursorWidth - 3 * wh;
    if (cx + o <= 0)
        o = 3 * wh - cx;
    // The text is never pushed right of its start: for a cursor at 0 the step above gives 30, and
    // this brings it back to 0.
    o = std::min(o, 0L);
    m_text.offset[0] = static_cast<int32_t>(o);
    m_text.dirty = true;
    const Vector_2i top{origin.x + static_cast<int>(cx) + m_marginWidth + static_cast<int>(o),
                        origin.y + static_cast<int>(cy) + m_marginHeight + m_text.offset[1]};
    // The label is drawn after the new offset is stored, so text and cursor use the same scroll,
    // and before the cursor, so the line lies on top.
    NewTextLabel::Draw2(origin, clip);
    if (CursorShown())
        DrawLine(m_cursorColor, top, Vector_2i{top.x, top.y + static_cast<int>(wh)}, m_cursorWidth, clip, true);
}

}  // namespace UI
