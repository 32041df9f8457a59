/*
 * Fills a front-end and an in-game options screen from the current player profile and writes the
 * choices back on accept. Both find their widgets by name through the shared ScreenParts, and
 * their static callbacks reach the live screen through ms_screen. The front-end screen edits
 * working copies: activation takes them from the profile, a tab click saves the visible tab's
 * widgets into them, and Apply writes them to the profile, saves and applies. The in-game screen
 * keeps no copies and reads its widgets on accept. On both, widgets must be found in OnPostLoad
 * and loaded before a tab is opened.
 */
#include "Source/Engine/Menus/OptionsScreen.h"

#include <cmath>
#include <string>
#include <vector>

#include "Port/Corvask/Private/Corvask.h"
#include "Port/Corvask/Private/Mac/Corvask.Mac.h"
#include "Source/Engine/Menus/ControlsFrame.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/Menus/OptionsScreen_elements.h"
#include "Source/Engine/renderer.h"
#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/LuaUserInterface.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/StringTable.h"
#include "VRK3/Private/Emu/Win/VRK.WinUser.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

// Item i of the resolution list box stands for element i here, so the list must not be reordered
// or filtered once the box is filled. Null means no sizes are known: the box stays empty and the
// stored size is left alone.
std::vector<std::pair<unsigned, unsigned>>* pScreenResolutions = nullptr;
// Hooks that the application fills in. Each may be null and is tested before use, so the screens
// also work without an application behind them.
OptionsScreenApp g_optionsScreenApp;

namespace {

using namespace OptionsScreenElements;

// Null when the hook is not set or has no list to give; callers test the result before they
// dereference it.
KeyBindingList* AppKeyBindings()
{
    return g_optionsScreenApp.keyBindings != nullptr ? g_optionsScreenApp.keyBindings() : nullptr;
}

// The sub-title's room and a localised text's.
constexpr size_t kSubTitleRoom = 255;
constexpr uint32_t kLocalisedRoom = 512;

// A negative index asks for the current mode, 0 and up for the display's modes in turn. The false
// returned past the last mode is what ends the constructor's loop; `mode` is not written then.
bool SystemDisplayMode(int index, FEGameOptions::DisplayMode& mode)
{
    DEVMODEA settings{};
    // Windows requires the structure's size to be set before the call.
    settings.dmSize = sizeof(settings);
    const DWORD which = index < 0 ? ENUM_CURRENT_SETTINGS : static_cast<DWORD>(index);
    if (!EnumDisplaySettingsA(nullptr, which, &settings))
        return false;
    mode.bitsPerPixel = settings.dmBitsPerPel;
    mode.width = settings.dmPelsWidth;
    mode.height = settings.dmPelsHeight;
    mode.refresh = settings.dmDisplayFrequency;
    return true;
}

std::wstring LocalisedId(const std::string& id)
{
    // Zero-filled, so a conversion that writes nothing gives an empty string.
    wchar_t out[kLocalisedRoom] = {};
    Localizer::ConvertLocIDToLocalized(id.c_str(), out, kLocalisedRoom);
    return out;
}

// The format from data filled with the tab button's text, never read as a printf format.
void ShowSubTitle(NewTextLabel* label, const std::wstring& format, InterfaceElement* element)
{
    // The cast gives null for a null element and for a tab that is not a text button; the
    // sub-title then keeps its last text.
    auto* button = dynamic_cast<TextButton*>(element);
    if (label == nullptr || button == nullptr)
        return;
    label->SetText(FormatTexts(format, {button->Text().GetText()}, kSubTitleRoom).c_str(), false);
}

// Null and buttons that are not radio buttons are ignored, so a screen may lack a tab button or
// use another kind.
void SelectRadio(InterfaceElement* element)
{
    if (auto* radio = dynamic_cast<RadioButton*>(element))
        radio->SetSelected(true);
}

// The four volume sliders with their do-nothing callbacks.
template <class Screen>
void ConnectVolumes(NewScrollBar* const (&bars)[4])
{
    struct Pair {
        void (*scroll)(InterfaceElement*, int);
        void (*released)(InterfaceElement*);
    };
    // The order must match AudioControls::volumes (sfx, speech, music, interface), because slider
    // i gets pair i.
    const Pair pairs[4] = {{&Screen::OnScrollSFXVolume, &Screen::OnScrollButtonReleasedSFXVolume},
                           {&Screen::OnScrollSpeechVolume, &Screen::OnScrollButtonReleasedSpeechVolume},
                           {&Screen::OnScrollMusicVolume, &Screen::OnScrollButtonReleasedMusicVolume},
                           {&Screen::OnScrollUIVolume, &Screen::OnScrollButtonReleasedUIVolume}};
    for (size_t i = 0; i < 4; ++i)
        if (bars[i] != nullptr) {
            bars[i]->m_scrollSignal.Connect(pairs[i].scroll);
            bars[i]->m_releaseSignal.Connect(pairs[i].released);
        }
}

// Callbacks are appended, so the order of the Connect calls is their order in the button's list;
// Bind relies on this for the tab buttons. A missing button is skipped.
void Connect(NewButton* button, NewButton::ClickedCallback callback)
{
    if (button != nullptr)
        button->m_buttonClickedCallbacks.push_back(callback);
}

// The shared reading and writing of the gameplay and audio controls of both screens.
struct GameplayControls {
    // A control that the screen lacks stays null. Without the order feedback bar, loading does
    // nothing for the delay and saving keeps the value in the record.
    NewScrollBar* orderFeedback = nullptr;
    NewButton* screenPan = nullptr;
    NewButton* dscl = nullptr;
    NewButton* military = nullptr;
    NewButton* rightClickMenu = nullptr;

