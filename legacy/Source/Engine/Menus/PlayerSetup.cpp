/*
 * Lets a player's team and stripe colours, emblem, chat name and colour swatches be edited, for
 * the human player or a computer player. Values are loaded from the current profile into members,
 * changed there by the mouse and click callbacks, and written back on accept; cancel reloads them.
 * Nearly all colour changes run through ApplyHSV, which moves the cursors, tints the previews and,
 * when asked, stores the colour. m_stripeEdit picks which of the two colours the picker edits, and
 * m_cpuIndex picks whose profile entries are used, with a negative index meaning the human player.
 */
#include "Source/Engine/Menus/PlayerSetup.h"

#include <algorithm>

#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/StringTable.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"

namespace UI {

namespace {

// Packed colours hold red in the lowest byte and alpha in the highest: 0xFF102030 gives r 0x30, g
// 0x20, b 0x10 and a 0xFF. PickerFromColour is the exact inverse, and the two must keep the same
// order.
Color_4b PickerToColour(uint32_t colour)
{
    return Color_4b{static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8), static_cast<uint8_t>(colour >> 16),
                    static_cast<uint8_t>(colour >> 24)};
}

uint32_t PickerFromColour(const Color_4b& colour)
{
    return colour.r | static_cast<uint32_t>(colour.g) << 8 | static_cast<uint32_t>(colour.b) << 16 |
           static_cast<uint32_t>(colour.a) << 24;
}

// Packs three channels with full alpha. Each channel is masked, not clamped, so 300 would become
// 44; callers pass values from 0 to 255.
uint32_t PickerOpaque(int r, int g, int b)
{
    return static_cast<uint32_t>(r & 255) | static_cast<uint32_t>(g & 255) << 8 | static_cast<uint32_t>(b & 255) << 16 |
           0xFF000000u;
}

// Sets the tint both on the element and on its graphic, if it has one. The element's own field is
// set even when no graphic is there. A null element is ignored, so callers can pass layout
// elements unchecked.
void PickerTint(InterfaceElement* element, uint32_t colour)
{
    if (element == nullptr)
        return;
    element->m_backgroundGraphicColor = PickerToColour(colour);
    if (element->m_backgroundGraphic != nullptr)
        element->m_backgroundGraphic->SetColor(PickerToColour(colour));
}

// Centres the element's child "cursor" on a point of the element.
void PickerPlaceCursor(InterfaceElement* element, int x, int y, uint32_t colour)
{
    InterfaceElement* cursor = element != nullptr ? element->FindNamedElement("cursor") : nullptr;
    // The element is not accepted as its own cursor, since it would then be moved and tinted
    // itself.
    if (cursor == nullptr || cursor == element)
        return;
    // Move places the top left corner, so half the cursor's size is taken off: a cursor 16 wide
    // centred on x 100 goes to 92.
    cursor->Move(x - cursor->m_size.width / 2, y - cursor->m_size.height / 2);
    cursor->m_backgroundColor = PickerToColour(colour);
    PickerTint(cursor, colour);
}

// Null when there is no profile manager or no current profile. The callers then leave the profile
// alone.
PlayerProfile* PickerCurrentProfile()
{
    PlayerProfileMan* profiles = PlayerProfileMan::Instance();
    return profiles != nullptr ? profiles->GetCurrentProfile() : nullptr;
}

// Does nothing for a null element or one that is not a button. A handler already in the list is
// not added again, so one click runs it once.
void PickerConnectClick(InterfaceElement* element, void (*handler)(InterfaceElement*))
{
    auto* button = dynamic_cast<NewButton*>(element);
    if (button != nullptr &&
        std::find(button->m_buttonClickedCallbacks.begin(), button->m_buttonClickedCallbacks.end(), handler) ==
            button->m_buttonClickedCallbacks.end())
        button->m_buttonClickedCallbacks.push_back(handler);
}

void PickerConnectMouse(std::vector<InterfaceElement::MouseCallback>& callbacks, InterfaceElement::MouseCallback handler)
{
    if (std::find(callbacks.begin(), callbacks.end(), handler) == callbacks.end())
        callbacks.push_back(handler);
}

// Finds the screen through the clicked element, so the static callbacks need no global pointer.
// Null for a null element or one that sits on another kind of screen, such as a message box.
PlayerSetup* PickerOwner(InterfaceElement* element)
{
    return element != nullptr ? dynamic_cast<PlayerSetup*>(element->GetScreen()) : nullptr;
}

// A step along a side of `length` pixels scaled to `range`; a side of one pixel has one value.
int PickerScale(int at, int length, int range)
{
    if (length <= 1)
        return 0;
    // The clamp keeps points outside the element on its edge. With length 256 and range 1535, at
    // 128 gives 128 * 1535 / 255 = 770, at 300 counts as 255 and gives 1535, and at -5 gives 0.
    return std::clamp(at, 0, length - 1) * range / (length - 1);
}

// The ten characters besides letters and digits a chat name may hold without a warning.
bool PickerPlainChatCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           std::string("[]\\`_^{|}-").find(c) != std::string::npos;
}

}  // namespace

