/*
 * Edits two colours, an emblem and a chat name for the local player or one CPU slot. Values are
 * loaded from the current profile into members; the field, value bar, swatches and presets change
 * those members and the preview elements, and nothing but accepting writes the colours and emblem
 * back. ApplyHSV moves the controls and tints the previews, while CommitColour stores a colour.
 * m_stripeEdit chooses which colour the shared controls edit, and m_current holds their position.
 * m_reload makes the next activation read the profile again.
 */
#include "Source/Engine/Menus/PlayerSetup.h"

#include <algorithm>

#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/FileIO/FilePath.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/StringTable.h"
#include "Source/UserInterface/TextInput.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace UI {

// A preset is found by its button's name, and its index here is what ApplyPreset takes.
// ApplyPreset and OnPresetClicked repeat the count of four as a literal, so a change of size must
// be made there too.
const RacePreset kRacePresets[4] = {
    {"aldessanPresetButton", {92, 141, 170}, {204, 204, 204}, "DATA:badges/Aldessan.tga"},
    {"morthPresetButton", {230, 231, 231}, {24, 23, 24}, "DATA:badges/Morth.tga"},
    {"tavrelPresetButton", {142, 160, 161}, {255, 255, 255}, "DATA:badges/Tavrel.tga"},
    {"velmariPresetButton", {252, 210, 7}, {237, 31, 36}, "DATA:badges/Velmari_white.tga"},
};

namespace {

// Clamps before narrowing, because a plain cast would wrap: 300 becomes 255 here instead of 44.
// The alpha is always full.
Color_4b PickerOpaque(int r, int g, int b)
{
    Color_4b c;
    c.r = static_cast<uint8_t>(std::clamp(r, 0, 255));
    c.g = static_cast<uint8_t>(std::clamp(g, 0, 255));
    c.b = static_cast<uint8_t>(std::clamp(b, 0, 255));
    c.a = 0xFF;
    return c;
}

// Names of the elements tinted while a colour is being picked. A layout may leave some out, since
// PickerTint ignores null.
const char* const kTeamPreviews[] = {"shipteamcolor", "ashipteamcolor", "mshipteamcolor", "tshipteamcolor"};
const char* const kStripePreviews[] = {"shipstripecolor", "ashipstripecolor", "mshipstripecolor", "tshipstripecolor"};
const char* const kEmblemPreviews[] = {"emblem", "ald_emblem1", "ald_emblem2", "mth_emblem", "tvr_emblem", "vlm_emblem"};

PlayerProfile* PickerProfile()
{
    PlayerProfileMan* profiles = PlayerProfileMan::Instance();
    return profiles != nullptr ? profiles->GetCurrentProfile() : nullptr;
}

void PickerTint(InterfaceElement* element, const Color_4b& colour)
{
    if (element == nullptr)
        return;
    // Both the element's own colour and its graphic's colour are set, so an element with an image
    // takes the tint as well.
    element->m_backgroundColor = colour;
    if (element->m_backgroundGraphic)
        element->m_backgroundGraphic->SetColor(colour);
}

// The screen an element lies on, when it is the player setup.
PlayerSetup* PickerOwner(InterfaceElement* element)
{
    // A null element, or one on some other kind of screen, falls back to the registered player
    // setup. The result can still be null.
    PlayerSetup* screen = element != nullptr ? dynamic_cast<PlayerSetup*>(element->GetScreen()) : nullptr;
    return screen != nullptr ? screen : PlayerSetup::Find();
}

void PickerConnect(InterfaceElement* element, void (*handler)(InterfaceElement*))
{
    if (auto* button = dynamic_cast<NewButton*>(element))
        if (!button->m_clickSignal.Contains(handler))
            button->m_clickSignal.Connect(handler);
}

// Wires the press and release (`pressed`) and the moves (`drag`) of the field or the value bar.
void ConnectPickerDrag(InterfaceElement* element, void (*pressed)(InterfaceElement*, int, int, unsigned int),
                       void (*drag)(InterfaceElement*, int, int, unsigned int));

}  // namespace

PlayerSetup::PlayerSetup(const char* name) : NewUIScreen(name)
{
    // Grey swatches and black colours stand in until a profile has been loaded.
    for (Color_4b& swatch : m_swatches)
        swatch = PickerOpaque(0x80, 0x80, 0x80);
    m_team = PickerOpaque(0, 0, 0);
    m_stripe = PickerOpaque(0, 0, 0);
}