    void Load(const ProfileGameplayOptions& g) const
    {
        SetPressed(screenPan, g.enablePan);
        SetPressed(dscl, g.enableDSCL);
        SetPressed(military, g.enableMilitary);
        SetPressed(rightClickMenu, g.enableRightClickMenu);
        if (orderFeedback != nullptr)
            orderFeedback->SetScalarScrollPosition(g.orderFeedbackDelay);
    }
    // Mouse sensitivity is left as it is.
    void Save(ProfileGameplayOptions& g) const
    {
        g.enablePan = Pressed(screenPan, g.enablePan);
        g.enableDSCL = Pressed(dscl, g.enableDSCL);
        g.enableMilitary = Pressed(military, g.enableMilitary);
        g.enableRightClickMenu = Pressed(rightClickMenu, g.enableRightClickMenu);
        if (orderFeedback != nullptr)
            g.orderFeedbackDelay = orderFeedback->GetScalarPosition();
    }
};

struct AudioControls {
    NewScrollBar* volumes[4] = {};  // sfx, speech, music, interface
    NewDropDownListBox* battleChatter = nullptr;

    void Load(const ProfileAudioOptions& a) const
    {
        // Same order as `volumes`; Save lists its targets in this order too, and the three must
        // change together.
        const float values[4] = {a.sfxVolume, a.speechVolume, a.musicVolume, a.uiVolume};
        for (size_t i = 0; i < 4; ++i)
            if (volumes[i] != nullptr)
                volumes[i]->SetScalarScrollPosition(values[i]);
        if (battleChatter == nullptr || battleChatter->ListBox() == nullptr)
            return;
        // The profile holds a fraction while the items carry hundredths as their custom data: 0.25
        // becomes 25 and selects the item with custom data 25.
        const double scaled = std::trunc(static_cast<double>(a.voiceFrequency) * 100.0);
        // The range is tested before the cast because converting a negative or too large double to
        // unsigned int is undefined. A frequency of -0.5 gives -50, fails the test and finds no
        // item; a NaN fails it as well.
        const ListBoxItem* item = scaled >= 0.0 && scaled <= 4294967295.0
                                      ? battleChatter->ListBox()->GetListBoxItemWithCustomData(
                                            static_cast<unsigned int>(scaled))
                                      : nullptr;
        // A frequency no item has leaves nothing selected (an earlier opening's choice must not
        // stay), so that saving keeps the stored frequency.
        if (item != nullptr)
            battleChatter->SelectItem(item->m_index);
        else
            battleChatter->ListBox()->DeselectAll();
    }
    // Channels, quality and the speech switches are left as they are; without a selected voice
    // item the frequency stays as it was.
    void Save(ProfileAudioOptions& a) const
    {
        float* values[4] = {&a.sfxVolume, &a.speechVolume, &a.musicVolume, &a.uiVolume};
        for (size_t i = 0; i < 4; ++i)
            if (volumes[i] != nullptr)
                *values[i] = volumes[i]->GetScalarPosition();
        // The reverse of the scaling in Load: custom data 25 is stored as 0.25.
        if (const ListBoxItem* item = SelectedItem(battleChatter))
            a.voiceFrequency = static_cast<float>(item->m_customData) / 100.0f;
    }
};

// The tab buttons and frames, in the order Gameplay, Audio, Video, Controls.
constexpr const char* kTabButtons[4] = {"m_btnGameplay", "m_btnAudio", "m_btnVideo", "m_btnControls"};
// A position in these arrays is the tab number used throughout: ShowTab, Open and
// SaveCurrentTabOptions all count on 0 to 3 meaning this order.
constexpr const char* kTabFrames[4] = {"m_tabGameplay", "m_tabAudio", "m_tabVideo", "m_tabControls"};

// What both screens find and handle alike: the sub-title, the tabs, the gameplay and audio
// controls and the controls frame.
struct ScreenParts {
    // The label's text as loaded, kept apart because ShowSubTitle overwrites the label with the
    // filled-in text.
    std::wstring subTitleFormat;
    NewTextLabel* lblSubTitle = nullptr;
    NewButton* tabButtons[4] = {};
    InterfaceElement* tabs[4] = {};
    GameplayControls gameplayControls;
    AudioControls audioControls;
    ControlsFrame* controls = nullptr;