PlayerSetup::PlayerSetup(const char* name) : NewUIScreen(name) {}

PlayerSetup::~PlayerSetup() = default;

// For callbacks whose element is not on this screen, where PickerOwner would give null.
PlayerSetup* PlayerSetup::Find()
{
    NewUIScreenManager* screens = NewUIScreenManager::i();
    return screens != nullptr ? dynamic_cast<PlayerSetup*>(screens->FindScreen(NAME, false)) : nullptr;
}

// Finds the elements, connects the handlers and fills the swatch panel with copies of one
// template. Elements missing from the layout stay null, and the methods that use them test for
// that.
void PlayerSetup::OnPostLoad()
{
    m_colorPicker = FindNamedElement("colorpicker");
    m_greyScale = FindNamedElement("greyscale");
    m_shipTeamColor = FindNamedElement("shipteamcolor");
    m_shipStripeColor = FindNamedElement("shipstripecolor");
    m_vShipTeamColor = FindNamedElement("vshipteamcolor");
    m_vShipStripeColor = FindNamedElement("vshipstripecolor");
    m_teamColorButton = dynamic_cast<RadioButton*>(FindNamedElement("teamcolor"));
    m_stripeColorButton = dynamic_cast<RadioButton*>(FindNamedElement("stripecolor"));
    m_emblemBack = FindNamedElement("emblemback");
    m_emblemStripes = FindNamedElement("emblemstripes");
    const char* const emblems[4] = {"emblem", "ald_emblem1", "ald_emblem2", "mth_emblem"};
    for (int i = 0; i < 4; ++i)
        m_emblems[i] = FindNamedElement(emblems[i]);
    m_swatches = FindNamedElement("colorSwatches");
    m_chatName = FindNamedElement("chatname");
    m_restoreDefaults = FindNamedElement("restoreDefaults");

    // The pressed handler is connected to the release as well. It tells the two apart by its
    // buttons argument, which is 0 once no button is held.
    for (auto [element, pressed, moved] :
         {std::tuple{m_colorPicker, &OnColorPickerPressed, &OnColorPicker},
          std::tuple{m_greyScale, &OnGreyScalePressed, &OnGreyScale}}) {
        if (element == nullptr)
            continue;
        PickerConnectMouse(element->m_mousePressedCallbacks, pressed);
        PickerConnectMouse(element->m_mouseReleasedCallbacks, pressed);
        PickerConnectMouse(element->m_mouseMovedCallbacks, moved);
    }
    PickerConnectClick(m_restoreDefaults, &OnRestoreDefaultsClicked);
    PickerConnectClick(m_teamColorButton, &OnClickBase);
    PickerConnectClick(m_stripeColorButton, &OnClickStripe);
    for (InterfaceElement* button : {static_cast<InterfaceElement*>(m_teamColorButton),
                                     static_cast<InterfaceElement*>(m_stripeColorButton)})
        if (button != nullptr)
            PickerConnectMouse(button->m_mouseDoubleClickedCallbacks, &OnDoubleClickSwap);
    if (m_teamColorButton != nullptr)
        m_teamColorButton->SetSelected(true);
    PickerConnectClick(FindNamedElement("acceptbutton"), &OnAccept);
    PickerConnectClick(FindNamedElement("cancelbutton"), &OnCancel);

    InterfaceElement* swatch = FindNamedElement("colorSwatch");
    if (swatch != nullptr && m_swatches != nullptr) {
        // Each copy and its direct children carry the swatch index in m_customData, where the
        // click handlers read it from the clicked button. The savecolor and pickcolor buttons must
        // therefore be direct children of the template, as deeper ones are not given the index.
        for (int i = 0; i < kSwatches; ++i) {
            InterfaceElement* copy = swatch->clone();
            copy->SetVisible(true);
            copy->m_customData = static_cast<uint64_t>(i);
            for (InterfaceElement* child : copy->GetChildren())
                child->m_customData = static_cast<uint64_t>(i);
            PickerConnectClick(copy->FindNamedElement("savecolor"), &OnClickSaveSwatch);
            PickerConnectClick(copy->FindNamedElement("pickcolor"), &OnClickSwatch);
            // The copy is handed to the panel with its index and handlers already set.
            m_swatches->AddChildR(copy);
        }
    }
}