PlayerSetup::~PlayerSetup() = default;

PlayerSetup* PlayerSetup::Find()
{
    NewUIScreenManager* screens = NewUIScreenManager::i();
    return screens != nullptr ? dynamic_cast<PlayerSetup*>(screens->FindScreen(NAME, false)) : nullptr;
}

void PlayerSetup::OnPostLoad()
{
    PickerConnect(FindNamedElement("restoreDefaults"), &PlayerSetup::OnRestoreDefaultsClicked);
    PickerConnect(FindNamedElement("teamcolor"), &PlayerSetup::OnClickBase);
    PickerConnect(FindNamedElement("stripecolor"), &PlayerSetup::OnClickStripe);
    PickerConnect(FindNamedElement("acceptbutton"), &PlayerSetup::OnAccept);
    PickerConnect(FindNamedElement("m_btnCancel"), &PlayerSetup::OnCancel);
    // The field and the value bar follow the pointer from the press to the release.
    ConnectPickerDrag(FindNamedElement("colorpicker"), &PlayerSetup::OnColorPickerPressed, &PlayerSetup::OnColorPicker);
    ConnectPickerDrag(FindNamedElement("greyscale"), &PlayerSetup::OnGreyScalePressed, &PlayerSetup::OnGreyScale);
    for (const RacePreset& preset : kRacePresets)
        PickerConnect(FindNamedElement(preset.button), &PlayerSetup::OnPresetClicked);
    InterfaceElement* swatches = FindNamedElement("colorSwatches");
    InterfaceElement* swatch = FindNamedElement("colorSwatch");
    if (swatches != nullptr && swatch != nullptr) {
        for (int i = 0; i < kSwatches; ++i) {
            // Each swatch is a clone with its own name and index. The name lets SaveSwatch and
            // LoadColorsFromProfile find it again, and the index on its two child buttons tells
            // the static handlers which swatch was meant: clone 3 is "colorSwatch3", with 3 on
            // both children.
            InterfaceElement* copy = swatch->clone();
            copy->SetName(("colorSwatch" + std::to_string(i)).c_str());
            copy->m_customData3 = i;
            copy->SetVisible(true);
            swatches->AddChildR(copy);
            if (InterfaceElement* save = copy->FindNamedElement("savecolor")) {
                save->m_customData3 = i;
                PickerConnect(save, &PlayerSetup::OnClickSaveSwatch);
            }
            if (InterfaceElement* pick = copy->FindNamedElement("pickcolor")) {
                pick->m_customData3 = i;
                PickerConnect(pick, &PlayerSetup::OnClickSwatch);
            }
        }
        // The template is hidden after the cloning, leaving only the numbered copies on show.
        swatch->SetVisible(false);
    }
}

void PlayerSetup::SetPlayerToSetup(bool local, int slot)
{
    // -1 stands for the local player, which is why other methods test for a negative target. The
    // slot is ignored when `local` is set.
    m_target = local ? -1 : slot;
    if (InterfaceElement* restore = FindNamedElement("restoreDefaults"))
        restore->SetVisible(local);
    LoadColorsFromProfile(PickerProfile());
}

void PlayerSetup::EnableChatNameTextInput(bool enable)
{
    m_chatNameEnabled = enable;
    if (InterfaceElement* input = FindNamedElement("chatname"))
        input->SetEnabled(enable);
}

void PlayerSetup::SetCPUName(const wchar_t* name)
{
    // The name is also kept in the member, which ChatName returns when the input element is
    // missing. Null clears it.
    m_chatName = name != nullptr ? name : L"";
    if (InterfaceElement* input = FindNamedElement("chatname"))
        MenuSupport::SetElementText(input, m_chatName.c_str());
}

std::wstring PlayerSetup::ChatName() const
{
    // The text typed into the element takes precedence over m_chatName. The lookup is not const,
    // hence the cast.
    auto* input = dynamic_cast<NewTextLabel*>(const_cast<PlayerSetup*>(this)->FindNamedElement("chatname"));
    return input != nullptr ? input->Text().GetText() : m_chatName;
}