    // Finds them in `screen` (the military-selection switch by its name there) and connects the
    // tab buttons, each to the screen's tab click and its own tab's callback, the tab click first
    // when `tabClickFirst`, and the volume sliders.
    template <class Screen>
    void Bind(NewUIScreen& screen, const char* military, bool tabClickFirst)
    {
        auto button = [&screen](const char* name) { return dynamic_cast<NewButton*>(screen.FindNamedElement(name)); };
        auto bar = [&screen](const char* name) { return dynamic_cast<NewScrollBar*>(screen.FindNamedElement(name)); };
        lblSubTitle = dynamic_cast<NewTextLabel*>(screen.FindNamedElement("m_lblSubTitle"));
        // Must be read before the first sub-title is shown; afterwards the label no longer holds
        // the format.
        if (lblSubTitle != nullptr)
            subTitleFormat = VRK::Game::GetFixedWideFormat(lblSubTitle->Text().GetText());
        // Same order as kTabButtons, since button i gets callback i.
        const NewButton::ClickedCallback own[4] = {&Screen::OnGameplayTab, &Screen::OnAudioTab, &Screen::OnVideoTab,
                                                   &Screen::OnControlsTab};
        for (size_t i = 0; i < 4; ++i) {
            tabButtons[i] = button(kTabButtons[i]);
            // Both settings attach the same two callbacks, in opposite order. With the tab click
            // first, going from Audio to Video runs OnTabClicked while the Audio frame is still
            // visible and then OnVideoTab, which swaps the frames.
            Connect(tabButtons[i], tabClickFirst ? &Screen::OnTabClicked : own[i]);
            Connect(tabButtons[i], tabClickFirst ? own[i] : &Screen::OnTabClicked);
            tabs[i] = screen.FindNamedElement(kTabFrames[i]);
        }
        gameplayControls.orderFeedback = bar("m_sbarOrderFeedback");
        gameplayControls.screenPan = button("m_chkScreenPan");
        gameplayControls.dscl = button("m_chkDSCL");
        // The two screens name this one switch differently, hence the parameter.
        gameplayControls.military = button(military);
        gameplayControls.rightClickMenu = button("m_chkRightClickMenu");
        const char* const volumes[4] = {"m_sbarSFXVolume", "m_sbarSpeechVolume", "m_sbarMusicVolume", "m_sbarUIVolume"};
        for (size_t i = 0; i < 4; ++i)
            audioControls.volumes[i] = bar(volumes[i]);
        audioControls.battleChatter = dynamic_cast<NewDropDownListBox*>(screen.FindNamedElement("m_comboBattleChatter"));
        ConnectVolumes<Screen>(audioControls.volumes);
    }
    // Shows tab `index` and hides the other three.
    void ShowTab(size_t index)
    {
        // A missing frame is skipped and the others still change. After this at most one of the
        // four frames is visible, which SaveCurrentTabOptions depends on.
        for (size_t i = 0; i < 4; ++i)
            if (tabs[i] != nullptr)
                tabs[i]->SetVisible(i == index);
    }
    // The tab `index` chosen as its button's click chooses it, its own callback before the tab click.
    template <class Screen>
    void Open(size_t index)
    {
        // The frame is shown before the tab click runs, so on the front-end screen the click saves
        // the tab just opened, not the one shown before. The widgets must therefore be loaded
        // first, or their old values would overwrite the working copy.
        SelectRadio(tabButtons[index]);
        ShowTab(index);
        Screen::OnTabClicked(tabButtons[index]);
    }
};

// The tab callbacks are static and have no object of their own; they go through ms_screen, and a
// click without a live screen does nothing.
template <class Screen>
void ShowTabOf(size_t index)
{
    if (Screen::ms_screen != nullptr)
        Screen::ms_screen->Parts().ShowTab(index);
}

}  // namespace

// ---- the front-end screen ----

struct FEGameOptions::FXEntry {
    // Serves two purposes: the frame's element name and the key that QueryFXOption compares with
    // its rows.
    std::string name;
    // A clone of the frame template. The title and the choices are found inside this clone and are
    // null when the template has none.
    InterfaceElement* frame = nullptr;
    NewTextLabel* title = nullptr;
    NewDropDownListBox* choices = nullptr;
};

// The option records here are working copies: the widgets save into them, and they reach the
// profile in Apply.
struct FEGameOptions::Data : ScreenParts {
    InterfaceElement* mouseSensitivity = nullptr;
    // Looked up only: nothing sets or reads them.
    InterfaceElement* battleChatterSwitch = nullptr;
    InterfaceElement* selectionSpeech = nullptr;
    InterfaceElement* voices[3] = {};
    InterfaceElement* videoPresets = nullptr;
    InterfaceElement* gamma = nullptr;
    NewDropDownListBox* videoResolution = nullptr;
    NewButton* vsync = nullptr;
    ListBoxItem* fxFrameToClone = nullptr;
    ListBoxItem* itemToClone = nullptr;
    NewListBox* fxContainer = nullptr;
    std::vector<FXEntry> fx;

    // The profile being edited, set on activation and null again on deactivation. Accepting and
    // restoring pass it through StillCurrent before they use it.
    PlayerProfile* profile = nullptr;
    ProfileAudioOptions audio;
    ProfileVideoOptions video;
    ProfileGameplayOptions gameplay;
    ProfileFXOptions fxOptions;
    // The video options as last loaded into the widgets. Apply compares the resolution with this
    // to decide whether to ask about a change.
    ProfileVideoOptions openingVideo;
};

FEGameOptions* FEGameOptions::ms_screen = nullptr;
// Replaceable source of display modes, called with -1 for the current mode. When it is null the
// constructor builds no resolution list.
bool (*FEGameOptions::s_displayMode)(int, DisplayMode&) = &SystemDisplayMode;

// Filters the display's modes down to distinct sizes, in the order given. The result is empty when
// no mode passes.
std::vector<std::pair<unsigned, unsigned>> FEGameOptions::OfferedResolutions(const DisplayMode& current,
                                                                            const std::vector<DisplayMode>& modes)
{
    std::vector<std::pair<unsigned, unsigned>> kept;
    for (const DisplayMode& mode : modes) {
        // A refresh rate of 0 passes as unspecified. With a current rate of 60, 32-bit modes at 60
        // and at 0 stay and one at 75 is dropped.
        if (mode.bitsPerPixel != 32 || (mode.refresh != 0 && mode.refresh != current.refresh))
            continue;
        // The bounds are inclusive: 1024 x 768 and 1920 x 1200 pass, 800 x 600 and 2560 x 1440 do
        // not.
        if (mode.width < 1024 || mode.width > 1920 || mode.height < 720 || mode.height > 1200)
            continue;
        const std::pair<unsigned, unsigned> size(mode.width, mode.height);
        bool seen = false;
        // A size that comes again, for instance at rate 60 and at rate 0, is offered once, at its
        // first position.
        for (const auto& k : kept)
            seen = seen || k == size;
        if (!seen)
            kept.push_back(size);
    }
    return kept;
}