void PlayerSetup::OnActivate(bool activate)
{
    // Puts the cursors and previews back on the stored colour being edited. Before the layout is
    // loaded there is no picker, and nothing is done.
    if (activate && m_colorPicker != nullptr)
        SetStripeEdit(m_stripeEdit);
}

// The index must be set before the profile is read, because LoadColorsFromProfile uses it to
// choose between the human and the computer player's entries. The defaults button is shown for the
// human player alone. Without a profile the index changes but the colours on screen stay.
void PlayerSetup::SetPlayerToSetup(bool human, int cpuIndex)
{
    m_cpuIndex = human ? -1 : cpuIndex;
    if (m_restoreDefaults != nullptr)
        m_restoreDefaults->SetVisible(human);
    if (PlayerProfile* profile = PickerCurrentProfile())
        LoadColorsFromProfile(profile);
}

void PlayerSetup::OnColorPickerPressed(InterfaceElement* picker, int x, int y, unsigned int buttons)
{
    PlayerSetup* self = PickerOwner(picker);
    if (self == nullptr)
        return;
    // The flag is set before the call below, so a press alone already picks a colour. On release
    // it is false, OnColorPicker returns at once, and the colour from the last move stays.
    self->m_pickerPressed = buttons != 0;
    // The mouse is tied to the picker while a button is down and set free with the last one, so a
    // drag can go past the edge; PickerScale clamps such points.
    NewUIScreenManager::ms_mouseInputLock = buttons != 0 ? picker : nullptr;
    OnColorPicker(picker, x, y, buttons);
}

void PlayerSetup::OnColorPicker(InterfaceElement* picker, int x, int y, unsigned int)
{
    PlayerSetup* self = PickerOwner(picker);
    // Moves without a press that began on the picker change nothing.
    if (self == nullptr || !self->m_pickerPressed)
        return;
    // The events give the point in the parent's space.
    const int localX = x - picker->GetPosition().x, localY = y - picker->GetPosition().y;
    // Left to right runs the hue from 0 to 1535, top to bottom the saturation from 255 to 0. In a
    // picker of 256 by 256, the point (128, 64) gives hue 770 and saturation 191. The value is
    // kept as the grey scale last set it.
    const int hue = PickerScale(localX, picker->m_size.width, 1535);
    const int saturation = 255 - PickerScale(localY, picker->m_size.height, 255);
    if (self->m_stripeEdit)
        self->SetStripeColorHSV(hue, saturation, self->m_value, true);
    else
        self->SetTeamColorHSV(hue, saturation, self->m_value, true);
}