Size PlayerSetup::FieldSize() const
{
    // The fallback size gives one pixel to each hue from 0 to 1535 and each saturation from 0 to
    // 255. Measured sizes of 1 or less are refused because PickAt divides by width - 1 and height
    // - 1.
    Size size{1536, 256};
    if (InterfaceElement* field = const_cast<PlayerSetup*>(this)->FindNamedElement("colorpicker")) {
        const Vector_2i pixels = field->CalcSizePixels();
        if (pixels.x > 1 && pixels.y > 1)
            size = Size{pixels.x, pixels.y};
    }
    return size;
}

// The result is always above 1, as PickValueAt divides by the height less one.
int PlayerSetup::BarHeight() const
{
    if (InterfaceElement* bar = const_cast<PlayerSetup*>(this)->FindNamedElement("greyscale")) {
        const Vector_2i pixels = bar->CalcSizePixels();
        if (pixels.y > 1)
            return pixels.y;
    }
    return 256;
}

// The single path by which a position reaches the controls. It clamps the values into m_current,
// places both cursors and tints the previews of the colour named by `stripe`; the colour itself is
// stored only with `commit`.
void PlayerSetup::ApplyHSV(int h, int s, int v, bool commit, bool stripe)
{
    m_current = HSV{std::clamp(h, 0, 1535), std::clamp(s, 0, 255), std::clamp(v, 0, 255)};
    const Size field = FieldSize();
    const int bar = BarHeight();
    // The cursors turn white on dark values and black on bright ones so that they stay visible.
    m_cursorColour = m_current.v < 128 ? PickerOpaque(255, 255, 255) : PickerOpaque(0, 0, 0);
    if (InterfaceElement* picker = FindNamedElement("colorpicker")) {
        if (InterfaceElement* cursor = picker->FindNamedElement("cursor")) {
            const Vector_2i size = cursor->CalcSizePixels();
            // Hue runs left to right and saturation from full at the top to none at the bottom.
            // Half the cursor's size is taken off to centre it: in a field 768 wide, hue 1535
            // lands on column 767, so a cursor 16 wide starts at 759.
            cursor->SetPosPixels(Vector_2i{m_current.h * (field.width - 1) / 1535 - size.x / 2,
                                           (field.height - 1) * (255 - m_current.s) / 255 - size.y / 2});
            PickerTint(cursor, m_cursorColour);
        }
        if (picker->m_backgroundGraphic)
            picker->m_backgroundGraphic->SetColor(PickerOpaque(m_current.v, m_current.v, m_current.v));
    }
    if (InterfaceElement* grey = FindNamedElement("greyscale")) {
        if (InterfaceElement* cursor = grey->FindNamedElement("cursor")) {
            const Vector_2i size = cursor->CalcSizePixels();
            // The top of the bar is value 255 and the bottom is 0. In a bar 256 high, value 191
            // puts the cursor's centre on row 64.
            cursor->SetPosPixels(Vector_2i{0, (bar - 1) * (255 - m_current.v) / 255 - size.y / 2});
            PickerTint(cursor, m_cursorColour);
        }
    }
    const RGB rgb = ConvertHSV2RGB(m_current.h, m_current.s, m_current.v);
    const Color_4b colour = PickerOpaque(rgb.r, rgb.g, rgb.b);
    for (const char* name : stripe ? kStripePreviews : kTeamPreviews)
        PickerTint(FindNamedElement(name), colour);
    if (commit)
        CommitColour(colour, stripe);
}

// Stores the colour and shows it on the matching radio button and emblem layer. It leaves
// m_current and the cursors alone, so callers that need them moved must go through ApplyHSV.
void PlayerSetup::CommitColour(const Color_4b& colour, bool stripe)
{
    (stripe ? m_stripe : m_team) = colour;
    if (auto* radio = dynamic_cast<NewButton*>(FindNamedElement(stripe ? "stripecolor" : "teamcolor"))) {
        radio->m_backgroundColor = colour;
        // All the button's state colours are set alike, so hovering or pressing does not hide the
        // chosen colour.
        radio->m_overColor = radio->m_clickedColor = radio->m_pressedColor = radio->m_flashColor = colour;
    }
    PickerTint(FindNamedElement(stripe ? "emblemstripes" : "emblemback"), colour);
}