FEGameOptions::FEGameOptions(const char* name) : NewUIScreen(name), m_data(new Data)
{
    ms_screen = this;
    // A list that already exists is kept, so the modes are enumerated only when there is none.
    if (pScreenResolutions != nullptr || s_displayMode == nullptr)
        return;
    DisplayMode current;
    s_displayMode(-1, current);
    std::vector<DisplayMode> modes;
    DisplayMode mode;
    // Runs until the source returns false, so any replacement of s_displayMode must refuse some
    // index or the loop does not end.
    for (int index = 0; s_displayMode(index, mode); ++index)
        modes.push_back(mode);
    pScreenResolutions = new std::vector<std::pair<unsigned, unsigned>>(OfferedResolutions(current, modes));
}

FEGameOptions::~FEGameOptions()
{
    // A later screen may have taken over ms_screen; its pointer must survive this destructor.
    if (ms_screen == this)
        ms_screen = nullptr;
    delete pScreenResolutions;
    // Reset so that the next front-end screen enumerates the display again instead of using a
    // deleted list.
    pScreenResolutions = nullptr;
}

ControlsFrame* FEGameOptions::GetControlsFrame() const { return m_data->controls; }
// The Working accessors hand out the copies themselves. A change made through one reaches the
// profile at the next Apply, unless saving the visible tab's widgets overwrites it first.
ProfileAudioOptions& FEGameOptions::WorkingAudio() { return m_data->audio; }
ProfileVideoOptions& FEGameOptions::WorkingVideo() { return m_data->video; }
ProfileGameplayOptions& FEGameOptions::WorkingGameplay() { return m_data->gameplay; }
ProfileFXOptions& FEGameOptions::WorkingFX() { return m_data->fxOptions; }
const ProfileVideoOptions& FEGameOptions::OpeningVideo() const { return m_data->openingVideo; }
const std::wstring& FEGameOptions::SubTitleFormat() const { return m_data->subTitleFormat; }

// In the order of the CustomFX table, one name for each row that was built.
std::vector<std::string> FEGameOptions::FXFrameNames() const
{
    std::vector<std::string> names;
    for (const FXEntry& entry : m_data->fx)
        names.push_back(entry.name);
    return names;
}

// Builds one effect row for each entry of the Lua table CustomFX. The list and both templates are
// looked up here because the rows need them before OnPostLoad runs.
void FEGameOptions::OnLoad(LuaConfig& config)
{
    Data& d = *m_data;
    d.fxContainer = dynamic_cast<NewListBox*>(FindNamedElement("m_frameFXOptionContainer"));
    d.fxFrameToClone = dynamic_cast<ListBoxItem*>(FindNamedElement("m_fxFrameToClone"));
    d.itemToClone = dynamic_cast<ListBoxItem*>(FindNamedElement("m_itemToClone"));
    // Without the table there are no rows, and loading and saving the effects then loop over
    // nothing.
    if (config.GetType("CustomFX") != LuaConfig::LT_Table)
        return;
    if (d.fxContainer == nullptr || d.fxFrameToClone == nullptr || d.itemToClone == nullptr) {
        dbWarningfAux(0, "Options screen %s: the effect list or its templates are missing; no effect choices",
                      GetName().c_str());
        return;
    }
    config.PushTable("CustomFX");
    // The keys are the strings "1", "2" and so on, and the first gap ends the list: entries 1, 2
    // and 4 give two rows.
    for (int n = 1;; ++n) {
        const std::string key = std::to_string(n);
        if (config.GetType(key.c_str()) != LuaConfig::LT_Table)
            break;
        config.PushTable(key.c_str());
        // Reads from the table just pushed and must leave the table stack as it found it, or the
        // PopTable below would remove the wrong table.
        FXEntry entry = LoadFXFrame(config);
        // The cast holds because LoadFXFrame puts nothing but a ListBoxItem into `frame`.
        d.fxContainer->InsertListBoxItem(static_cast<ListBoxItem*>(entry.frame), false);
        d.fx.push_back(entry);
        config.PopTable();
    }
    config.PopTable();
}

