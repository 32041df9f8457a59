// The button: its loading, press and toggle state machine, flashing, animation weights and its flat
// and layered looks.
#include "Source/UserInterface/Button.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxNamedData.h"
#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/SharedGraphicFactory.h"
#include "Source/UserInterface/StyleSheet.h"
#include "Source/UserInterface/UIRead.h"
#include "Source/UserInterface/UISoundManager.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

// One workspace serves all buttons. The named data entries point into its arrays, so the values
// must be written just before each layer is drawn and last only until the next one.
ButtonWS gBTNWS = {};
bool gDidInitBTNWS = false;

namespace {

std::vector<namedData*> gStateData;
std::vector<namedData*> gTintData;

// The entry refers to the caller's array instead of copying it, so that array must live as long as
// the entry. The size is in bytes: 3 floats give 12.
namedData* MakeEntry(const char* name, float* values, int count)
{
    auto* entry = new namedData;
    entry->identifier = GFX_identGenStr(name, false);
    entry->type = DT_Float;
    entry->size = count * 4;
    entry->data = values;
    entry->index = 1;
    return entry;
}

void Clamp01(float& v) { v = std::min(1.0f, std::max(0.0f, v)); }

void SetTint(float* out, const Color_4b& c)
{
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

void PlaySound(const std::string& name)
{
    if (name.empty())
        return;
    if (UISoundManager* sounds = UISoundManager::Instance())
        sounds->PlaySoundA(name.c_str());
}

// The callers check first that the key is a table; the push and pop must stay paired so that later
// reads see the button's own table again.
std::shared_ptr<Graphic> ReadGraphic(LuaConfig& config, const char* key)
{
    config.PushTable(key);
    std::shared_ptr<Graphic> made = SharedGraphicFactory::Create(config);
    config.PopTable();
    return made;
}

// An array of at most `max` numbers; a longer one (or none) leaves `out` as it was. Whether the key
// was there as a table (the layered look is asked for either way).
bool ReadCappedArray(LuaConfig& config, const char* key, float* out, size_t max)
{
    if (!IsTable(config, key))
        return false;
    std::vector<float> values;
    // A shorter array replaces only the leading values: one number for a pair leaves the second as
    // it was.
    if (config.GetFloatArray(key, values) && values.size() <= max)
        std::copy(values.begin(), values.end(), out);
    return true;
}

// Goes through the float version with a buffer of 8, so the maximum must not exceed 8. The buffer
// starts with the current values, so entries the config leaves out, or a list that is too long,
// write the old numbers back. Fractions are cut off: 2.7 becomes 2.
bool ReadCappedArray(LuaConfig& config, const char* key, int* out, size_t max)
{
    float values[8] = {};
    for (size_t i = 0; i < max; ++i)
        values[i] = static_cast<float>(out[i]);
    if (!ReadCappedArray(config, key, values, max))
        return false;
    for (size_t i = 0; i < max; ++i)
        out[i] = static_cast<int>(values[i]);
    return true;
}

// The optional second colour receives the same value, which lets a general key supply a default
// that a more specific key, read later, can replace.
void ReadColour(LuaConfig& config, const char* key, Color_4b& first, Color_4b* second = nullptr)
{
    Color_4b c;
    if (!config.DoesExist(key) || !LoadColor(config, key, c))
        return;
    first = c;
    if (second != nullptr)
        *second = c;
}

}  // namespace

// Builds both lists once. The four state entries are shared between them, so a state value written
// to the workspace reaches a button whichever list it draws with; the second list adds four tints
// and holds eight.
void InitBTNWS()
{
    if (gDidInitBTNWS)
        return;
    gDidInitBTNWS = true;
    ButtonWS& ws = gBTNWS;
    namedData* states[4] = {MakeEntry("state0", ws.state_layer0, 3), MakeEntry("state1", ws.state_layer1, 3),
                            MakeEntry("state2", ws.state_layer2, 3), MakeEntry("decal", ws.state_decal, 3)};
    for (namedData* s : states)
        gStateData.push_back(s);
    // Sorting reorders only the list. The local array keeps its order, and the tint list is built
    // from that and sorted again after its additions.
    GFX_namedDataSetSort(&gStateData);
    gTintData = std::vector<namedData*>(states, states + 4);
    gTintData.push_back(MakeEntry("tint_0", ws.state_tint0, 4));
    gTintData.push_back(MakeEntry("tint_1", ws.state_tint1, 4));
    gTintData.push_back(MakeEntry("tint_2", ws.state_tint2, 4));
    gTintData.push_back(MakeEntry("tint_d", ws.state_tintd, 4));
    GFX_namedDataSetSort(&gTintData);
}

const std::vector<namedData*>& ButtonStateData()
{
    InitBTNWS();
    return gStateData;
}

const std::vector<namedData*>& ButtonTintData()
{
    InitBTNWS();
    return gTintData;
}

// ---- construction and copies ----

NewButton::NewButton(InterfaceElement* parent, const char* name, bool) : InterfaceElement(parent, name)
{
    // Gives the state colours a value even when there is no style sheet or default style to copy
    // from.
    SetStateColoursFromOwn();
    // The default style's settings, under this button's own name.
    if (StyleSheet* sheet = StyleSheet::Existing())
        if (TextButton* style = sheet->DefaultButtonStyle())
            if (style != this) {
                CopyButton(*style);
                SetName(name);
            }
    m_navSelectable = true;
}

// Layers the settings: own colours first, then the default style, then the config over both. Load
// is called during construction, so an override in a derived class isn't reached from here.
NewButton::NewButton(LuaConfig& config) : InterfaceElement(nullptr, nullptr)
{
    SetStateColoursFromOwn();
    if (StyleSheet* sheet = StyleSheet::Existing())
        if (TextButton* style = sheet->DefaultButtonStyle())
            CopyButton(*style);
    m_navSelectable = true;
    Load(config, false, false);
}

NewButton::NewButton(const NewButton& other) : InterfaceElement(nullptr, nullptr)
{
    SetStateColoursFromOwn();
    m_navSelectable = true;
    CopyButton(other);
}

NewButton& NewButton::operator=(const NewButton& other)
{
    if (&other != this)
        CopyButton(other);
    return *this;
}

// The graphics are shared pointers, so a copy draws with the same Graphic objects as its source,
// and restarting an animation through one button shows on the other. Animation weights and rates
// are not among the members assigned here.
void NewButton::CopyButton(const NewButton& o)
{
    if (&o == this)
        return;
    InterfaceElement::operator=(o);
    m_pressState = o.m_pressState;
    m_toggle = o.m_toggle;
    m_pressed = o.m_pressed;
    m_overGraphic = o.m_overGraphic;
    m_clickedGraphic = o.m_clickedGraphic;
    m_pressedGraphic = o.m_pressedGraphic;
    m_disabledPressedGraphic = o.m_disabledPressedGraphic;
    m_savedDisabledGraphic = o.m_savedDisabledGraphic;
    m_flashGraphic = o.m_flashGraphic;
    m_overColor = o.m_overColor;
    m_clickedColor = o.m_clickedColor;
    m_pressedColor = o.m_pressedColor;
    m_flashColor = o.m_flashColor;
    m_overBorder = o.m_overBorder;
    m_clickedBorder = o.m_clickedBorder;
    m_pressedBorder = o.m_pressedBorder;
    m_flashBorder = o.m_flashBorder;
    m_pressOverColor = o.m_pressOverColor;
    m_pressClickColor = o.m_pressClickColor;
    m_pressOverBorder = o.m_pressOverBorder;
    m_pressClickBorder = o.m_pressClickBorder;
    m_flashSpeed = o.m_flashSpeed;
    m_flashCount = o.m_flashCount;
    m_flashTimer = o.m_flashTimer;
    m_flashOn = o.m_flashOn;
    m_soundOnPressed = o.m_soundOnPressed;
    m_soundOnUnpressed = o.m_soundOnUnpressed;
    m_iconGraphic = o.m_iconGraphic;
    m_renderMode = o.m_renderMode;
    std::copy(o.m_iconCells, o.m_iconCells + CELL_Count, m_iconCells);
    std::copy(o.m_baseCells, o.m_baseCells + CELL_Count, m_baseCells);
    std::copy(o.m_iconCellOffset, o.m_iconCellOffset + 2, m_iconCellOffset);
    std::copy(o.m_baseCellOffset, o.m_baseCellOffset + 2, m_baseCellOffset);
}

// Spreads the element's own fill and border over the six fill and six border state colours, so a
// state without a colour of its own looks like the resting one. It overwrites whatever they held,
// so it must run before specific colours are read.
void NewButton::SetStateColoursFromOwn()
{
    m_overColor = m_clickedColor = m_pressedColor = m_flashColor = m_pressOverColor = m_pressClickColor = m_backgroundColor;
    m_overBorder = m_clickedBorder = m_pressedBorder = m_flashBorder = m_pressOverBorder = m_pressClickBorder = m_borderColor;
}

// ---- loading ----

void NewButton::Load(LuaConfig& config, bool skipStyle, bool)
{
    // The callback re-enters this method for the template, ahead of the reads below, so that the
    // button's own keys are applied last.
    if (!m_templateRead)
        ReadTemplate(config, [&] { Load(config, skipStyle, false); });
    std::string styleName;
    // A text button that took the older key "style" as its button style has applied it already.
    if (ReadString(config, "buttonStyle", styleName, 255) || (m_styleKeyTaken && ReadString(config, "style", styleName, 255))) {
        // With a style named, the state colours are not derived again after the base load: they
        // stay as the style gave them even if the button sets its own background. This holds also
        // when the style isn't found or is skipped.
        TextButton* style = StyleSheet::Existing() != nullptr ? StyleSheet::Existing()->FindButtonStyle(config, styleName.c_str()) : nullptr;
        if (style != nullptr && !skipStyle && style != this)
            CopyButton(*style);
        InterfaceElement::Load(config);
    } else {
        InterfaceElement::Load(config);
        // Must follow the base load, because it takes the fill and border colours as that load
        // leaves them.
        SetStateColoursFromOwn();
    }
    ReadBool(config, "toggleButton", m_toggle);
    ReadBool(config, "pressed", m_pressed);
    if (IsTable(config, "DefaultGraphic"))
        m_backgroundGraphic = ReadGraphic(config, "DefaultGraphic");
    if (IsTable(config, "OverGraphic"))
        m_overGraphic = ReadGraphic(config, "OverGraphic");
    // Serves for both the held-down and the toggled-on look; "ClickedGraphic" has to be read
    // afterwards to replace the held-down one alone.
    if (IsTable(config, "PressedGraphic"))
        m_clickedGraphic = m_pressedGraphic = ReadGraphic(config, "PressedGraphic");
    if (IsTable(config, "ClickedGraphic"))
        m_clickedGraphic = ReadGraphic(config, "ClickedGraphic");
    if (IsTable(config, "DisabledPressedGraphic")) {
        // The flat drawing swaps the disabled graphic according to the toggle state, so the
        // ordinary one is put aside here for when the button is off.
        m_savedDisabledGraphic = m_disabledGraphic;
        m_disabledPressedGraphic = ReadGraphic(config, "DisabledPressedGraphic");
    }
    if (IsTable(config, "FlashGraphic"))
        m_flashGraphic = ReadGraphic(config, "FlashGraphic");
    // The order of these reads matters, as each general key also fills the next more specific
    // colour. With only "overColor" given, the toggled-on hover colour follows it; with
    // "pressedColor" alone, the clicked colour follows but the toggled-on clicked colour does not.
    // Reading a specific key before its general one would lose it. The border colours work the
    // same way.
    ReadColour(config, "overColor", m_overColor, &m_pressOverColor);
    ReadColour(config, "pressoverColor", m_pressOverColor);
    ReadColour(config, "pressedColor", m_pressedColor, &m_clickedColor);
    ReadColour(config, "clickedColor", m_clickedColor, &m_pressClickColor);
    ReadColour(config, "pressclickColor", m_pressClickColor);
    ReadColour(config, "flashColor", m_flashColor);
    ReadColour(config, "overBorderColor", m_overBorder, &m_pressOverBorder);
    ReadColour(config, "pressoverBorderColor", m_pressOverBorder);
    ReadColour(config, "pressedBorderColor", m_pressedBorder, &m_clickedBorder);
    ReadColour(config, "clickedBorderColor", m_clickedBorder, &m_pressClickBorder);
    ReadColour(config, "pressclickBorderColor", m_pressClickBorder);
    ReadColour(config, "flashBorderColor", m_flashBorder);
    ReadInt(config, "flashSpeed", m_flashSpeed);
    ReadString(config, "soundOnButtonPressed", m_soundOnPressed, 255);
    ReadString(config, "soundOnButtonUnpressed", m_soundOnUnpressed, 255);
    bool tint = false;
    // A false value doesn't turn tinting off again: a mode copied from a style stays.
    if (ReadBool(config, "TintGraphics", tint) && tint)
        m_renderMode = 2;
    // Raises only the flat mode, so a button already set to tinted drawing keeps mode 2.
    auto layered = [this] {
        if (m_renderMode == 0)
            m_renderMode = 1;
    };
    if (IsTable(config, "IconBase")) {
        m_iconGraphic = ReadGraphic(config, "IconBase");
        layered();
    }
    // The presence of the table is enough to choose the layered look, even when its array is too
    // long and the old offsets are kept.
    if (ReadCappedArray(config, "stateIconOfs", m_iconCellOffset, 2))
        layered();
    if (ReadCappedArray(config, "stateIconCells", m_iconCells, CELL_Count))
        layered();
    if (ReadCappedArray(config, "stateBaseOfs", m_baseCellOffset, 2))
        layered();
    if (ReadCappedArray(config, "stateBaseCells", m_baseCells, CELL_Count))
        layered();
    m_navSelectable = true;
}

// ---- state ----

void NewButton::AnimState_DoClear()
{
    std::fill(m_animWeights, m_animWeights + 4, 0.0f);
    std::fill(m_animRates, m_animRates + 4, 0.0f);
}

void NewButton::StartFlash(int count)
{
    // From rest the timer is cleared, so the next update switches the flash on at once. During a
    // flash only the count changes and the current phase runs its course.
    if (m_flashCount == 0)
        m_flashTimer = 0;
    m_flashCount = count;
}

void NewButton::StopFlash()
{
    m_flashOn = false;
    m_flashCount = 0;
}

void NewButton::OnUINavAccept() { Click(Vector_2i{0, 0}, MouseButton{0, 0}); }

void NewButton::Select()
{
    // The state is tested before the base call below, so selecting an already selected button
    // doesn't restart the animations. A rate of 10 per second takes a weight from 0 to 1 in a
    // tenth of a second.
    if (IsSelectable() && !m_selected) {
        if (m_overGraphic != nullptr)
            m_overGraphic->ResetAnim();
        if (m_backgroundGraphic != nullptr)
            m_backgroundGraphic->ResetAnim();
        m_animRates[W_BaseOver] = 10.0f;
        m_animRates[W_IconOver] = 10.0f;
    }
    InterfaceElement::Select();
}

void NewButton::Deselect()
{
    if (m_selected) {
        if (m_backgroundGraphic != nullptr)
            m_backgroundGraphic->ResetAnim();
        // Negative rates fade the weights out: from 1 to 0 in about 0.22 seconds for the base and
        // 0.21 for the icon.
        m_animRates[W_BaseOver] = -4.5f;
        m_animRates[W_IconOver] = -4.75f;
    }
    InterfaceElement::Deselect();
}

void NewButton::OnMousePressed(const Vector_2i&, const MouseButton& button)
{
    // Only bit 0 of the button mask starts a press; other buttons leave the state alone.
    if (button.buttons & 1)
        m_pressState = 1;
}

void NewButton::OnMouseReleased(const Vector_2i&, const MouseButton&) { m_pressState = 0; }

// The toggle flips before the signal fires, so a listener reads the new state. The old state picks
// the sound: a button that was on plays the unpressed one. A button that isn't a toggle only
// signals.
void NewButton::ToggleAndSignal()
{
    if (m_toggle) {
        const bool wasOn = m_pressed;
        m_pressed = !m_pressed;
        PlaySound(wasOn ? m_soundOnUnpressed : m_soundOnPressed);
    }
    m_clickSignal.Fire(static_cast<InterfaceElement*>(this));
}

void NewButton::OnMouseClicked(const Vector_2i&, const MouseButton&) { ToggleAndSignal(); }

void NewButton::OnMouseEnter(const Vector_2i&, const MouseButton&)
{
    m_mouseOver = true;
    if (m_overGraphic != nullptr)
        m_overGraphic->ResetAnim();
    // The icon leads the base slightly, reaching full weight in 0.2 seconds against 0.25.
    m_animRates[W_BaseOver] = 4.0f;
    m_animRates[W_IconOver] = 5.0f;
}

void NewButton::OnMouseExit(const Vector_2i&, const MouseButton&)
{
    m_mouseOver = false;
    // Leaving drops the press, except on a button that is toggled on or selected.
    if (!(m_toggle && m_pressed) && !m_selected)
        m_pressState = 0;
    if (m_backgroundGraphic != nullptr)
        m_backgroundGraphic->ResetAnim();
    // A selected button keeps its highlight after the mouse has gone; otherwise the base fades
    // over 2 seconds and the icon over about 1.3.
    if (!m_selected) {
        m_animRates[W_BaseOver] = -0.5f;
        m_animRates[W_IconOver] = -0.75f;
    }
}

// Runs the flash timer in all modes and the weights in the layered ones. The count drops when an
// on phase ends: a count of 2 goes on, off with 1 left, on, off with 0 left, and then rests. A
// negative count moves away from zero, so the flashing goes on until StopFlash.
void NewButton::OnUpdate(unsigned int ms)
{
    if (m_flashTimer > ms)
        m_flashTimer -= ms;
    else {
        if (m_flashCount != 0) {
            if (m_flashOn)
                --m_flashCount;
            m_flashOn = !m_flashOn;
        }
        // A negative speed counts as 0, which flips the flash on every update. Time beyond the end
        // of a phase isn't carried into the next.
        m_flashTimer = static_cast<unsigned int>(std::max(0, m_flashSpeed));
    }
    // The flat look doesn't use the weights, so the rest is skipped.
    if (m_renderMode <= 0)
        return;
    // Comparing with the last state seen makes the rates and the jump below apply once per change,
    // not on every update.
    if (m_pressState != m_lastPressState) {
        m_lastPressState = m_pressState;
        if (m_pressState == 0) {
            m_animRates[W_BaseClick] = -0.5f;
            m_animRates[W_IconClick] = -1.5f;
        } else if (m_pressState == 1) {
            m_animRates[W_BaseClick] = 6.0f;
            m_animRates[W_IconClick] = 8.0f;
            // The jump makes even a very short click visible. From a weight of 0 the base then
            // needs 0.125 seconds to reach 1, and the icon 0.0625.
            m_animWeights[W_BaseClick] += 0.25f;
            m_animWeights[W_IconClick] += 0.5f;
        }
    }
    for (int i = 0; i < 4; ++i) {
        // Rates are per second and the step is in milliseconds: a rate of 4 over 16 ms adds 0.064.
        // The rate is not reset at either end, so the clamp is what stops the weight there.
        m_animWeights[i] += m_animRates[i] * static_cast<float>(ms) / 1000.0f;
        Clamp01(m_animWeights[i]);
    }
}

// ---- drawing ----

void NewButton::RenderBase(const Vector_2i& offset, const Rect_i& clip, int flags)
{
    if (m_renderMode == 0)
        RenderBaseOLD(offset, clip, flags);
    else
        RenderBaseHD(offset, clip, flags);
}

void NewButton::RenderBaseOLD(const Vector_2i& offset, const Rect_i& clip, int flags)
{
    // Bit 0 of the flags means enabled. A disabled button skips the state looks below and differs
    // only by its toggle state, and only if a graphic was given for that.
    if (!(flags & 1)) {
        if (m_disabledPressedGraphic != nullptr)
            m_disabledGraphic = m_pressed ? m_disabledPressedGraphic : m_savedDisabledGraphic;
        RenderBaseIE(offset, clip, flags);
        return;
    }
    // The base drawing works from the element's own members, so the look of the state is put into
    // them for one call and taken out again. Any way out between here and the restoring lines
    // would leave the button stuck in that look.
    const Color_4b savedFill = m_backgroundColor, savedBorder = m_borderColor;
    const std::shared_ptr<Graphic> savedGraphic = m_backgroundGraphic, savedGraphic2 = m_backgroundGraphic2;
    const std::shared_ptr<Graphic>* graphic = nullptr;
    const bool navSelected = NewUIScreenManager::ms_UINavSelectedElement == this;
    // The first matching state wins: flashing, then held down under the mouse, then toggled on,
    // then hovered or selected by navigation. With none of them the resting look is drawn.
    if (m_flashOn) {
        m_backgroundColor = m_flashColor;
        m_borderColor = m_flashBorder;
        graphic = m_flashGraphic != nullptr ? &m_flashGraphic : (m_overGraphic != nullptr ? &m_overGraphic : nullptr);
    } else if (m_pressState == 1 && m_mouseOver) {
        m_backgroundColor = m_pressed ? m_pressClickColor : m_clickedColor;
        m_borderColor = m_pressed ? m_pressClickBorder : m_clickedBorder;
        graphic = m_clickedGraphic != nullptr ? &m_clickedGraphic : nullptr;
    } else if (m_pressed) {
        const bool over = m_mouseOver && m_pressState != 1;
        m_backgroundColor = over ? m_pressOverColor : m_pressedColor;
        m_borderColor = over ? m_pressOverBorder : m_pressedBorder;
        // Without a graphic for the state the default one stays and only the colours change; the
        // flash alone falls back to the hover graphic.
        graphic = m_pressedGraphic != nullptr ? &m_pressedGraphic : nullptr;
    } else if (((m_mouseOver && m_pressState != 1) || navSelected) && m_flashCount == 0) {
        m_backgroundColor = m_overColor;
        m_borderColor = m_overBorder;
        graphic = m_overGraphic != nullptr ? &m_overGraphic : nullptr;
    }
    if (graphic != nullptr) {
        const std::shared_ptr<Graphic> chosen = *graphic;
        m_backgroundGraphic = chosen;
        // The second background graphic is replaced only where the element has one, so a button
        // without it doesn't gain one.
        if (m_backgroundGraphic2 != nullptr)
            m_backgroundGraphic2 = chosen;
    }
    RenderBaseIE(offset, clip, flags);
    m_backgroundColor = savedFill;
    m_borderColor = savedBorder;
    m_backgroundGraphic = savedGraphic;
    m_backgroundGraphic2 = savedGraphic2;
}

// Fills the shared workspace for one graphic and draws it at once, since the next layer writes
// over the same arrays. Three cells are blended by weight for rest, hover and click, with a decal
// on top of them for the flash.
void NewButton::DrawLayer(Graphic& graphic, const int* cells, const float* offset, bool icon, const Rect_i& rect,
                          const Rect_i& clip, bool enabled)
{
    ButtonWS& ws = gBTNWS;
    int c[3];
    // With the same cell in all three layers, weights left over from before the button was
    // disabled don't change which cell is shown.
    if (!enabled)
        c[0] = c[1] = c[2] = cells[CELL_Disabled];
    else {
        // Relies on the hover and click cells directly following the rest cell in the enumeration,
        // for the off and the on set alike; reordering those values would pick wrong cells.
        const int first = m_pressed ? CELL_RestOn : CELL_Rest;
        c[0] = cells[first];
        c[1] = cells[first + 1];
        c[2] = cells[first + 2];
    }
    float* entries[4] = {ws.state_layer0, ws.state_layer1, ws.state_layer2, ws.state_decal};
    const int chosen[4] = {c[0], c[1], c[2], cells[CELL_Decal]};
    // The rest layer has full weight at all times, the next two follow the animation, and the
    // decal is either fully there or absent.
    const float weights[4] = {1.0f, icon ? m_animWeights[W_IconOver] : m_animWeights[W_BaseOver],
                              icon ? m_animWeights[W_IconClick] : m_animWeights[W_BaseClick], m_flashOn ? 1.0f : 0.0f};
    for (int i = 0; i < 4; ++i) {
        // The cell number is a multiplier for the step between cells, with the vertical one
        // negated: steps of 0.25 and 0.5 with cell 2 give 0.5 and -1.0, and cell 0 gives no shift.
        entries[i][0] = offset[0] * static_cast<float>(chosen[i]);
        entries[i][1] = -(offset[1] * static_cast<float>(chosen[i]));
        entries[i][2] = weights[i];
    }
    if (m_renderMode == 2) {
        // The base layer is tinted by the border colours, the icon by the fill colours.
        Color_4b t[3];
        if (!enabled)
            t[0] = t[1] = t[2] = icon ? m_disabledColor : m_disabledBorderColor;
        else if (m_pressed) {
            t[0] = icon ? m_pressedColor : m_pressedBorder;
            t[1] = icon ? m_pressOverColor : m_pressOverBorder;
            t[2] = icon ? m_pressClickColor : m_pressClickBorder;
        } else {
            t[0] = icon ? m_backgroundColor : m_borderColor;
            t[1] = icon ? m_overColor : m_overBorder;
            t[2] = icon ? m_clickedColor : m_clickedBorder;
        }
        // These arrays are reached only through the tint list, so they are filled in mode 2 alone.
        SetTint(ws.state_tint0, t[0]);
        SetTint(ws.state_tint1, t[1]);
        SetTint(ws.state_tint2, t[2]);
        SetTint(ws.state_tintd, icon ? m_flashColor : m_flashBorder);
    }
    // The values changed in place: mark them so the graphic's copies take them.
    const std::vector<namedData*>& set = m_renderMode == 2 ? ButtonTintData() : ButtonStateData();
    for (namedData* entry : set)
        entry->revision = HELP_BumpRevision(entry->revision);
    // The graphic is given the address of the list, which is why the list is a lasting global and
    // not built for each call.
    graphic.SetCustomProps(&set);
    graphic.SetScale(m_layout.computedScale);
    graphic.Draw(rect, clip, 0, 0);
}

void NewButton::RenderBaseHD(const Vector_2i& offset, const Rect_i& clip, int flags)
{
    m_mustUpdate = true;
    // The draw script runs before the frame is read, so a change it makes to the frame rectangle
    // already counts in this draw.
    RunLuaString(GetHandlerText(HT_OnDraw));
    const Rect_i& f = m_layout.frameRect;
    const Rect_i rect{f.x + offset.x, f.y + offset.y, f.width, f.height};
    for (float& w : m_animWeights)
        Clamp01(w);
    const bool enabled = (flags & 1) != 0;
    // The base goes first so that the icon lies over it. Either graphic may be absent, and each
    // has its own cells and steps while both share the button's toggle and enabled state.
    if (m_backgroundGraphic != nullptr)
        DrawLayer(*m_backgroundGraphic, m_baseCells, m_baseCellOffset, false, rect, clip, enabled);
    if (m_iconGraphic != nullptr)
        DrawLayer(*m_iconGraphic, m_iconCells, m_iconCellOffset, true, rect, clip, enabled);
}

}  // namespace UI