void PlayerSetup::SetTeamColorHSV(int h, int s, int v, bool commit) { ApplyHSV(h, s, v, commit, false); }
void PlayerSetup::SetStripeColorHSV(int h, int s, int v, bool commit) { ApplyHSV(h, s, v, commit, true); }

// The HSV call only moves the controls and tints the previews. The given colour is then committed
// directly, so the stored value does not pick up rounding from the conversion to HSV and back.
void PlayerSetup::SetTeamColor(int r, int g, int b)
{
    const HSV hsv = ConvertRGB2HSV(r, g, b);
    SetTeamColorHSV(hsv.h, hsv.s, hsv.v, false);
    CommitColour(PickerOpaque(r, g, b), false);
}

void PlayerSetup::SetStripeColor(int r, int g, int b)
{
    const HSV hsv = ConvertRGB2HSV(r, g, b);
    SetStripeColorHSV(hsv.h, hsv.s, hsv.v, false);
    CommitColour(PickerOpaque(r, g, b), true);
}

void PlayerSetup::GetTeamColor(int& r, int& g, int& b) const
{
    r = m_team.r;
    g = m_team.g;
    b = m_team.b;
}

void PlayerSetup::GetStripeColor(int& r, int& g, int& b) const
{
    r = m_stripe.r;
    g = m_stripe.g;
    b = m_stripe.b;
}

void PlayerSetup::SwapColors()
{
    std::swap(m_team, m_stripe);
    CommitColour(m_team, false);
    CommitColour(m_stripe, true);
    // After the exchange the controls still edit the same role, which now holds the other colour,
    // so they are moved to it.
    const Color_4b edited = m_stripeEdit ? m_stripe : m_team;
    const HSV hsv = ConvertRGB2HSV(edited.r, edited.g, edited.b);
    ApplyHSV(hsv.h, hsv.s, hsv.v, true, m_stripeEdit);
}

// Switching moves the shared controls to the stored colour of the newly edited role. Asking for
// the role already being edited does nothing, so callers that want a refresh must change the flag
// first.
void PlayerSetup::SetStripeEdit(bool stripe)
{
    if (stripe == m_stripeEdit)
        return;
    m_stripeEdit = stripe;
    if (stripe)
        SetStripeColor(m_stripe.r, m_stripe.g, m_stripe.b);
    else
        SetTeamColor(m_team.r, m_team.g, m_team.b);
}

// Takes pixels relative to the field and clamps them, so a drag beyond the edge stays on the
// border. The value is kept. In a field 768 wide, x = 383 gives hue 383 * 1535 / 767 = 766.
void PlayerSetup::PickAt(int x, int y)
{
    const Size field = FieldSize();
    const int h = std::clamp(x, 0, field.width - 1) * 1535 / (field.width - 1);
    const int s = 255 - std::clamp(y, 0, field.height - 1) * 255 / (field.height - 1);
    ApplyHSV(h, s, m_current.v, true, m_stripeEdit);
}

void PlayerSetup::PickValueAt(int y)
{
    const int bar = BarHeight();
    // The inverse of the cursor placement in ApplyHSV: in a bar 101 high, y = 25 gives 255 - 63 =
    // 192.
    const int v = 255 - std::clamp(y, 0, bar - 1) * 255 / (bar - 1);
    ApplyHSV(m_current.h, m_current.s, v, true, m_stripeEdit);
}

// Changes only the member and the swatch's tint. The profile receives the swatches in CommitValues
// or CancelValues. An index out of range is ignored.
void PlayerSetup::SaveSwatch(int index)
{
    if (index < 0 || index >= kSwatches)
        return;
    Color_4b colour = m_stripeEdit ? m_stripe : m_team;
    colour.a = 0xFF;
    m_swatches[index] = colour;
    if (InterfaceElement* swatch = FindNamedElement(("colorSwatch" + std::to_string(index)).c_str()))
        PickerTint(swatch, colour);
}

void PlayerSetup::PickSwatch(int index)
{
    if (index < 0 || index >= kSwatches)
        return;
    const Color_4b& c = m_swatches[index];
    // The swatch goes to whichever colour is being edited; the other one is untouched.
    if (m_stripeEdit)
        SetStripeColor(c.r, c.g, c.b);
    else
        SetTeamColor(c.r, c.g, c.b);
}