// Makes one effect row from the table on top of the config's stack. OnLoad has checked that both
// templates exist; they are dereferenced here without a test.
FEGameOptions::FXEntry FEGameOptions::LoadFXFrame(LuaConfig& config)
{
    Data& d = *m_data;
    FXEntry entry;
    config.GetString("name", entry.name);
    auto* frame = static_cast<ListBoxItem*>(d.fxFrameToClone->clone());
    frame->SetVisible(true);
    frame->SetName(entry.name.c_str());
    entry.frame = frame;
    // Searched in the clone, not in the screen, so that each row gets its own list and title.
    entry.choices = dynamic_cast<NewDropDownListBox*>(frame->FindNamedElement("m_comboFX"));
    entry.title = dynamic_cast<NewTextLabel*>(frame->FindNamedElement("m_lblFXTitle"));
    std::string text;
    if (config.GetString("title", text) && entry.title != nullptr)
        entry.title->SetText(LocalisedId(text).c_str(), false);
    // Kept for the loop below, because each choice carries the same help as its row; empty when
    // the table has no helpText.
    std::wstring help;
    if (config.GetString("helpText", text)) {
        help = LocalisedId(text);
        frame->SetHelpTip(help.c_str());
    }
    // A row without an "enabled" entry can be used.
    bool enabled = true;
    config.GetBool("enabled", enabled, true);
    if (entry.choices != nullptr && config.GetType("Choices") == LuaConfig::LT_Table) {
        config.PushTable("Choices");
        // Numbered like the rows, ending at the first gap. The profile stores the position of the
        // chosen item, so reordering the choices in the data changes what an already stored value
        // selects.
        for (int k = 1;; ++k) {
            const std::string key = std::to_string(k);
            if (config.GetType(key.c_str()) != LuaConfig::LT_Table)
                break;
            config.PushTable(key.c_str());
            std::string choice;
            config.GetString("text", choice);
            config.PopTable();
            auto* item = static_cast<ListBoxItem*>(d.itemToClone->clone());
            item->SetName("fxitem");
            item->SetVisible(true);
            item->SetHelpTip(help.c_str());
            item->SetText(LocalisedId(choice).c_str(), false);
            entry.choices->InsertListBoxItem(item, true);
        }
        config.PopTable();
    }
    if (entry.choices != nullptr)
        entry.choices->SetEnabled(enabled);
    return entry;
}

// Finds the widgets and connects the buttons, then fills the resolution box. The returns further
// down skip just that last part, so a step that must run regardless belongs above them.
void FEGameOptions::OnPostLoad()
{
    Data& d = *m_data;
    auto button = [this](const char* name) { return dynamic_cast<NewButton*>(FindNamedElement(name)); };
    auto combo = [this](const char* name) { return dynamic_cast<NewDropDownListBox*>(FindNamedElement(name)); };

    Connect(button("m_btnRestoreDefaultOptions"), &OnRestoreDefaultsClicked);
    Connect(button("m_btnAccept"), &OnAcceptClicked);
    // The tab being left is saved before the frames change.
    d.Bind<FEGameOptions>(*this, "m_chkMilitarySel", true);
    d.mouseSensitivity = FindNamedElement("m_sbarMouseSensitivity");
    d.battleChatterSwitch = FindNamedElement("m_chkBattleChatter");
    d.selectionSpeech = FindNamedElement("m_chkSelectionSpeech");
    d.voices[0] = FindNamedElement("m_radioVoice1");
    d.voices[1] = FindNamedElement("m_radioVoice2");
    d.voices[2] = FindNamedElement("m_radioVoice3");
    d.videoPresets = FindNamedElement("m_comboVideoPresets");
    d.videoResolution = combo("m_comboVideoResolution");
    d.gamma = FindNamedElement("m_sbarGamma");
    d.vsync = button("m_chkVsync");

    d.controls = MakeControlsFrame(*this);

    d.fxFrameToClone = dynamic_cast<ListBoxItem*>(FindNamedElement("m_fxFrameToClone"));
    d.itemToClone = dynamic_cast<ListBoxItem*>(FindNamedElement("m_itemToClone"));
    if (d.videoResolution == nullptr)
        return;
    // Items left from before would shift the positions and break the match with
    // pScreenResolutions.
    d.videoResolution->ClearListBox();
    if (d.itemToClone == nullptr || pScreenResolutions == nullptr)
        return;
    // In a window the height shown is at most what a window on this display can have.
    const bool fullscreen = macGameRendererIsFullscreen();
    // 0 stands for no limit, as in full screen.
    const int tallest = fullscreen ? 0 : Corvask_MaximumWindowHeight();
    for (const auto& [width, height] : *pScreenResolutions) {
        // Only the text is limited. With a tallest window of 1000, the size 1920 x 1200 reads
        // "1920 x 1000", while the list, and so the saved option, keeps 1200.
        int shown = static_cast<int>(height);
        if (!fullscreen && tallest > 0 && shown > tallest)
            shown = tallest;
        auto* item = static_cast<ListBoxItem*>(d.itemToClone->clone());
        item->SetName("rezitem");
        item->SetVisible(true);
        const std::wstring text = std::to_wstring(width) + L" x " + std::to_wstring(shown);
        item->SetText(text.c_str(), false);
        d.videoResolution->InsertListBoxItem(item, true);
    }
}

void FEGameOptions::OnActivate(bool activate)
{
    Data& d = *m_data;
    if (!activate) {
        d.profile = nullptr;
        // Ends a pending wait for a key, so that the next key press is not taken as a binding
        // after the screen has gone.
        ControlsFrame::CancelWaitingForInput();
        return;
    }
    d.profile = CurrentProfile();
    if (d.profile == nullptr) {
        dbWarningfAux(0, "Options screen %s: no current profile to edit", GetName().c_str());
        return;
    }
    // The order matters: the copies come from the profile, the widgets are filled from the copies,
    // and opening the tab saves widgets back into a copy.
    TakeWorkingCopies();
    d.openingVideo = d.video;
    LoadAllOptions();
    // The screen always opens on the Audio tab.
    d.Open<FEGameOptions>(1);
}

// Needs a non-null d.profile. Controls options are not among the copies, since the key bindings
// come from the application's own list.
void FEGameOptions::TakeWorkingCopies()
{
    Data& d = *m_data;
    const PlayerProfileGameOptions& options = d.profile->GetGameOptions();
    d.audio = options.GetAudioOptions();
    d.video = options.GetVideoOptions();
    d.gameplay = options.GetGameplayOptions();
    d.fxOptions = options.GetFXOptions();
}