// Works as the colour picker's press handler does, with a pressed flag of its own, so a drag begun
// on one control does not change the other.
void PlayerSetup::OnGreyScalePressed(InterfaceElement* greyScale, int x, int y, unsigned int buttons)
{
    PlayerSetup* self = PickerOwner(greyScale);
    if (self == nullptr)
        return;
    self->m_greyScalePressed = buttons != 0;
    NewUIScreenManager::ms_mouseInputLock = buttons != 0 ? greyScale : nullptr;
    OnGreyScale(greyScale, x, y, buttons);
}

void PlayerSetup::OnGreyScale(InterfaceElement* greyScale, int, int y, unsigned int)
{
    PlayerSetup* self = PickerOwner(greyScale);
    if (self == nullptr || !self->m_greyScalePressed)
        return;
    // The top is the brightest: in a scale 101 high, y 25 gives 255 - 25 * 255 / 100 = 192. Hue
    // and saturation come from the members, so they survive even a drag down to black, where the
    // colour alone no longer holds them.
    const int value = 255 - PickerScale(y - greyScale->GetPosition().y, greyScale->m_size.height, 255);
    if (self->m_stripeEdit)
        self->SetStripeColorHSV(self->m_hue, self->m_saturation, value, true);
    else
        self->SetTeamColorHSV(self->m_hue, self->m_saturation, value, true);
}

// The one place where a colour reaches the controls. The current hue, saturation and value, both
// cursors and the ship previews are updated in each case; the button, the emblem part and the
// stored colour change just when apply is true. Stripe chooses which set of elements and which
// stored colour are meant.
void PlayerSetup::ApplyHSV(int hue, int saturation, int value, bool apply, bool stripe)
{
    m_hue = hue;
    m_saturation = saturation;
    m_value = value;
    // White cursors on dark values and black ones from 128 up, so that they stand out against the
    // picker.
    const uint32_t cursor = value < 128 ? 0xFFFFFFFFu : 0xFF000000u;
    // The reverse of the scaling in OnColorPicker. In a picker 256 wide, hue 768 lands at 768 *
    // 255 / 1535 = 127, and in one 256 high saturation 191 lands at y 64. Both divisions round
    // down, so a cursor can sit a pixel off the clicked point.
    if (m_colorPicker != nullptr)
        PickerPlaceCursor(m_colorPicker, hue * (m_colorPicker->m_size.width - 1) / 1535,
                    (m_colorPicker->m_size.height - 1) * (255 - saturation) / 255, cursor);
    if (m_greyScale != nullptr)
        PickerPlaceCursor(m_greyScale, 0, (m_greyScale->m_size.height - 1) * (255 - value) / 255, cursor);
    // The picker is tinted with a grey of the current value, so it darkens with the grey scale:
    // value 128 gives 0xFF808080.
    PickerTint(m_colorPicker, PickerOpaque(value, value, value));
    const RGB rgb = ConvertHSV2RGB(hue, saturation, value);
    const uint32_t colour = PickerOpaque(rgb.r, rgb.g, rgb.b);
    PickerTint(stripe ? m_shipStripeColor : m_shipTeamColor, colour);
    PickerTint(stripe ? m_vShipStripeColor : m_vShipTeamColor, colour);
    // A preview ends here, leaving the stored colour untouched.
    if (!apply)
        return;
    RadioButton* button = stripe ? m_stripeColorButton : m_teamColorButton;
    if (button != nullptr) {
        button->m_backgroundColor = PickerToColour(colour);
        PickerTint(button, colour);
    }
    PickerTint(stripe ? m_emblemStripes : m_emblemBack, colour);
    (stripe ? m_stripeColour : m_teamColour) = colour;
}

void PlayerSetup::SetTeamColorHSV(int hue, int saturation, int value, bool apply)
{
    ApplyHSV(hue, saturation, value, apply, false);
}

void PlayerSetup::SetStripeColorHSV(int hue, int saturation, int value, bool apply)
{
    ApplyHSV(hue, saturation, value, apply, true);
}