// Loads the image into each preview that has a graphic. Once a load fails, the fallback replaces
// the choice for that preview and those after it, and m_emblem records the fallback too. With no
// such preview the path is stored untested.
void PlayerSetup::SetEmblemFileName(const char* path)
{
    std::string chosen = path != nullptr ? path : "";
    for (const char* name : kEmblemPreviews) {
        InterfaceElement* preview = FindNamedElement(name);
        if (preview == nullptr || !preview->m_backgroundGraphic)
            continue;
        if (!preview->m_backgroundGraphic->TryLoad(chosen.c_str())) {
            chosen = kFallbackEmblem;
            preview->m_backgroundGraphic->TryLoad(chosen.c_str());
        }
    }
    m_emblem = chosen;
}

// Fills the members and their elements through CommitColour without moving the field or bar
// cursors; OnActivate does that afterwards. A null profile leaves everything as it was.
void PlayerSetup::LoadColorsFromProfile(PlayerProfile* profile)
{
    if (profile == nullptr)
        return;
    if (m_target < 0) {
        Color_4b team, stripe;
        std::string emblem;
        // Colours and emblem are taken together or not at all. If either is missing, the members
        // keep what they held.
        if (profile->GetTeamColours(team, stripe) && profile->GetEmblem(emblem)) {
            CommitColour(PickerOpaque(team.r, team.g, team.b), false);
            CommitColour(PickerOpaque(stripe.r, stripe.g, stripe.b), true);
            SetEmblemFileName(emblem.c_str());
        } else {
            dbWarningfAux(0, "fixme, this profile has no team colors and emblem information");
        }
    } else {
        Color_4b team, stripe;
        std::string emblem;
        const bool colours = profile->GetCPUColours(static_cast<unsigned>(m_target), team, stripe, false);
        const bool badge = colours && profile->GetCPUEmblem(static_cast<unsigned>(m_target), emblem, false);
        if (!badge) {
            dbWarningfAux(0, "todo, load defaults from teamcolours.lua properly for cpu player %d", m_target);
            emblem = kFallbackEmblem;
        }
        CommitColour(PickerOpaque(team.r, team.g, team.b), false);
        CommitColour(PickerOpaque(stripe.r, stripe.g, stripe.b), true);
        SetEmblemFileName(emblem.c_str());
    }
    for (int i = 0; i < kSwatches; ++i) {
        Color_4b colour;
        // A swatch the profile does not hold becomes mid grey, so an earlier profile's colour does
        // not linger.
        m_swatches[i] = profile->GetSwatchColour(i, colour) ? colour : PickerOpaque(0x80, 0x80, 0x80);
        if (InterfaceElement* swatch = FindNamedElement(("colorSwatch" + std::to_string(i)).c_str()))
            PickerTint(swatch, m_swatches[i]);
    }
}

bool PlayerSetup::ValidateChatName() const
{
    const std::wstring name = ChatName();
    // An empty name or one made only of spaces is refused.
    return name.find_first_not_of(L' ') != std::wstring::npos;
}

// Writes the edited members to the target's part of the profile. The chat name is stored for the
// local player only, while the swatches are stored for either target. The caller checks the name
// first.
void PlayerSetup::CommitValues()
{
    PlayerProfile* profile = PickerProfile();
    if (profile == nullptr)
        return;
    if (m_target < 0) {
        profile->SetTeamColours(m_team, m_stripe);
        const std::wstring name = ChatName();
        profile->SetChatName(name.c_str());
        profile->SetEmblem(m_emblem.c_str());
    } else {
        profile->SetCPUColours(static_cast<unsigned>(m_target), m_team, m_stripe);
        profile->SetCPUEmblem(static_cast<unsigned>(m_target), m_emblem.c_str());
    }
    for (int i = 0; i < kSwatches; ++i)
        profile->SetSwatchColour(i, m_swatches[i]);
    profile->Save();
    // The next activation then starts from the profile instead of from these members.
    m_reload = true;
}

// Cancelling still saves the swatches, so colours put aside survive. The team and stripe colours,
// emblem and name are not written, and the reload flag makes the next activation replace them from
// the profile.
void PlayerSetup::CancelValues()
{
    if (PlayerProfile* profile = PickerProfile()) {
        for (int i = 0; i < kSwatches; ++i)
            profile->SetSwatchColour(i, m_swatches[i]);
        profile->Save();
    }
    m_reload = true;
}