// Fills the widgets of all tabs from the working copies, the hidden tabs included, because a tab
// click does not load anything.
void FEGameOptions::LoadAllOptions()
{
    Data& d = *m_data;
    LoadGameplayOptions();
    LoadAudioOptions();
    LoadVideoOptions();
    if (d.controls != nullptr && AppKeyBindings() != nullptr)
        d.controls->Refresh(*AppKeyBindings());
    LoadFXOptions();
    d.openingVideo = d.video;
}

void FEGameOptions::LoadGameplayOptions() { m_data->gameplayControls.Load(m_data->gameplay); }
void FEGameOptions::LoadAudioOptions() { m_data->audioControls.Load(m_data->audio); }

void FEGameOptions::LoadVideoOptions()
{
    Data& d = *m_data;
    SetPressed(d.vsync, d.video.enableVsync);
    if (d.videoResolution == nullptr || pScreenResolutions == nullptr)
        return;
    // The profile holds signed sizes and the list unsigned ones; the pair is converted once so
    // that it can be compared whole.
    const std::pair<unsigned, unsigned> wanted(static_cast<unsigned>(d.video.screenResolutionW),
                                               static_cast<unsigned>(d.video.screenResolutionH));
    // A size that is not offered leaves the selection as it is.
    for (size_t i = 0; i < pScreenResolutions->size(); ++i)
        if ((*pScreenResolutions)[i] == wanted) {
            // The position in the list is also the position in the box, as OnPostLoad adds one
            // item for each size.
            d.videoResolution->SelectItem(static_cast<int>(i));
            return;
        }
}

void FEGameOptions::LoadFXOptions()
{
    Data& d = *m_data;
    for (FXEntry& entry : d.fx) {
        // Stays negative when the name has no row in QueryFXOption. A negative stored value is
        // skipped in the same way, since it names no item.
        int value = -1;
        QueryFXOption(entry.name.c_str(), false, value, d.fxOptions);
        if (value < 0) {
            dbWarningfAux(0, "No mapping found for FX item with name %s", entry.name.c_str());
            continue;
        }
        if (entry.choices != nullptr)
            entry.choices->SelectItem(value);
    }
}

void FEGameOptions::SaveGameplayOptions() { m_data->gameplayControls.Save(m_data->gameplay); }
void FEGameOptions::SaveAudioOptions() { m_data->audioControls.Save(m_data->audio); }

void FEGameOptions::SaveVideoOptions()
{
    Data& d = *m_data;
    d.video.enableVsync = Pressed(d.vsync, d.video.enableVsync);
    const int index = SelectedIndex(d.videoResolution);
    // Only a position inside the list changes the size, so without a usable selection the stored
    // resolution stays.
    if (pScreenResolutions == nullptr || index < 0 || static_cast<size_t>(index) >= pScreenResolutions->size())
        return;
    // Takes the size from the list and not from the item's text, whose height may have been
    // limited for a window.
    d.video.screenResolutionW = static_cast<int32_t>((*pScreenResolutions)[static_cast<size_t>(index)].first);
    d.video.screenResolutionH = static_cast<int32_t>((*pScreenResolutions)[static_cast<size_t>(index)].second);
}

void FEGameOptions::SaveFXOptions()
{
    Data& d = *m_data;
    for (FXEntry& entry : d.fx) {
        int check = -1;
        // A trial read before the write: an effect whose name has no row comes back as -1 and is
        // reported and skipped.
        QueryFXOption(entry.name.c_str(), false, check, d.fxOptions);
        if (check < 0) {
            dbWarningfAux(0, "No mapping found for FX item with name %s", entry.name.c_str());
            continue;
        }
        int value = SelectedIndex(entry.choices);
        QueryFXOption(entry.name.c_str(), true, value, d.fxOptions);
    }
}

// Reads or writes one effect option by name. With `store` the value goes into the record,
// otherwise the record's value comes back. A null or unknown name sets `value` to -1 in both cases
// and leaves the record alone.
void FEGameOptions::QueryFXOption(const char* name, bool store, int& value, ProfileFXOptions& record)
{
    struct Row {
        const char* name;
        int32_t ProfileFXOptions::*field;
    };
    // One table serves both directions, so loading and saving cannot disagree about a field. A new
    // effect in the data needs a row here with the same name.
    static const Row kRows[] = {
        {"fxShadows", &ProfileFXOptions::shadows},
        {"fxDistanceFog", &ProfileFXOptions::distanceFog},
        {"fxDamageFX", &ProfileFXOptions::damageFX},
        {"fxHyperspaceQuality", &ProfileFXOptions::hyperspaceQuality},
        {"fxWeaponFX", &ProfileFXOptions::weaponFX},
        {"fxLightLOD", &ProfileFXOptions::lightLOD},
        {"fxGreebles", &ProfileFXOptions::greebles},
        {"fxAutoLOD", &ProfileFXOptions::autoLOD},
    };
    for (const Row& row : kRows)
        if (name != nullptr && std::string(name) == row.name) {
            if (store)
                record.*row.field = value;
            else
                value = record.*row.field;
            return;
        }
    value = -1;
}

