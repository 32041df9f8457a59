// The button and its text and radio kinds. A button keeps a press state (held down by the pointer or
// the navigation control), an optional toggle state, per-state graphics and colours, a flashing
// phase, toggle sounds and, when it names sprite-sheet cells, a layered ("HD") look whose three
// layers and decal a shader cross-fades by the weights the button animates. Copies take the
// settings and cloned children, never the signals or the animation. Game thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/RadioItem.h"

struct namedData;

namespace UI {

class Graphic;

// The layered look's shader values: `stateData` holds "state0", "state1", "state2", "decal" (three
// floats each: cell shift x, cell shift y, weight); `tintData` those and "tint_0", "tint_1",
// "tint_2", "tint_d" (four floats each: a colour's bytes, 0 to 255). Both sorted by identifier.
// Made once by InitBTNWS at program start (and on first use by anything drawing a layered look).
struct ButtonWS {
    float state_layer0[3], state_layer1[3], state_layer2[3], state_decal[3];
    float state_tint0[4], state_tint1[4], state_tint2[4], state_tintd[4];
};
extern ButtonWS gBTNWS;
extern bool gDidInitBTNWS;
void InitBTNWS();
const std::vector<namedData*>& ButtonStateData();
const std::vector<namedData*>& ButtonTintData();

class NewButton : public InterfaceElement {
public:
    // Weight and rate indices.
    enum { W_BaseOver = 0, W_IconOver = 1, W_BaseClick = 2, W_IconClick = 3 };
    // Cell indices: 0 disabled; 1-3 rest, over, click; 4-6 the same toggled on; 7 the flash decal.
    enum { CELL_Disabled = 0, CELL_Rest = 1, CELL_RestOn = 4, CELL_Decal = 7, CELL_Count = 8 };

    NewButton(InterfaceElement* parent, const char* name, bool);
    explicit NewButton(LuaConfig& config);
    NewButton(const NewButton& other);
    NewButton& operator=(const NewButton& other);
    ~NewButton() override = default;

    InterfaceElement* clone() const override { return new NewButton(*this); }
    void AnimState_DoClear() override;
    const char* GetType() const override { return "NewButton"; }
    void OnUINavAccept() override;
    void OnUINavCancel() override {}
    void OnUINavSelect() override { Select(); }
    void OnUINavDeselect() override { Deselect(); }
    void OnUINavSelectionPressed() override { m_pressState = 1; }
    void Select() override;
    void Deselect() override;
    void OnMousePressed(const Vector_2i& point, const MouseButton& button) override;
    void OnMouseReleased(const Vector_2i& point, const MouseButton& button) override;
    void OnMouseClicked(const Vector_2i& point, const MouseButton& button) override;
    void OnMouseEnter(const Vector_2i& point, const MouseButton& button) override;
    void OnMouseExit(const Vector_2i& point, const MouseButton& button) override;
    void OnUpdate(unsigned int ms) override;
    // A button keeps its key presses and releases (repeats still go to the parent).
    void OnKeyPressed(unsigned char, const KeyModifier&) override {}
    void OnKeyReleased(unsigned char, const KeyModifier&) override {}
    void RenderBase(const Vector_2i& offset, const Rect_i& clip, int flags) override;
    virtual void RenderBaseHD(const Vector_2i& offset, const Rect_i& clip, int flags);
    virtual void RenderBaseOLD(const Vector_2i& offset, const Rect_i& clip, int flags);

    void Load(LuaConfig& config, bool skipStyle, bool);
    void SetPressed(bool pressed) { m_pressed = pressed; }
    bool IsPressed() const { return m_pressed; }
    int GetPressState() const { return m_pressState; }
    // Starts flashing `count` times (-1: until stopped); a count of 0 starts nothing.
    void StartFlash(int count);
    void StopFlash();

    UISignal m_clickSignal;
    bool m_toggle = false;