void PlayerSetup::RestoreDefaults()
{
    if (PlayerProfile* profile = PickerProfile())
        profile->RestorePlayerSetup();
    // The flag must be set before the direct call, since OnActivate returns early without it and
    // the old values would stay on screen.
    m_reload = true;
    OnActivate(true);
}

void PlayerSetup::ApplyPreset(int index)
{
    if (index < 0 || index >= 4)
        return;
    const RacePreset& preset = kRacePresets[index];
    const bool stripe = m_stripeEdit;
    // The stripe goes first and the team second, so the controls end on the team colour. If the
    // stripe was being edited, the cleared flag lets SetStripeEdit(true) run in full and bring the
    // controls back to it.
    m_stripeEdit = false;
    SetStripeColor(preset.stripe.r, preset.stripe.g, preset.stripe.b);
    SetTeamColor(preset.team.r, preset.team.g, preset.team.b);
    if (stripe)
        SetStripeEdit(true);
    SetEmblemFileName(preset.emblem);
}

void PlayerSetup::OnActivate(bool activate)
{
    NewUIScreen::OnActivate(activate);
    // Without a pending reload the edits in progress are kept when the screen is activated again.
    if (!activate || !m_reload)
        return;
    PlayerProfile* profile = PickerProfile();
    LoadColorsFromProfile(profile);
    // Switching the stripe edit on and off applies both colours and leaves the team colour edited.
    m_stripeEdit = false;
    SetStripeEdit(true);
    SetStripeEdit(false);
    if (auto* radio = dynamic_cast<NewButton*>(FindNamedElement("teamcolor")))
        radio->SetPressed(true);
    if (m_target < 0 && profile != nullptr) {
        std::wstring chat;
        // A missing or empty chat name is replaced by the player's name, in the profile as well as
        // in the input. CPU targets skip this.
        if (!profile->GetChatName(chat) || chat.empty()) {
            chat = profile->GetPlayerName();
            profile->SetChatName(chat.c_str());
        }
        m_chatName = chat;
        if (InterfaceElement* input = FindNamedElement("chatname"))
            MenuSupport::SetElementText(input, chat.c_str());
    }
    m_reload = false;
}

// Connected to both press and release, which are told apart by the left button's bit.
void PlayerSetup::OnColorPickerPressed(InterfaceElement* element, int x, int y, unsigned int buttons)
{
    PlayerSetup* screen = PickerOwner(element);
    if (screen == nullptr || element == nullptr)
        return;
    // The press takes the mouse and picks; the release (the manager has let go by then) ends it.
    screen->m_pickerDrag = (buttons & MB_LeftDown) != 0;
    if (!screen->m_pickerDrag)
        return;
    // The lock keeps the pointer with the field while dragging. The move handler is then called
    // directly, so a press without any movement also picks.
    NewUIScreenManager::ms_mouseInputLock = element;
    OnColorPicker(element, x, y, buttons);
}

void PlayerSetup::OnColorPicker(InterfaceElement* element, int x, int y, unsigned int)
{
    PlayerSetup* screen = PickerOwner(element);
    // Moves arrive without a press as well; the drag flag keeps mere hovering from changing the
    // colour.
    if (screen == nullptr || element == nullptr || !screen->m_pickerDrag)
        return;
    const Rect_i field = element->CalcAbsoluteRectPixels();
    // Turns screen pixels into field pixels: with the field at x = 200, a pointer at 350 picks
    // column 150.
    screen->PickAt(x - field.x, y - field.y);
}

void PlayerSetup::OnGreyScalePressed(InterfaceElement* element, int x, int y, unsigned int buttons)
{
    PlayerSetup* screen = PickerOwner(element);
    if (screen == nullptr || element == nullptr)
        return;
    // The bar has its own drag flag, so a drag begun on the field does not change the value
    // through the bar's handler.
    screen->m_valueDrag = (buttons & MB_LeftDown) != 0;
    if (!screen->m_valueDrag)
        return;
    NewUIScreenManager::ms_mouseInputLock = element;
    OnGreyScale(element, x, y, buttons);
}

void PlayerSetup::OnGreyScale(InterfaceElement* element, int, int y, unsigned int)
{
    PlayerSetup* screen = PickerOwner(element);
    if (screen == nullptr || element == nullptr || !screen->m_valueDrag)
        return;
    // Only the height matters on the bar. PickValueAt clamps positions above or below it.
    screen->PickValueAt(y - element->CalcAbsoluteRectPixels().y);
}