// Saves the visible tab alone; the others were saved when they were left. The Controls tab has no
// branch because Apply takes the bindings straight from its frame.
void FEGameOptions::SaveCurrentTabOptions()
{
    Data& d = *m_data;
    auto visible = [](const InterfaceElement* tab) { return tab != nullptr && tab->GetVisible(); };
    if (visible(d.tabs[0])) {
        SaveGameplayOptions();
    } else if (visible(d.tabs[1])) {
        SaveAudioOptions();
    } else if (visible(d.tabs[2])) {
        // The effect rows are saved together with the Video tab.
        SaveVideoOptions();
        SaveFXOptions();
    }
}

// Takes the edits into the profile, saves and applies them, then closes the screen, or asks first
// when the resolution has changed.
void FEGameOptions::Apply()
{
    Data& d = *m_data;
    // The pointer dates from the activation, so it is checked again before it is used.
    d.profile = StillCurrent(d.profile);
    if (d.profile == nullptr) {
        dbWarningfAux(0, "Options screen %s: no profile to accept into", GetName().c_str());
        return;
    }
    // The tab on view has had no tab click since its last edits, so without this they would be
    // lost.
    SaveCurrentTabOptions();
    PlayerProfileGameOptions& options = d.profile->GetGameOptions();
    options.SetAudioOptions(d.audio);
    options.SetVideoOptions(d.video);
    options.SetGameplayOptions(d.gameplay);
    // A default record goes in here; the edited bindings are handed to the application's list
    // further down.
    options.SetControlsOptions(ProfileControlsOptions{});
    options.SetFXOptions(d.fxOptions);
    d.profile->Save();
    options.Apply();
    // The profile file takes these at its next save.
    if (d.controls != nullptr && AppKeyBindings() != nullptr)
        AppKeyBindings()->bind(d.controls->GetKeyBindings(), false);

    // Only the size counts: a changed vsync closes the screen without a question, while going from
    // 1280 x 720 to 1920 x 1080 asks.
    if (d.video.screenResolutionW == d.openingVideo.screenResolutionW &&
        d.video.screenResolutionH == d.openingVideo.screenResolutionH) {
        PreviousScreen(ST_Replace);
        return;
    }
    std::wstring question;
    // Without the question's text the screen stays open, the options saved and applied.
    if (StringTable::i() == nullptr || !StringTable::i()->GetString("RezChange", question)) {
        dbTracefAux("Options screen %s: no \"RezChange\" text; the new resolution waits for the next start",
                    GetName().c_str());
        return;
    }
    // The options are already saved and applied at this point. The screen stays open behind the
    // dialog, and the answer's callback carries on.
    MenuSupport::ShowYesNoDialog(question.c_str(), &ApplyRezChange_Yes, &ApplyRezChange_No);
}

void FEGameOptions::RestoreDefaults()
{
    Data& d = *m_data;
    d.profile = StillCurrent(d.profile);
    if (d.profile == nullptr)
        return;
    d.profile->RestoreDefaultGameOptions(true);
    // The profile already holds the defaults. Without fresh copies, the next Apply would write the
    // old working values over them.
    TakeWorkingCopies();
    LoadAllOptions();
}

void FEGameOptions::OnTabClicked(InterfaceElement* element)
{
    FEGameOptions* self = ms_screen;
    if (self == nullptr)
        return;
    // Has to run while the frame being left is still visible, because visibility decides what is
    // saved.
    self->SaveCurrentTabOptions();
    ControlsFrame::CancelWaitingForInput();
    ShowSubTitle(self->m_data->lblSubTitle, self->m_data->subTitleFormat, element);
}

void FEGameOptions::OnGameplayTab(InterfaceElement*) { ShowTabOf<FEGameOptions>(0); }

void FEGameOptions::OnAudioTab(InterfaceElement*) { ShowTabOf<FEGameOptions>(1); }

void FEGameOptions::OnVideoTab(InterfaceElement*) { ShowTabOf<FEGameOptions>(2); }

void FEGameOptions::OnControlsTab(InterfaceElement*) { ShowTabOf<FEGameOptions>(3); }

void FEGameOptions::OnRestoreDefaultsClicked(InterfaceElement*)
{
    // Nothing changes until the player confirms; the dialog calls OnRestoreDefaults_Yes for that.
    if (ms_screen != nullptr)
        AskRestoreDefaults(&OnRestoreDefaults_Yes);
}

void FEGameOptions::OnRestoreDefaults_Yes(InterfaceElement*)
{
    // Tested again, since the screen may have gone between the question and the answer.
    if (ms_screen != nullptr)
        ms_screen->RestoreDefaults();
}

void FEGameOptions::OnAcceptClicked(InterfaceElement*)
{
    if (ms_screen == nullptr)
        return;
    // Done before Apply reads the bindings from the controls frame, so that no key wait is pending
    // then.
    ControlsFrame::CancelWaitingForInput();
    ms_screen->Apply();
}

void FEGameOptions::ApplyRezChange_Yes(InterfaceElement*)
{
    if (ms_screen == nullptr)
        return;
    // The new size takes effect when the start-up list runs again, without the logo.
    if (g_optionsScreenApp.requestRestart != nullptr && g_optionsScreenApp.skipIntroMovie != nullptr) {
        *g_optionsScreenApp.skipIntroMovie = true;
        // Called after the flag is set, so that the restart already finds the logo switched off.
        g_optionsScreenApp.requestRestart();
    } else {
        dbTracefAux("Options screen: no application to restart; the new resolution waits for the next start");
    }
}

void FEGameOptions::ApplyRezChange_No(InterfaceElement*)
{
    FEGameOptions* self = ms_screen;
    NewUIScreenManager* screens = NewUIScreenManager::i();
    // Without a screen manager there is nothing to close the screen with, so the answer is
    // ignored.
    if (self == nullptr || screens == nullptr)
        return;
    // The new size stays in the profile for the next start.
    screens->DeactivateScreen(self);
    self->PreviousScreen(ST_Add);
}