// Switches the picker to the other colour or refreshes it. It passes apply as false because a trip
// through HSV may round: showing a colour must not alter the stored one. The members set on the
// way make the next drag start from this colour.
void PlayerSetup::SetStripeEdit(bool stripe)
{
    m_stripeEdit = stripe;
    const Color_4b colour = PickerToColour(stripe ? m_stripeColour : m_teamColour);
    const HSV hsv = ConvertRGB2HSV(colour.r, colour.g, colour.b);
    ApplyHSV(hsv.h, hsv.s, hsv.v, false, stripe);
}

void PlayerSetup::SetTeamColor(uint32_t colour)
{
    const Color_4b c = PickerToColour(colour);
    const HSV hsv = ConvertRGB2HSV(c.r, c.g, c.b);
    ApplyHSV(hsv.h, hsv.s, hsv.v, true, false);
    // ApplyHSV has just stored the colour as converted to HSV and back. This puts the exact one in
    // its place, with alpha forced to full, so repeated loading and saving cannot make it drift.
    m_teamColour = colour | 0xFF000000u;
}

// Out-of-range channels are clamped, so 300 becomes 255 and -5 becomes 0. The alpha byte is left 0
// here, because the packed overload fills it in.
void PlayerSetup::SetTeamColor(int r, int g, int b)
{
    const auto channel = [](int v) { return static_cast<uint32_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); };
    SetTeamColor(channel(r) | channel(g) << 8 | channel(b) << 16);
}

void PlayerSetup::GetTeamColor(int& r, int& g, int& b) const
{
    r = static_cast<int>(m_teamColour & 0xFFu);
    g = static_cast<int>(m_teamColour >> 8 & 0xFFu);
    b = static_cast<int>(m_teamColour >> 16 & 0xFFu);
}

void PlayerSetup::SetStripeColor(uint32_t colour)
{
    const Color_4b c = PickerToColour(colour);
    const HSV hsv = ConvertRGB2HSV(c.r, c.g, c.b);
    ApplyHSV(hsv.h, hsv.s, hsv.v, true, true);
    // As for the team colour, the exact colour replaces the one that went through HSV.
    m_stripeColour = colour | 0xFF000000u;
}

void PlayerSetup::SwapColors()
{
    // Both are copied first, since SetTeamColor overwrites one of them.
    const uint32_t team = m_teamColour, stripe = m_stripeColour;
    SetTeamColor(stripe);
    SetStripeColor(team);
    // SetStripeColor has left the cursors on the stripe colour; this returns them to the colour
    // being edited.
    SetStripeEdit(m_stripeEdit);
}

// The flag does more than enable the field: without it, OnAccept skips the character check and
// CommitValues leaves the profile's chat name alone.
void PlayerSetup::EnableChatNameTextInput(bool enable)
{
    m_chatNameEnabled = enable;
    if (m_chatName != nullptr)
        m_chatName->SetEnabled(enable);
}

// A null path counts as empty. The name is kept for CommitValues even if no emblem element is
// there to show it, and each of the up to four elements with a graphic tries to load the same
// file.
void PlayerSetup::SetEmblemFileName(const char* path)
{
    m_emblemFileName = path != nullptr ? path : "";
    for (InterfaceElement* emblem : m_emblems)
        if (emblem != nullptr && emblem->m_backgroundGraphic != nullptr)
            emblem->m_backgroundGraphic->TryLoad(m_emblemFileName.c_str());
}

void PlayerSetup::SetCPUName(const std::wstring& name) { m_cpuName = name; }

// Empty when the layout has no chat name field or it is not a text input.
std::wstring PlayerSetup::ChatName() const
{
    auto* input = dynamic_cast<NewTextInput*>(m_chatName);
    return input != nullptr ? input->GetRealText() : std::wstring();
}

void PlayerSetup::SetChatName(const std::wstring& name)
{
    if (auto* input = dynamic_cast<NewTextInput*>(m_chatName))
        input->SetText(name.c_str(), false);
}