    // ---- the state the looks read (public for owners and the device-free proofs) ----
    float m_animWeights[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_animRates[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    int m_lastPressState = 0;
    std::shared_ptr<Graphic> m_overGraphic, m_clickedGraphic, m_pressedGraphic, m_flashGraphic;
    std::shared_ptr<Graphic> m_disabledPressedGraphic, m_savedDisabledGraphic;
    int m_renderMode = 0;  // 0 flat, 1 layered, 2 layered with tints
    std::shared_ptr<Graphic> m_iconGraphic;
    int m_iconCells[CELL_Count] = {};
    float m_iconCellOffset[2] = {0.0f, 0.0f};
    int m_baseCells[CELL_Count] = {};
    float m_baseCellOffset[2] = {0.0f, 0.0f};
    Color_4b m_overColor, m_clickedColor, m_pressedColor, m_flashColor;
    Color_4b m_overBorder, m_clickedBorder, m_pressedBorder, m_flashBorder;
    Color_4b m_pressOverColor, m_pressClickColor, m_pressOverBorder, m_pressClickBorder;
    int m_flashSpeed = 500;
    int m_flashCount = 0;
    unsigned int m_flashTimer = 0;
    bool m_flashOn = false;
    std::string m_soundOnPressed, m_soundOnUnpressed;

protected:
    // The button's part of a copy (the base element with cloned children first).
    void CopyButton(const NewButton& other);
    // The click's toggle and sounds, then the click signal.
    void ToggleAndSignal();
    void SetStateColoursFromOwn();
    // The layered look of one layer (its graphic, cells, offset and tints).
    void DrawLayer(Graphic& graphic, const int* cells, const float* offset, bool icon, const Rect_i& rect,
                   const Rect_i& clip, bool enabled);

    bool m_pressed = false;
    int m_pressState = 0;
    // Set while a derived loader that read the template itself runs the button's keys.
    bool m_templateRead = false;
};

class TextButton : public NewButton {
public:
    TextButton(InterfaceElement* parent, const char* name, bool);
    explicit TextButton(LuaConfig& config);
    TextButton(const TextButton& other);
    TextButton& operator=(const TextButton& other)
    {
        if (&other != this)
            CopyTextButton(other);
        return *this;
    }
    InterfaceElement* clone() const override { return new TextButton(*this); }
    void FlushLayoutAndText() override
    {
        m_text.dirty = true;
        AddLayoutStatus(3);
    }
    const char* GetType() const override { return "TextButton"; }
    bool Layout_AdjustHoldSize(int w, int h) override;
    void RenderFore(const Vector_2i& offset, const Rect_i& clip, int flags) override;

    void Load(LuaConfig& config);
    void SetText(const wchar_t* text, bool fancy);
    void SetTextc(const char* text, bool fancy);
    NewText& Text() { return m_text; }

    // Text colours of the states; an alpha of 0 is not set.
    Color_4b m_normalTextColor, m_overTextColor, m_clickedTextColor, m_pressedTextColor, m_flashTextColor,
        m_disabledTextColor;

protected:
    // The button's settings (children cloned), the text and the text colours of another.
    void CopyTextButton(const TextButton& other);
    // Whether a button style of that name exists; if so this becomes its copy.
    bool CopyButtonStyle(LuaConfig& config, const std::string& name);
    void SetAllTextColors(const Color_4b& colour);

    NewText m_text;
};

class RadioButton : public TextButton, public RadioItem {
public:
    RadioButton(InterfaceElement* parent, const char* name);
    explicit RadioButton(LuaConfig& config);
    RadioButton(const RadioButton& other);
    ~RadioButton() override = default;
    InterfaceElement* clone() const override { return new RadioButton(*this); }
    void OnMouseClicked(const Vector_2i& point, const MouseButton& button) override;
    const char* GetType() const override { return "RadioButton"; }
    void SetSelected(bool selected) override;
    RadioItem& Item() { return *this; }

    UISignal m_selectionSignal;
};

}  // namespace UI