// ---- the in-game screen ----

struct InGameOptions::Data : ScreenParts {
    // Looked up only.
    InterfaceElement* sfxChannels = nullptr;
};

InGameOptions* InGameOptions::ms_screen = nullptr;

InGameOptions::InGameOptions(const char* name) : NewUIScreen(name), m_data(new Data) { ms_screen = this; }

// Unlike the front-end destructor, this one leaves pScreenResolutions alone, as this screen does
// not use the list.
InGameOptions::~InGameOptions()
{
    if (ms_screen == this)
        ms_screen = nullptr;
}

ControlsFrame* InGameOptions::GetControlsFrame() const { return m_data->controls; }

void InGameOptions::OnPostLoad()
{
    Data& d = *m_data;
    Connect(dynamic_cast<NewButton*>(FindNamedElement("m_btnCancel")), &OnCancelClicked);
    Connect(dynamic_cast<NewButton*>(FindNamedElement("m_btnAccept")), &OnAcceptClicked);
    // Here the tab's own callback runs first.
    d.Bind<InGameOptions>(*this, "m_chkMilitarySelection", false);
    d.sfxChannels = FindNamedElement("m_sbarSFXChannels");
    d.controls = MakeControlsFrame(*this);
}

void InGameOptions::OnActivate(bool activate)
{
    Data& d = *m_data;
    if (!activate) {
        ControlsFrame::CancelWaitingForInput();
        return;
    }
    // Read from the profile at each opening, so edits dropped by a cancel are gone the next time.
    LoadGameplayOptions();
    LoadAudioOptions();
    if (d.controls != nullptr && AppKeyBindings() != nullptr)
        d.controls->Refresh(*AppKeyBindings());
    // The screen always opens on the Gameplay tab.
    d.Open<InGameOptions>(0);
}

// Without a current profile the widgets keep what they showed.
void InGameOptions::LoadGameplayOptions()
{
    if (PlayerProfile* profile = CurrentProfile())
        m_data->gameplayControls.Load(profile->GetGameOptions().GetGameplayOptions());
}

void InGameOptions::LoadAudioOptions()
{
    if (PlayerProfile* profile = CurrentProfile())
        m_data->audioControls.Load(profile->GetGameOptions().GetAudioOptions());
}

void InGameOptions::Apply()
{
    Data& d = *m_data;
    PlayerProfile* profile = CurrentProfile();
    if (profile == nullptr) {
        dbWarningfAux(0, "Options screen %s: no profile to accept into", GetName().c_str());
        return;
    }
    PlayerProfileGameOptions& options = profile->GetGameOptions();
    // Starting from the profile's own records carries over the fields that have no widget here,
    // such as the mouse sensitivity.
    ProfileGameplayOptions gameplay = options.GetGameplayOptions();
    ProfileAudioOptions audio = options.GetAudioOptions();
    const ProfileVideoOptions video = options.GetVideoOptions();
    // Reads the widgets of both tabs whether visible or not, because tab changes have saved
    // nothing.
    d.gameplayControls.Save(gameplay);
    d.audioControls.Save(audio);
    // The bindings are in the application's list before the save, so the saved profile holds them.
    if (d.controls != nullptr && AppKeyBindings() != nullptr) {
        KeyBindingList& bindings = *AppKeyBindings();
        bindings.bind(d.controls->GetKeyBindings(), false);
        // Optional hook, given the list after the new bindings are in it.
        if (g_optionsScreenApp.resetKeyBindings != nullptr)
            g_optionsScreenApp.resetKeyBindings(bindings);
    }
    options.SetGameplayOptions(gameplay);
    options.SetAudioOptions(audio);
    // Written back exactly as read; this screen does not edit video options.
    options.SetVideoOptions(video);
    profile->Save();
    options.Apply();
}

// Closing is all a cancel needs, as the edits exist in the widgets alone.
void InGameOptions::OnCancelClicked(InterfaceElement*)
{
    if (ms_screen != nullptr && NewUIScreenManager::i() != nullptr)
        NewUIScreenManager::i()->DeactivateScreen(ms_screen);
}

void InGameOptions::OnAcceptClicked(InterfaceElement*)
{
    InGameOptions* self = ms_screen;
    if (self == nullptr)
        return;
    // The screen closes afterwards even when Apply found no profile and stored nothing.
    self->Apply();
    if (NewUIScreenManager::i() != nullptr)
        NewUIScreenManager::i()->DeactivateScreen(self);
}

void InGameOptions::OnTabClicked(InterfaceElement* element)
{
    if (ms_screen == nullptr)
        return;
    // Nothing is saved on a tab change.
    ControlsFrame::CancelWaitingForInput();
    ShowSubTitle(ms_screen->m_data->lblSubTitle, ms_screen->m_data->subTitleFormat, element);
}

void InGameOptions::OnGameplayTab(InterfaceElement*) { ShowTabOf<InGameOptions>(0); }

void InGameOptions::OnAudioTab(InterfaceElement*) { ShowTabOf<InGameOptions>(1); }

// Shows the frame only: this screen binds no video widgets, and accepting reads none.
void InGameOptions::OnVideoTab(InterfaceElement*) { ShowTabOf<InGameOptions>(2); }

void InGameOptions::OnControlsTab(InterfaceElement*) { ShowTabOf<InGameOptions>(3); }

}  // namespace UI