void PlayerSetup::LoadColorsFromProfile(PlayerProfile* profile)
{
    if (profile == nullptr)
        return;
    Color_4b team, stripe;
    std::string emblem;
    // Colours and emblem are both read before either is used. If one is missing, neither is
    // applied, so the screen does not mix one player's colours with another's emblem.
    const bool colours = m_cpuIndex < 0 ? profile->GetTeamColours(team, stripe)
                                        : profile->GetCPUColours(static_cast<unsigned int>(m_cpuIndex), team, stripe, false);
    const bool badge = m_cpuIndex < 0 ? profile->GetEmblem(emblem)
                                      : profile->GetCPUEmblem(static_cast<unsigned int>(m_cpuIndex), emblem, false);
    if (!colours || !badge) {
        dbWarningfAux(0, "PlayerSetup: the profile holds no colours and badge for this player; the current ones stay");
    } else {
        SetTeamColor(PickerFromColour(team));
        SetStripeColor(PickerFromColour(stripe));
        SetEmblemFileName(emblem.c_str());
    }
    for (int i = 0; i < kSwatches; ++i) {
        Color_4b swatch;
        // A swatch the profile does not hold keeps its present colour.
        if (profile->GetSwatchColour(i, swatch))
            m_swatchColours[i] = PickerFromColour(swatch);
    }
    // The chat name belongs to the human player, so it is not touched for a computer player.
    if (m_cpuIndex < 0) {
        std::wstring chat;
        if (profile->GetChatName(chat))
            SetChatName(chat);
    }
    // Comes last because SetStripeColor leaves the picker on the stripe colour, even when the team
    // colour is being edited.
    SetStripeEdit(m_stripeEdit);
}

// True as soon as there is one character other than a space: " a" passes, while an empty name or "
// " does not.
bool PlayerSetup::ValidateChatName() const
{
    const std::wstring name = ChatName();
    return name.find_first_not_of(L' ') != std::wstring::npos;
}

void PlayerSetup::CommitValues()
{
    PlayerProfile* profile = PickerCurrentProfile();
    if (profile == nullptr)
        return;
    const Color_4b team = PickerToColour(m_teamColour), stripe = PickerToColour(m_stripeColour);
    if (m_cpuIndex < 0) {
        profile->SetTeamColours(team, stripe);
        profile->SetEmblem(m_emblemFileName.c_str());
        if (m_chatNameEnabled)
            profile->SetChatName(ChatName().c_str());
    } else {
        profile->SetCPUColours(static_cast<unsigned int>(m_cpuIndex), team, stripe);
        profile->SetCPUEmblem(static_cast<unsigned int>(m_cpuIndex), m_emblemFileName.c_str());
    }
    // The swatches are shared: they are written to the same places whichever player is being set
    // up.
    for (int i = 0; i < kSwatches; ++i) {
        Color_4b swatch = PickerToColour(m_swatchColours[i]);
        profile->SetSwatchColour(i, swatch);
    }
}

// Undoes the edits by reading the profile again; without a profile they stay.
void PlayerSetup::CancelValues()
{
    if (PlayerProfile* profile = PickerCurrentProfile())
        LoadColorsFromProfile(profile);
}

void PlayerSetup::RestoreDefaults()
{
    if (PlayerProfile* profile = PickerCurrentProfile()) {
        // The defaults are set in the profile itself and then read back, so the screen shows what
        // the profile holds. This happens at once, without waiting for accept.
        profile->RestorePlayerSetup();
        LoadColorsFromProfile(profile);
    }
}

// The values are written before the screen closes. Reached directly from OnAccept or, after the
// chat name warning, from its accept handler.
void PlayerSetup::CommitAndClose()
{
    CommitValues();
    if (NewUIScreenManager* screens = NewUIScreenManager::i())
        screens->DeactivateScreen(this);
}