namespace {

// Press and release share one handler, which starts and ends the drag. A null element is skipped,
// and a handler already connected is not added again.
void ConnectPickerDrag(InterfaceElement* element, void (*pressed)(InterfaceElement*, int, int, unsigned int),
                       void (*drag)(InterfaceElement*, int, int, unsigned int))
{
    if (element == nullptr)
        return;
    // The cursor drawn over the field or bar must not take the pointer's events from it.
    for (InterfaceElement* child : element->GetChildren())
        child->SetGiveParentMouseInputRecursive(true);
    const struct {
        MouseSignal signal;
        void (*handler)(InterfaceElement*, int, int, unsigned int);
    } steps[] = {{MS_Pressed, pressed}, {MS_Released, pressed}, {MS_Moved, drag}};
    for (const auto& step : steps)
        if (!element->MouseSignalOf(step.signal).Contains(step.handler))
            element->MouseSignalOf(step.signal).Connect(step.handler);
}

}  // namespace

void PlayerSetup::OnRestoreDefaultsClicked(InterfaceElement*)
{
    StringTable* table = StringTable::i();
    std::wstring text;
    // Without the question's text no dialog appears and nothing is restored.
    if (table == nullptr || !table->GetString("RestoreProfileDefaults", text))
        return;
    MenuSupport::ShowYesNoDialog(
        text.c_str(),
        [](InterfaceElement*) {
            // The screen is looked up again when the answer comes, so the callback holds no
            // pointer from the time of the question.
            if (PlayerSetup* screen = PlayerSetup::Find())
                screen->RestoreDefaults();
        },
        nullptr);
}

void PlayerSetup::OnClickBase(InterfaceElement* element)
{
    if (PlayerSetup* screen = PickerOwner(element))
        screen->SetStripeEdit(false);
}

void PlayerSetup::OnClickStripe(InterfaceElement* element)
{
    if (PlayerSetup* screen = PickerOwner(element))
        screen->SetStripeEdit(true);
}

void PlayerSetup::OnDoubleClickSwap(InterfaceElement* element)
{
    if (PlayerSetup* screen = PickerOwner(element))
        screen->SwapColors();
}

void PlayerSetup::OnAccept(InterfaceElement* element)
{
    PlayerSetup* screen = PickerOwner(element);
    if (screen == nullptr)
        return;
    // The values are committed before the screen is deactivated. A refused name leaves the screen
    // open with its edits and shows a message, or logs one if the text is not available.
    if (screen->ValidateChatName()) {
        screen->CommitValues();
        if (NewUIScreenManager* screens = NewUIScreenManager::i())
            screens->DeactivateScreen(screen);
        return;
    }
    StringTable* table = StringTable::i();
    std::wstring text;
    if (table != nullptr && table->GetString("InvalidChatName", text))
        ErrorMessage::Show(text.c_str(), 3, nullptr, nullptr);
    else
        dbWarningfAux(0, "You must enter a valid chat name");
}

void PlayerSetup::OnCancel(InterfaceElement* element)
{
    PlayerSetup* screen = PickerOwner(element);
    if (screen == nullptr)
        return;
    // CancelValues sets the reload flag before the screen goes, so abandoned edits are not seen on
    // its next activation.
    screen->CancelValues();
    if (NewUIScreenManager* screens = NewUIScreenManager::i())
        screens->DeactivateScreen(screen);
}

void PlayerSetup::OnPresetClicked(InterfaceElement* element)
{
    PlayerSetup* screen = PickerOwner(element);
    if (screen == nullptr || element == nullptr)
        return;
    for (int i = 0; i < 4; ++i)
        if (element->GetName() == kRacePresets[i].button)
            screen->ApplyPreset(i);
}

void PlayerSetup::OnClickSaveSwatch(InterfaceElement* element)
{
    if (PlayerSetup* screen = PickerOwner(element))
        screen->SaveSwatch(element->m_customData3);
}

void PlayerSetup::OnClickSwatch(InterfaceElement* element)
{
    if (PlayerSetup* screen = PickerOwner(element))
        screen->PickSwatch(element->m_customData3);
}

}  // namespace UI