// A blank name stops here with a message and the screen stays open. A name of plain characters, or
// a disabled name field, commits at once. Any other name raises a warning first, and the commit
// waits until that is accepted.
void PlayerSetup::OnAccept(InterfaceElement* button)
{
    PlayerSetup* self = PickerOwner(button);
    if (self == nullptr)
        return;
    StringTable* table = StringTable::i();
    std::wstring text;
    if (!self->ValidateChatName()) {
        if (table != nullptr && table->GetString("InvalidChatName", text)) {
            // Handlers left from an earlier message are dropped, so closing this one does not
            // commit anything.
            if (ErrorMessage* box = ErrorMessage::GetScreen())
                box->DisconnectSlots();
            ErrorMessage::Show(text.c_str(), 3, nullptr);
        } else {
            dbWarningfAux(0, "You must enter a valid chat name");
        }
        return;
    }
    if (!self->m_chatNameEnabled) {
        self->CommitAndClose();
        return;
    }
    const std::string narrow = Localizer::LocString2String(self->ChatName().c_str());
    if (std::all_of(narrow.begin(), narrow.end(), PickerPlainChatCharacter)) {
        self->CommitAndClose();
        return;
    }
    // Without a text for the warning there is nothing to ask, so the name is accepted as it is.
    if (table == nullptr || !table->GetString("ChatNameWarning", text)) {
        self->CommitAndClose();
        return;
    }
    ErrorMessage::Show(text.c_str(), 19, nullptr);
    if (ErrorMessage* box = ErrorMessage::GetScreen()) {
        // Earlier handlers go before the new one is connected, so accepting the warning runs just
        // this screen's commit.
        box->DisconnectSlots();
        box->ConnectOnAccept(&OnAcceptChatNameWarning);
    }
}

void PlayerSetup::OnAcceptChatNameWarning(InterfaceElement*)
{
    // The element passed in belongs to the message box, so the screen is looked up by name instead
    // of through PickerOwner.
    if (PlayerSetup* self = Find())
        self->CommitAndClose();
}

void PlayerSetup::OnCancel(InterfaceElement* button)
{
    PlayerSetup* self = PickerOwner(button);
    if (self == nullptr)
        return;
    // The screen object keeps its values after closing, so they are reset here; otherwise the
    // dropped edits would still be in its members.
    self->CancelValues();
    if (NewUIScreenManager* screens = NewUIScreenManager::i())
        screens->DeactivateScreen(self);
}

void PlayerSetup::OnRestoreDefaultsClicked(InterfaceElement* button)
{
    if (PlayerSetup* self = PickerOwner(button))
        self->RestoreDefaults();
}

void PlayerSetup::OnClickBase(InterfaceElement* button)
{
    if (PlayerSetup* self = PickerOwner(button))
        self->SetStripeEdit(false);
}

void PlayerSetup::OnClickStripe(InterfaceElement* button)
{
    if (PlayerSetup* self = PickerOwner(button))
        self->SetStripeEdit(true);
}

void PlayerSetup::OnDoubleClickSwap(InterfaceElement* button, int, int, unsigned int)
{
    if (PlayerSetup* self = PickerOwner(button))
        self->SwapColors();
}

void PlayerSetup::OnClickSaveSwatch(InterfaceElement* button)
{
    PlayerSetup* self = PickerOwner(button);
    // The index comes from the element's custom data, so it is checked before it is used on the
    // array.
    if (self == nullptr || button->m_customData >= kSwatches)
        return;
    self->m_swatchColours[button->m_customData] = self->m_stripeEdit ? self->m_stripeColour : self->m_teamColour;
    // The savecolor and pickcolor buttons share a parent, the swatch copy, and through it the
    // button that shows the colour is tinted.
    if (InterfaceElement* swatch = button->GetParent())
        PickerTint(swatch->FindNamedElement("pickcolor"), self->m_swatchColours[button->m_customData]);
}

void PlayerSetup::OnClickSwatch(InterfaceElement* button)
{
    PlayerSetup* self = PickerOwner(button);
    if (self == nullptr || button->m_customData >= kSwatches)
        return;
    // The swatch goes to whichever colour is being edited, through the setters that keep its exact
    // channels.
    const uint32_t colour = self->m_swatchColours[button->m_customData];
    if (self->m_stripeEdit)
        self->SetStripeColor(colour);
    else
        self->SetTeamColor(colour);
}

}  // namespace UI
