/*
 * Runs the options screen of the front end and of a running game. Opening it copies the current
 * profile's options into working copies and fills the controls from them; Accept reads the
 * controls back, stores the copies in the profile and applies them. A changed resolution is
 * applied at once and then has to be confirmed, with the former video options kept for going back.
 * Skins act immediately, so closing the screen sets them again from the profile. The signal
 * handlers are static and reach the screen through one shared pointer.
 */
#include "Source/Engine/Menus/OptionsScreen.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "Port/Corvask/Private/Corvask.h"
#include "Port/Corvask/Private/Mac/Corvask.Mac.h"
#include "Source/Engine/region.h"
#include "Source/Engine/ATI.h"
#include "Source/Engine/App/AppInit.h"
#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/Cursor.h"
#include "Source/Engine/mainScreen.h"
#include "Source/Engine/Menus/ControlsFrame.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/Menus/OptionsScreen_elements.h"
#include "Source/Engine/renderer.h"
#include "Source/Platform/WindowManage.h"
#include "Source/Render/GL/gfxEnv.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/Objects/FontSystem.h"
#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/StringTable.h"
#include "Source/UserInterface/TemplateControls.h"
#include "Source/UserInterface/UIDialog.h"
#include "VRK3/Private/VRK.Display.h"
#include "src/Foreign/ZRVVideo/ZRVVideo.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/Localizer/CheckedFormat.h"

namespace UI {

namespace {

// The seconds a new resolution waits for its confirmation.
constexpr float kResolutionConfirmSeconds = 30.0f;
// The colour of an FX choice the hardware cannot have.
constexpr Color_4b kUnusableChoiceColour{0x80, 0x80, 0x80, 0xFF};
// The HUD scale sliders and the anchors whose scale they show.
struct ScaleSlider {
    // The slider's element name in the screen file.
    const char* element;
    // The anchor whose scale LoadUIOptions asks the screen manager for.
    const char* anchor;
};
// The position in this table is also the index into Data::sbarScale. OnPostLoad and LoadUIOptions
// both walk it with a fixed count of 5, so a new row needs that array and both loops changed with
// it.
constexpr ScaleSlider kScaleSliders[] = {
    {"m_sbarSelectionHUDScale", "Taskbar_Selection_Scale"},
    {"m_sbarCommandHUDScale", "Taskbar_Cmd_Scale"},
    {"m_sbarTopMenusHUDScale", "Taskbar_TopMenus_Scale"},
    {"m_sbarUtilityIconsHUDScale", "Taskbar_UtilityIcons_Scale"},
    {"m_sbarBottomMiddleHUDScale", "Taskbar_BottomMiddle_Scale"},
};

std::wstring Localised(const char* text)
{
    // Room for 512 characters and the terminator. The buffer starts zeroed, so the result is an
    // empty text when the conversion writes nothing.
    wchar_t out[513] = {};
    Localizer::ConvertLocIDToLocalized(text, out, 513);
    return out;
}

// The width and height a resolution item carries.
void StoreSize(ListBoxItem& item, int width, int height)
{
    // Both numbers are kept as raw bytes, width first; memcpy avoids any need for the byte buffer
    // to be aligned for int. ReadSize has to use the same layout.
    item.m_ownedData.resize(2 * sizeof(int));
    std::memcpy(item.m_ownedData.data(), &width, sizeof(int));
    std::memcpy(item.m_ownedData.data() + sizeof(int), &height, sizeof(int));
}

// On failure width and height are left untouched. The callers rely on this: they put their
// fallback size into the two variables first and may then ignore the result.
bool ReadSize(const ListBoxItem* item, int& width, int& height)
{
    if (item == nullptr || item->m_ownedData.size() < 2 * sizeof(int))
        return false;
    std::memcpy(&width, item->m_ownedData.data(), sizeof(int));
    std::memcpy(&height, item->m_ownedData.data() + sizeof(int), sizeof(int));
    return true;
}

using namespace OptionsScreenElements;

// A volume outside 0 to 1 (or not a number) shows as the default.
float SaneVolume(float value) { return value >= 0.0f && value <= 1.0f ? value : 1.0f; }

// The default source of the video memory size; OnLoad calls it through s_videoMemoryBytes, which
// can be pointed at another function.
unsigned int MainDisplayVideoMemory() { return Corvask_GetMainDisplayVRAM(); }

}  // namespace

// The screen's elements and the options being edited. Element pointers stay null when the screen
// file lacks the element or has one of another type, so each use has to allow for null. The option
// copies are filled by TakeWorkingCopies and reach the profile when Apply stores them.
struct OptionsScreenSupport::Data {
    // The heading's text as loaded, used as a format into which OnTabClicked puts the selected
    // page's tab text.
    std::wstring subtitleFormat;

    NewButton* btnAccept = nullptr;
    NewButton* btnCancel = nullptr;
    NewButton* btnRestoreDefaults = nullptr;
    NewTextLabel* lblSubTitle = nullptr;
    TabControl* tabs = nullptr;
    InterfaceElement* tabGameplay = nullptr;
    InterfaceElement* tabAudio = nullptr;
    InterfaceElement* tabVideo = nullptr;
    InterfaceElement* tabControls = nullptr;
    InterfaceElement* tabUI = nullptr;
    ControlsFrame* controls = nullptr;

    // The controls from here to atiSkin are bound in OnPostLoad. The two video lists are bound for
    // the front end only and stay null in a running game.
    NewButton* chkScreenPan = nullptr;
    NewButton* chkDSCL = nullptr;
    NewButton* chkMilitarySel = nullptr;
    NewButton* chkRightClickMenu = nullptr;
    NewButton* chkGroupSelectionByStrikegroup = nullptr;
    NewScrollBar* sbarOrderFeedback = nullptr;
    NewScrollBar* sbarDotScale = nullptr;
    NewButton* chkSubtitles = nullptr;
    NewScrollBar* sbarSFXVolume = nullptr;
    NewScrollBar* sbarSpeechVolume = nullptr;
    NewScrollBar* sbarMusicVolume = nullptr;
    NewScrollBar* sbarUIVolume = nullptr;
    NewDropDownListBox* comboBattleChatter = nullptr;
    NewDropDownListBox* comboVideoResolution = nullptr;
    NewDropDownListBox* comboFullscreen = nullptr;
    // Same order as kScaleSliders.
    NewScrollBar* sbarScale[5] = {};
    NewButton* showTimer = nullptr;
    NewButton* notifications = nullptr;
    NewDropDownListBox* cursorSkin = nullptr;
    NewDropDownListBox* atiSkin = nullptr;
    // Looked up only: nothing sets or reads them.
    InterfaceElement* unused[6] = {};

    // The FX list and the templates below are found in OnLoad, before OnPostLoad runs; the
    // resolution and skin lists clone itemToClone as well.
    NewListBox* fxContainer = nullptr;
    ListBoxItem* fxFrameToClone = nullptr;
    ListBoxItem* itemToClone = nullptr;
    ListBoxItem* itemToCloneMax = nullptr;
    ListBoxItem* itemToCloneDef = nullptr;
    // One FX option: its name is both the row's element name and the name of the environment entry
    // that its choice is stored under.
    struct FXFrame {
        std::string name;
        InterfaceElement* frame = nullptr;
        NewTextLabel* title = nullptr;
        NewDropDownListBox* choices = nullptr;
    };
    std::vector<FXFrame> fxFrames;

    // Set while the screen is open and null after closing. The current profile can change in
    // between, so the handlers pass it through StillCurrent before using it.
    PlayerProfile* profile = nullptr;
    ProfileAudioOptions audio;
    ProfileVideoOptions video;
    ProfileGameplayOptions gameplay;
    ProfileFXOptions fx;
    ProfileUIOptions ui;
    // The video options the window last ran with. Apply compares against them to see whether the
    // window has to change, and a refused resolution goes back to them.
    ProfileVideoOptions videoInForce;
    // The profile's interface options as they were on opening, which Cancel puts back.
    ProfileUIOptions uiBackup;
};

OptionsScreenSupport* OptionsScreenSupport::ms_screen = nullptr;
int OptionsScreenSupport::ms_videoMemoryMiB = 0;
unsigned int (*OptionsScreenSupport::s_videoMemoryBytes)() = &MainDisplayVideoMemory;

OptionsScreenSupport::OptionsScreenSupport(const char* name) : NewUIScreen(name), m_data(new Data)
{
    // The last screen made owns the shared pointer that the static handlers use.
    ms_screen = this;
}

OptionsScreenSupport::~OptionsScreenSupport()
{
    // Cleared only by its owner, so that destroying an older screen does not cut off a newer one.
    if (ms_screen == this)
        ms_screen = nullptr;
}

ControlsFrame* OptionsScreenSupport::GetControlsFrame() const { return m_data->controls; }
ProfileAudioOptions& OptionsScreenSupport::WorkingAudio() { return m_data->audio; }
ProfileVideoOptions& OptionsScreenSupport::WorkingVideo() { return m_data->video; }
ProfileGameplayOptions& OptionsScreenSupport::WorkingGameplay() { return m_data->gameplay; }
ProfileFXOptions& OptionsScreenSupport::WorkingFX() { return m_data->fx; }
ProfileUIOptions& OptionsScreenSupport::WorkingUI() { return m_data->ui; }
const ProfileVideoOptions& OptionsScreenSupport::VideoInForce() const { return m_data->videoInForce; }

std::vector<std::string> OptionsScreenSupport::FXFrameNames() const
{
    std::vector<std::string> names;
    for (const Data::FXFrame& frame : m_data->fxFrames)
        names.push_back(frame.name);
    return names;
}

// ---- loading the FX frames ----

void OptionsScreenSupport::OnLoad(LuaConfig& config)
{
    // The source gives bytes, and shifting right by 20 makes whole MiB: 536870912 becomes 512.
    // Without a source the size is 0, which counts as little memory in UsableFXChoices.
    const unsigned int bytes = s_videoMemoryBytes != nullptr ? s_videoMemoryBytes() : 0;
    ms_videoMemoryMiB = static_cast<int>(bytes >> 20);
    Data& d = *m_data;
    d.fxContainer = dynamic_cast<NewListBox*>(FindNamedElement("m_frameFXOptionContainer"));
    d.fxFrameToClone = dynamic_cast<ListBoxItem*>(FindNamedElement("m_fxFrameToClone"));
    // This template is looked up before the early returns below because OnPostLoad also clones it
    // for the skin lists, which do not depend on an FX table.
    d.itemToClone = dynamic_cast<ListBoxItem*>(FindNamedElement("m_itemToClone"));
    d.itemToCloneMax = dynamic_cast<ListBoxItem*>(FindNamedElement("m_itemToClone_MAX"));
    d.itemToCloneDef = dynamic_cast<ListBoxItem*>(FindNamedElement("m_itemToClone_DEF"));
    if (config.GetType("CustomFX") != LuaConfig::LT_Table)
        return;
    // From here on the frame and item templates and the list are known to exist, so the loop
    // clones and inserts without testing them again. The MAX and DEF templates stay optional.
    if (d.fxContainer == nullptr || d.fxFrameToClone == nullptr || d.itemToClone == nullptr) {
        dbWarningfAux(0, "Options screen %s: the FX list or its templates are missing; no FX choices", GetName().c_str());
        return;
    }
    config.PushTable("CustomFX");
    // The entries are keyed "1", "2" and so on; the first number without a table ends the list, so
    // entries after a gap are not read.
    for (int index = 1;; ++index) {
        const std::string key = std::to_string(index);
        if (config.GetType(key.c_str()) != LuaConfig::LT_Table)
            break;
        config.PushTable(key.c_str());
        std::string name;
        // An entry without a name is skipped, but its table is still popped at the end of the loop
        // body.
        if (config.GetString("name", name) && !name.empty()) {
            Data::FXFrame fx;
            fx.name = name;
            auto* frame = static_cast<ListBoxItem*>(d.fxFrameToClone->clone());
            frame->SetVisible(true);
            frame->SetName(name.c_str());
            fx.frame = frame;
            fx.choices = dynamic_cast<NewDropDownListBox*>(frame->FindNamedElement("m_comboFX"));
            fx.title = dynamic_cast<NewTextLabel*>(frame->FindNamedElement("m_lblFXTitle"));
            std::string text;
            if (fx.title != nullptr && config.GetString("title", text))
                fx.title->SetText(Localised(text.c_str()).c_str(), false);
            std::wstring help;
            if (config.GetString("helpText", text)) {
                help = Localised(text.c_str());
                frame->SetHelpTip(help.c_str());
            }
            // A mask names an environment entry; when that is below 1 the frame is hidden. It
            // still goes into the list and into fxFrames, so its option is loaded and saved like
            // the others.
            if (config.GetString("mask", text) && GFX_envGetEntry(GFX_identGenStr(text.c_str(), true)) < 1)
                frame->SetVisible(false);
            // Both limits are looked up from the option's name with a suffix. A negative result
            // switches the matching template off in the choice loop.
            const int max = GFX_envGetEntryStatic(GFX_identGenStr((name + "_MAX").c_str(), true));
            const int def = GFX_envGetEntryStatic(GFX_identGenStr((name + "_DEF").c_str(), true));
            if (fx.choices != nullptr && config.GetType("Choices") == LuaConfig::LT_Table) {
                config.PushTable("Choices");
                // Choices are numbered from 0 in the list and from 1 in the table, so j = 0 reads
                // key "1".
                for (int j = 0;; ++j) {
                    const std::string choiceKey = std::to_string(j + 1);
                    const int type = config.GetType(choiceKey.c_str());
                    if (type == LuaConfig::LT_Nil)
                        break;
                    const ListBoxItem* model = d.itemToClone;
                    // With max 2 and def 1, choice 0 gets the plain template, 1 the DEF one, 2 the
                    // plain one and 3 the MAX one. The MAX test comes first, so it wins for a
                    // default that lies above the maximum.
                    if (max >= 0 && j > max && d.itemToCloneMax != nullptr)
                        model = d.itemToCloneMax;
                    else if (def >= 0 && j == def && d.itemToCloneDef != nullptr)
                        model = d.itemToCloneDef;
                    auto* item = static_cast<ListBoxItem*>(model->clone());
                    item->SetName("fxitem");
                    item->SetVisible(true);
                    item->SetHelpTip(help.c_str());
                    std::string choice;
                    // A choice is either a table with a "text" entry or the text itself.
                    if (type == LuaConfig::LT_Table) {
                        config.PushTable(choiceKey.c_str());
                        config.GetString("text", choice);
                        config.PopTable();
                    } else {
                        config.GetString(choiceKey.c_str(), choice);
                    }
                    item->SetText(Localised(choice.c_str()).c_str(), false);
                    fx.choices->InsertListBoxItem(item, false);
                }
                config.PopTable();
                fx.choices->SetEnabled(true);
            }
            d.fxContainer->InsertListBoxItem(frame, false);
            // The vector keeps the order of the rows; loading, saving and the resolution limits
            // all walk it.
            d.fxFrames.push_back(fx);
        }
        // Matches the push of this entry. Each push needs its pop, or the next numeric key would
        // be looked up inside the wrong table.
        config.PopTable();
    }
    config.PopTable();
}

// ---- binding ----

void OptionsScreenSupport::OnPostLoad()
{
    Data& d = *m_data;
    // These three helpers give null for an element that is missing or of another type.
    auto button = [this](const char* name) { return dynamic_cast<NewButton*>(FindNamedElement(name)); };
    auto bar = [this](const char* name) { return dynamic_cast<NewScrollBar*>(FindNamedElement(name)); };
    auto combo = [this](const char* name) { return dynamic_cast<NewDropDownListBox*>(FindNamedElement(name)); };

    d.btnAccept = button("m_btnAccept");
    if (d.btnAccept == nullptr) {
        // Without its accept button the screen could never take anything back: it stays inert.
        dbWarningfAux(0, "Options screen %s has no \"m_btnAccept\"; the screen does nothing", GetName().c_str());
        m_bound = false;
        return;
    }
    // The accept, cancel, restore and tab handlers test this flag, as does OnActivate, so a screen
    // without its accept button is never filled.
    m_bound = true;
    d.btnAccept->m_clickSignal.Connect(&OnAcceptClicked);
    if ((d.btnCancel = button("m_btnCancel")) != nullptr)
        d.btnCancel->m_clickSignal.Connect(&OnCancelClicked);
    if ((d.btnRestoreDefaults = button("m_btnRestoreDefaultOptions")) != nullptr)
        d.btnRestoreDefaults->m_clickSignal.Connect(&OnRestoreDefaultsClicked);

    d.lblSubTitle = dynamic_cast<NewTextLabel*>(FindNamedElement("m_lblSubTitle"));
    // The format has to be taken now: OnTabClicked later overwrites the label with the finished
    // heading.
    if (d.lblSubTitle != nullptr)
        d.subtitleFormat = VRK::Game::GetFixedWideFormat(d.lblSubTitle->Text().GetText());

    d.tabs = dynamic_cast<TabControl*>(FindNamedElement("m_optionTabControl"));
    if (d.tabs != nullptr) {
        d.tabs->m_tabSelectedSignal.Connect(&OnTabClicked);
        // The tab buttons are made from a style without names: each takes its page's name with
        // "_button", so that scripts (and input scripts) can reach it.
        for (TabPage* page : d.tabs->Pages())
            if (page->m_tabButton != nullptr)
                page->m_tabButton->SetName((page->GetName() + "_button").c_str());
    }
    d.tabGameplay = FindNamedElement("m_tabGameplay");
    d.tabAudio = FindNamedElement("m_tabAudio");
    d.tabVideo = FindNamedElement("m_tabVideo");
    d.tabControls = FindNamedElement("m_tabControls");
    d.tabUI = FindNamedElement("m_tabUI");

    d.chkScreenPan = button("m_chkScreenPan");
    d.chkDSCL = button("m_chkDSCL");
    d.chkMilitarySel = button("m_chkMilitarySel");
    d.chkRightClickMenu = button("m_chkRightClickMenu");
    d.chkGroupSelectionByStrikegroup = button("m_chkGroupSelectionByStrikegroup");
    d.sbarOrderFeedback = bar("m_sbarOrderFeedback");
    d.sbarDotScale = bar("m_sbarDotScale");
    d.chkSubtitles = button("m_chkSubtitles");
    d.sbarSFXVolume = bar("m_sbarSFXVolume");
    d.sbarSpeechVolume = bar("m_sbarSpeechVolume");
    d.sbarMusicVolume = bar("m_sbarMusicVolume");
    d.sbarUIVolume = bar("m_sbarUIVolume");
    d.comboBattleChatter = combo("m_comboBattleChatter");
    // Looked up by table position, which keeps each slider beside its anchor for LoadUIOptions.
    for (size_t i = 0; i < 5; ++i)
        d.sbarScale[i] = bar(kScaleSliders[i].element);
    d.showTimer = button("m_showtimer");
    d.notifications = button("m_notifications");
    d.cursorSkin = combo("m_cursorSkin");
    d.atiSkin = combo("m_atiSkin");
    const char* const unused[6] = {"m_sbarMouseSensitivity", "m_chkBattleChatter", "m_chkSelectionSpeech",
                                   "m_radioVoice1",          "m_radioVoice2",      "m_radioVoice3"};
    for (size_t i = 0; i < 6; ++i)
        d.unused[i] = FindNamedElement(unused[i]);

    // Pairs each volume bar with its two handlers: one for movement, one for the release of the
    // scroll button.
    struct {
        NewScrollBar* bar;
        void (*scroll)(InterfaceElement*, float);
        void (*released)(InterfaceElement*);
    } volumes[] = {{d.sbarSFXVolume, &OnScrollSFXVolume, &OnScrollButtonReleasedSFXVolume},
                   {d.sbarSpeechVolume, &OnScrollSpeechVolume, &OnScrollButtonReleasedSpeechVolume},
                   {d.sbarMusicVolume, &OnScrollMusicVolume, &OnScrollButtonReleasedMusicVolume},
                   {d.sbarUIVolume, &OnScrollUIVolume, &OnScrollButtonReleasedUIVolume}};
    for (const auto& volume : volumes)
        if (volume.bar != nullptr) {
            volume.bar->m_scrollSignal.Connect(volume.scroll);
            volume.bar->m_releaseSignal.Connect(volume.released);
        }

    // In a running game both video lists stay null. LoadVideoOptions, SaveVideoOptions and
    // RebuildResolutions return on that, so the resolution cannot be changed from there.
    if (!m_inGame) {
        d.comboVideoResolution = combo("m_comboVideoResolution");
        d.comboFullscreen = combo("m_comboFullscreen");
        if (d.comboVideoResolution != nullptr) {
            // The resolutions are gathered again each time the list opens, since the window may
            // have moved to another display.
            d.comboVideoResolution->m_showSignal.Connect(&OnShowResolutions);
            if (d.comboVideoResolution->ListBox() != nullptr)
                d.comboVideoResolution->ListBox()->m_itemSelectedSignal.Connect(&OnResolutionSel);
        }
        // The modes offered depend on full screen or windowed, so closing that list rebuilds the
        // resolutions.
        if (d.comboFullscreen != nullptr)
            d.comboFullscreen->m_hideSignal.Connect(&OnHideFullscreen);
    }

    d.controls = MakeControlsFrame(*this);

    // The skin items are clones of the FX item template found in OnLoad; without it the skin lists
    // stay empty.
    if (d.cursorSkin != nullptr && g_pCursor != nullptr && d.itemToClone != nullptr) {
        for (int i = 0; i < g_pCursor->getSkinCount(); ++i) {
            auto* item = static_cast<ListBoxItem*>(d.itemToClone->clone());
            item->SetName("fxitem");
            item->SetVisible(true);
            item->SetText(Localised(g_pCursor->getSkinDisplayName(i)).c_str(), false);
            // The skin's index travels with the item: the select and enter handlers read it back
            // rather than trusting the row's position.
            item->m_customData = static_cast<uint64_t>(i);
            item->SetHelpTip(d.cursorSkin->GetHelpTip().c_str());
            // Pointing at an item shows its cursor at once, and leaving it brings back the chosen
            // one.
            item->MouseSignalOf(MS_Enter).Connect(&OnCursorSkinEnter);
            item->MouseSignalOf(MS_Exit).Connect(&OnCursorSkinExit);
            d.cursorSkin->InsertListBoxItem(item, false);
        }
        if (d.cursorSkin->ListBox() != nullptr)
            d.cursorSkin->ListBox()->m_itemSelectedSignal.Connect(&OnCursorSkinSel);
    }
    if (d.atiSkin != nullptr && d.itemToClone != nullptr) {
        for (int i = 0; i < ATISkins::getSkinCount(); ++i) {
            auto* item = static_cast<ListBoxItem*>(d.itemToClone->clone());
            item->SetName("fxitem");
            item->SetVisible(true);
            item->SetText(Localised(ATISkins::getSkinDisplayName(i).c_str()).c_str(), false);
            item->m_customData = static_cast<uint64_t>(i);
            item->SetHelpTip(d.atiSkin->GetHelpTip().c_str());
            d.atiSkin->InsertListBoxItem(item, false);
        }
        if (d.atiSkin->ListBox() != nullptr)
            d.atiSkin->ListBox()->m_itemSelectedSignal.Connect(&OnATISkinSel);
    }
}

// ---- activation ----

void OptionsScreenSupport::OnActivate(bool activate)
{
    if (!m_bound)
        return;
    Data& d = *m_data;
    if (activate) {
        // Without a profile nothing is copied or filled, and d.profile stays null, which makes
        // Accept end with a warning.
        d.profile = CurrentProfile();
        if (d.profile == nullptr) {
            dbWarningfAux(0, "Options screen %s: no current profile to edit", GetName().c_str());
            return;
        }
        TakeWorkingCopies();
        // Taken before the controls are filled; LoadAllOptions sets it once more at its end.
        d.videoInForce = d.video;
        LoadAllOptions();
        // Read from the profile and not from the working copy, which the skin handlers change
        // while the screen is open.
        d.profile->GetGameOptions().GetUIOptions(d.uiBackup);
        if (d.tabs != nullptr && d.tabVideo != nullptr) {
            const bool already = d.tabs->SelectedPage() == d.tabVideo;
            d.tabs->SelectTab("m_tabVideo");
            // A page chosen already fires nothing: the heading is filled all the same.
            if (already)
                OnTabClicked(d.tabs, 0);
        }
        return;
    }
    // Null when the profile edited here is no longer the current one; the skins are then left
    // alone.
    d.profile = StillCurrent(d.profile);
    if (d.profile != nullptr) {
        ProfileUIOptions stored;
        // Skins tried out on the screen are already active. Setting them from the stored options
        // keeps the new ones after Accept and brings the old ones back after Cancel, so the
        // profile must be up to date before the screen closes.
        d.profile->GetGameOptions().GetUIOptions(stored);
        if (g_pCursor != nullptr)
            g_pCursor->setSkinActive(0, stored.cursorSkin.c_str());
        ATISkins::setSkinActive(0, stored.atiSkin.c_str());
    }
    d.profile = nullptr;
    // A key assignment still waiting for its key must not outlive the screen. The key bindings are
    // then executed on the main region, with or without a profile.
    ControlsFrame::CancelWaitingForInput();
    if (region* main = MainScreen::MainRegion())
        AppObj::Instance()->GetKeyBindingList().executeBindings(main);
}

// Needs a non-null profile: both callers, OnActivate and RestoreDefaults, test it first. Whatever
// was edited in the working copies before is lost.
void OptionsScreenSupport::TakeWorkingCopies()
{
    Data& d = *m_data;
    const PlayerProfileGameOptions& options = d.profile->GetGameOptions();
    d.audio = options.GetAudioOptions();
    d.video = options.GetVideoOptions();
    d.gameplay = options.GetGameplayOptions();
    options.GetFXOptions(d.fx);
    options.GetUIOptions(d.ui);
}

// Fills the controls from the working copies, not from the profile. The order matters: the
// resolution has to be selected and the FX choices set before UpdateFXOptionsBasedOnResolution
// reads the one and lowers the others. Run earlier, its lowered choices would be overwritten by
// LoadFXOptions.
void OptionsScreenSupport::LoadAllOptions()
{
    Data& d = *m_data;
    LoadGameplayOptions();
    LoadAudioOptions();
    LoadVideoOptions();
    if (d.controls != nullptr)
        d.controls->Refresh(AppObj::Instance()->GetKeyBindingList());
    LoadFXOptions();
    LoadUIOptions();
    UpdateFXOptionsBasedOnResolution();
    d.videoInForce = d.video;
}

void OptionsScreenSupport::LoadGameplayOptions()
{
    Data& d = *m_data;
    SetPressed(d.chkScreenPan, d.gameplay.enablePan);
    SetPressed(d.chkDSCL, d.gameplay.enableDSCL);
    SetPressed(d.chkMilitarySel, d.gameplay.enableMilitary);
    SetPressed(d.chkRightClickMenu, d.gameplay.enableRightClickMenu);
    SetPressed(d.chkGroupSelectionByStrikegroup, d.gameplay.groupSelectionByStrikegroup);
    // This bar is set by its scalar position, the dot scale bar by its scroll position.
    // SaveGameplayOptions reads each with the matching getter; mixing the two would store a value
    // of the wrong scale.
    if (d.sbarOrderFeedback != nullptr)
        d.sbarOrderFeedback->SetScalarScrollPosition(d.gameplay.orderFeedbackDelay);
    if (d.sbarDotScale != nullptr)
        d.sbarDotScale->SetScrollPosition(d.gameplay.dotScale);
    SetPressed(d.chkSubtitles, d.gameplay.enableSubtitles);
}

void OptionsScreenSupport::LoadAudioOptions()
{
    Data& d = *m_data;
    // The working copy itself is corrected, so a bad stored volume is replaced in the profile on
    // Accept even when its bar is missing.
    d.audio.sfxVolume = SaneVolume(d.audio.sfxVolume);
    d.audio.speechVolume = SaneVolume(d.audio.speechVolume);
    d.audio.musicVolume = SaneVolume(d.audio.musicVolume);
    d.audio.uiVolume = SaneVolume(d.audio.uiVolume);
    const std::pair<NewScrollBar*, float> volumes[] = {{d.sbarSFXVolume, d.audio.sfxVolume},
                                                       {d.sbarSpeechVolume, d.audio.speechVolume},
                                                       {d.sbarMusicVolume, d.audio.musicVolume},
                                                       {d.sbarUIVolume, d.audio.uiVolume}};
    for (const auto& [bar, value] : volumes)
        if (bar != nullptr)
            bar->SetScalarScrollPosition(value);
    if (d.comboBattleChatter != nullptr && d.comboBattleChatter->ListBox() != nullptr) {
        NewListBox* list = d.comboBattleChatter->ListBox();
        // The items carry the frequency in percent: 0.5 looks for item 50, and a negative value
        // looks for 0. The clamp comes before the conversion because converting a negative float
        // to unsigned is undefined.
        const auto wanted = static_cast<unsigned int>(std::max(0.0f, d.audio.voiceFrequency * 100.0f));
        // A frequency no item has shows (and keeps) the default, 1.
        if (list->GetListBoxItemWithCustomData(wanted) == nullptr) {
            d.audio.voiceFrequency = 1.0f;
            d.comboBattleChatter->SelectItemWithCustomData(100u);
        } else {
            d.comboBattleChatter->SelectItemWithCustomData(wanted);
        }
    }
}

void OptionsScreenSupport::LoadVideoOptions()
{
    Data& d = *m_data;
    if (d.comboFullscreen == nullptr || d.comboVideoResolution == nullptr)
        return;
    // Item 0 is windowed and item 1 full screen; SaveVideoOptions and RebuildResolutions read it
    // the same way. It is selected before the rebuild because the rebuild takes its mode from this
    // list.
    d.comboFullscreen->SelectItem(d.video.screenFullscreen ? 1 : 0);
    RebuildResolutions();
}

void OptionsScreenSupport::LoadFXOptions()
{
    Data& d = *m_data;
    for (Data::FXFrame& frame : d.fxFrames) {
        // A frame whose name has no entry in the profile's FX options keeps its present selection,
        // and so does one whose value is negative.
        int value = -1;
        if (frame.choices == nullptr || !QueryFXOption(frame.name.c_str(), false, value, d.fx))
            continue;
        if (value >= 0)
            frame.choices->SelectItem(value);
    }
}

void OptionsScreenSupport::LoadUIOptions()
{
    Data& d = *m_data;
    if (NewUIScreenManager* screens = NewUIScreenManager::i()) {
        for (size_t i = 0; i < 5; ++i) {
            // These values stand in the array before the call. Only values[4] goes to the slider,
            // and a slider whose anchor is not found is not moved.
            float values[7] = {0, 0, 0, 0, 1, 1, 1};
            if (d.sbarScale[i] != nullptr && screens->Anchor_GetElements(kScaleSliders[i].anchor, values))
                d.sbarScale[i]->SetScrollPosition(values[4]);
        }
    }
    SetPressed(d.showTimer, d.ui.showTimer);
    SetPressed(d.notifications, d.ui.notifications);
    // The selection follows the skin that is active now, not the name in the working copy.
    if (d.cursorSkin != nullptr && g_pCursor != nullptr)
        d.cursorSkin->SelectItemWithCustomData(static_cast<unsigned int>(g_pCursor->getSkinActive()));
    // A negative index, where no skin is active, selects item 0.
    if (d.atiSkin != nullptr)
        d.atiSkin->SelectItemWithCustomData(static_cast<unsigned int>(std::max(0, ATISkins::getSkinActive())));
}

void OptionsScreenSupport::SaveGameplayOptions()
{
    Data& d = *m_data;
    ProfileGameplayOptions& g = d.gameplay;
    g.enablePan = Pressed(d.chkScreenPan, g.enablePan);
    g.enableDSCL = Pressed(d.chkDSCL, g.enableDSCL);
    g.enableMilitary = Pressed(d.chkMilitarySel, g.enableMilitary);
    g.enableRightClickMenu = Pressed(d.chkRightClickMenu, g.enableRightClickMenu);
    g.groupSelectionByStrikegroup = Pressed(d.chkGroupSelectionByStrikegroup, g.groupSelectionByStrikegroup);
    // Without its bar the working value stays as it was copied from the profile; the same goes for
    // the dot scale.
    if (d.sbarOrderFeedback != nullptr)
        g.orderFeedbackDelay = d.sbarOrderFeedback->GetScalarPosition();
    if (d.sbarDotScale != nullptr)
        g.dotScale = d.sbarDotScale->GetScrollPosition();
    g.enableSubtitles = Pressed(d.chkSubtitles, g.enableSubtitles);
}

void OptionsScreenSupport::SaveAudioOptions()
{
    Data& d = *m_data;
    // The second member points into the working copy, so the loop writes each bar's position
    // straight to its option. A missing bar leaves its volume alone.
    const std::pair<NewScrollBar*, float*> volumes[] = {{d.sbarSFXVolume, &d.audio.sfxVolume},
                                                        {d.sbarSpeechVolume, &d.audio.speechVolume},
                                                        {d.sbarMusicVolume, &d.audio.musicVolume},
                                                        {d.sbarUIVolume, &d.audio.uiVolume}};
    for (const auto& [bar, value] : volumes)
        if (bar != nullptr)
            *value = bar->GetScalarPosition();
    // The reverse of LoadAudioOptions: item 50 is stored as 0.5. With no item selected the
    // frequency stays.
    if (const ListBoxItem* item = SelectedItem(d.comboBattleChatter))
        d.audio.voiceFrequency = static_cast<float>(item->m_customData) / 100.0f;
}

void OptionsScreenSupport::SaveVideoOptions()
{
    Data& d = *m_data;
    if (d.comboFullscreen == nullptr || d.comboVideoResolution == nullptr)
        return;
    // The zeros never reach the options: ReadSize sets both numbers or returns false, and then the
    // former size stays, as with an empty resolution list.
    int width = 0, height = 0;
    if (ReadSize(SelectedItem(d.comboVideoResolution), width, height)) {
        d.video.screenResolutionW = width;
        d.video.screenResolutionH = height;
    }
    // Any selection other than item 1 counts as windowed.
    d.video.screenFullscreen = SelectedIndex(d.comboFullscreen) == 1;
    VRK_SetFullScreenPref(d.video.screenFullscreen);
}

void OptionsScreenSupport::SaveFXOptions()
{
    Data& d = *m_data;
    for (Data::FXFrame& frame : d.fxFrames) {
        // The choice's position in the list is the stored value, so the order of the choices in
        // the screen file must match the option's values.
        int value = SelectedIndex(frame.choices);
        QueryFXOption(frame.name.c_str(), true, value, d.fx);
    }
}

// Reads or writes one FX option in the given set; false when the set has no entry of that name.
// Writing changes only the chosen value. Reading takes the chosen value unless it is -1, then the
// value to set if it is not negative, else the current one: chosen -1, toSet 2 and current 1 give
// 2, while toSet -1 gives 1.
bool OptionsScreenSupport::QueryFXOption(const char* name, bool set, int& value, ProfileFXOptions& fx)
{
    const auto found = fx.entries.find(GFX_identGenStr(name, true));
    if (found == fx.entries.end())
        return false;
    envEntry& entry = found->second;
    if (set) {
        entry.chosen = value;
    } else {
        value = entry.chosen != -1 ? entry.chosen : entry.toSet >= 0 ? entry.toSet : entry.current;
    }
    return true;
}

// ---- resolutions ----

void OptionsScreenSupport::ModeBounds(int width, int height, int bits, int refresh, deviceMode& minimum,
                                      deviceMode& maximum, deviceMode& preferred)
{
    // The minimum never exceeds the given size, so a small display still has a range to search.
    // For 1366 x 768 the minimum is 1024 x 720 with area 737280, the maximum 1366 x 768 with area
    // 1049088, and the preferred area is 2098176.
    minimum = deviceMode{};
    minimum.width = std::min(width, 1024);
    minimum.height = std::min(height, 720);
    minimum.area = minimum.width * minimum.height;
    maximum = deviceMode{};
    maximum.width = std::min(width, 5120);
    maximum.height = std::min(height, 2880);
    // The area comes from the size as given, not from the clipped one: the full screen call with
    // 16000 x 16000 gives 256000000, and twice that still fits an int.
    maximum.area = width * height;
    maximum.bitsPerPixel = 32;
    maximum.refresh = 1000;
    preferred = deviceMode{};
    preferred.area = 2 * width * height;
    preferred.bitsPerPixel = bits;
    preferred.refresh = refresh;
}

// Gives the index of the size closest to the wanted one, or -1 for an empty list. The distance is
// the product of both differences, each plus 1, so that a match in one direction alone does not
// count as exact. For 1920 x 1080, 1920 x 1200 scores 1 * 121 = 121 and 1680 x 1050 scores 241 *
// 31 = 7471, so the first wins. An exact match scores 1.
int OptionsScreenSupport::NearestMode(const std::vector<std::pair<int, int>>& sizes, int width, int height)
{
    int best = -1;
    long long bestDistance = 0;
    for (size_t k = 0; k < sizes.size(); ++k) {
        // Computed as long long, since a product of two large differences could overflow an int.
        const long long distance = (std::llabs(static_cast<long long>(sizes[k].first) - width) + 1) *
                                   (std::llabs(static_cast<long long>(sizes[k].second) - height) + 1);
        // On equal distance the later mode wins.
        if (best < 0 || distance <= bestDistance) {
            best = static_cast<int>(k);
            bestDistance = distance;
        }
    }
    return best;
}

// Makes the resolution list anew for the display the window is on and for the chosen full screen
// state, then selects the size nearest to the former one. It runs on loading the options, on
// opening the video page or the list, and on closing the full screen list.
void OptionsScreenSupport::RebuildResolutions()
{
    Data& d = *m_data;
    if (m_inGame || d.comboVideoResolution == nullptr || d.comboFullscreen == nullptr || d.itemToClone == nullptr)
        return;
    int previousWidth = d.video.screenResolutionW, previousHeight = d.video.screenResolutionH;
    // The size selected in the list wins over the working one, which is only the fallback. It has
    // to be read before the list is cleared, as the size is stored in the item.
    ReadSize(SelectedItem(d.comboVideoResolution), previousWidth, previousHeight);
    d.comboVideoResolution->ClearListBox();
    const bool fullscreen = SelectedIndex(d.comboFullscreen) == 1;

    int x = 0, y = 0;
    if (WindowInterface* window = WindowInterface::i())
        window->getWindowPos(x, y);
    // The display is looked up at a point 512 to the right and 360 below the window's position, so
    // a corner slightly off a display does not decide it. With no window the point is 512, 360.
    const int device = GFX_devicesGetFromXY(x + 512, y + 360);
    // No display there: the list stays empty and the size in force stays.
    if (device < 0)
        return;
    displayRect monitor{}, work{};
    GFX_devicesGetRects(device, &monitor, &work);
    deviceMode current;
    GFX_devicesModeCurrent(device, current);
    // Windowed modes are limited by the display's own size.
    int width = static_cast<int>(monitor.width), height = static_cast<int>(monitor.height);
    int bits = current.bitsPerPixel, refresh = current.refresh;
    if (fullscreen) {
        // Larger than the caps in ModeBounds, so full screen searches up to 5120 x 2880 whatever
        // the desktop's present size is.
        width = height = 16000;
        bits = 32;
        refresh = 60;
    }
    deviceMode minimum, maximum, preferred;
    ModeBounds(width, height, bits, refresh, minimum, maximum, preferred);
    deviceMode best;
    // With no fitting mode the list stays empty, and the working size is kept on Accept.
    if (GFX_devicesModeGather(device, best, minimum, maximum, preferred) <= 0)
        return;
    std::vector<std::pair<int, int>> sizes;
    deviceMode mode;
    // Starting from -1, each step asks for the record after the last one; a negative record ends
    // the walk.
    for (int record = GFX_devicesModeIterate(device, -1, mode); record >= 0;
         record = GFX_devicesModeIterate(device, record, mode)) {
        auto* item = static_cast<ListBoxItem*>(d.itemToClone->clone());
        item->SetName("fxitem");
        item->SetVisible(true);
        wchar_t text[64] = {};
        std::swprintf(text, 64, L"%d x %d", mode.width, mode.height);
        item->SetText(text, false);
        StoreSize(*item, mode.width, mode.height);
        // The item's place in sizes, taken before the size is added below. NearestMode returns
        // such an index, and the item is found again by it rather than by its row.
        item->m_customData = static_cast<uint64_t>(sizes.size());
        d.comboVideoResolution->InsertListBoxItem(item, false);
        sizes.emplace_back(mode.width, mode.height);
    }
    // The former size may not be offered on this display or in this mode, so the closest one is
    // selected instead of none.
    const int nearest = NearestMode(sizes, previousWidth, previousHeight);
    if (nearest >= 0 && d.comboVideoResolution->ListBox() != nullptr) {
        const ListBoxItem* item = d.comboVideoResolution->ListBox()->GetListBoxItemWithCustomData(
            static_cast<unsigned long long>(nearest));
        if (item != nullptr)
            d.comboVideoResolution->SelectItem(item->m_index);
    }
}

// How many choices of an FX option may be used, counted from the first, at a screen width and
// video memory size. Options other than the two named here are not limited.
int OptionsScreenSupport::UsableFXChoices(const std::string& frame, int width, int videoMiB, int count)
{
    if (videoMiB > 4096)
        return count;
    if (frame == "CFG_Anti_Alias") {
        // With 5 choices and 512 MiB, a width of 2560 leaves 3, 3840 leaves 3 and 4096 leaves 1,
        // while 1920 keeps all 5. The test for 4096 must stay before the one for 3200, which such
        // a width would also pass. std::min keeps a shorter list from growing.
        if (width == 2560 && videoMiB < 513)
            return std::min(count, 3);
        if (width >= 4096)
            return std::min(count, 1);
        if (width >= 3200)
            return std::min(count, 3);
        return count;
    }
    if (frame == "CFG_UI_FX")
        return width >= 4096 ? std::min(count, 1) : count;
    return count;
}

void OptionsScreenSupport::UpdateFXOptionsBasedOnResolution()
{
    Data& d = *m_data;
    if (ms_videoMemoryMiB > 4096)
        return;
    // The working size serves when nothing is selected in the list, and in a running game, where
    // that list does not exist.
    int width = d.video.screenResolutionW, height = d.video.screenResolutionH;
    if (!m_inGame)
        ReadSize(SelectedItem(d.comboVideoResolution), width, height);
    for (Data::FXFrame& frame : d.fxFrames) {
        if (frame.choices == nullptr || frame.choices->ListBox() == nullptr)
            continue;
        const std::vector<ListBoxItem*>& items = frame.choices->ListBox()->Items();
        const int count = static_cast<int>(items.size());
        const int usable = UsableFXChoices(frame.name, width, ms_videoMemoryMiB, count);
        // Every choice is judged again: a smaller resolution gives back what a larger one took.
        for (ListBoxItem* item : items) {
            // Choices are usable from the front: with 3 usable, rows 0 to 2 can be selected and
            // the rest are disabled.
            const bool allowed = item->m_index < usable;
            item->m_selectable = allowed;
            item->SetEnabled(allowed);
            if (!allowed)
                item->m_normalTextColor = kUnusableChoiceColour;
        }
        // A selection above the limit drops to the last usable choice, for example from 4 to 2
        // when 3 are usable. An empty list has none to select.
        if (SelectedIndex(frame.choices) > usable - 1 && usable > 0)
            frame.choices->SelectItem(usable - 1);
    }
}

// Resizes the window to the working video options and fits the fonts to it. Apply calls it before
// asking for confirmation, and ApplyRezChange_No calls it again with the former options.
void OptionsScreenSupport::ApplyResOptions()
{
    Data& d = *m_data;
    WindowInterface* window = WindowInterface::i();
    // Without a window there is nothing to resize, and no fonts to fit to it.
    if (window == nullptr)
        return;
    if (!gameRendererResize(d.video.screenResolutionW, d.video.screenResolutionH, d.video.screenFullscreen, 32)) {
        // The window stays as it was; the wanted size stays the working one.
        dbTracefAux("Options screen: the window refused %d x %d%s", d.video.screenResolutionW,
                    d.video.screenResolutionH, d.video.screenFullscreen ? " full screen" : "");
        return;
    }
    // The window may have ended up with another size than the one asked for, so the working
    // options take what it really has.
    d.video.screenResolutionW = window->getWindowWidth();
    d.video.screenResolutionH = window->getWindowHeight();
    d.video.screenFullscreen = window->getFullscreen();
    dbTracefAux("Options screen: the window is now %d x %d%s", d.video.screenResolutionW, d.video.screenResolutionH,
                d.video.screenFullscreen ? " full screen" : ", windowed");
    // The viewport is brought up to date before the renderer's size is read for the fonts.
    gameRendererViewportChanged();
    const int width = static_cast<int>(gameRendererGetWidth());
    const int height = static_cast<int>(gameRendererGetHeight());
    FontSystem::instance()->setResolution(width, height);
    // The font map follows the height on wide screens: 1920 x 1080 gives min(1920, 1440) = 1440,
    // while 1280 x 1024 gives min(1280, 1365) = 1280. A negative result would become huge as
    // unsigned, hence the lower bound of 0.
    gameRendererLoadFontMap(static_cast<uint32_t>(std::max(0, std::min(width, height * 4 / 3))));
    FontSystem::instance()->loadBitmapFont("default");
    FontSystem::instance()->reloadAllBitmapFonts();
    // Comes after the fonts are loaded again, so that texts are laid out with the new ones.
    if (NewUIScreenManager* screens = NewUIScreenManager::i())
        screens->FlushTextAndLayout();
}

// ---- Accept, Cancel, defaults ----

void OptionsScreenSupport::Apply()
{
    // Accepts the edited options: reads the controls into the working copies, stores these in the
    // profile and applies them. If the video options changed, the screen stays open and a question
    // follows; otherwise the profile is saved and the screen closes.
    Data& d = *m_data;
    d.profile = StillCurrent(d.profile);
    if (d.profile == nullptr) {
        dbWarningfAux(0, "Options screen %s: no profile to accept into", GetName().c_str());
        return;
    }
    SaveGameplayOptions();
    SaveAudioOptions();
    if (d.comboFullscreen != nullptr && d.comboVideoResolution != nullptr)
        SaveVideoOptions();
    SaveFXOptions();
    d.ui.showTimer = Pressed(d.showTimer, d.ui.showTimer);
    d.ui.notifications = Pressed(d.notifications, d.ui.notifications);
    PlayerProfileGameOptions::RefreshUIOptions(d.ui);

    // All groups are stored first and applied together by the one call at the end.
    PlayerProfileGameOptions& options = d.profile->GetGameOptions();
    options.SetAudioOptions(d.audio);
    options.SetVideoOptions(d.video);
    options.SetGameplayOptions(d.gameplay);
    // The controls group is stored with its default values; the key assignments made on the
    // controls page go to the application's binding list below.
    options.SetControlsOptions(ProfileControlsOptions{});
    options.SetFXOptions(d.fx);
    options.SetUIOptions(d.ui);
    options.Apply();
    if (d.controls != nullptr)
        AppObj::Instance()->GetKeyBindingList().bind(d.controls->GetKeyBindings(), false);

    // Compared with what the window runs with, not with the profile, which has just received the
    // new values.
    const bool unchanged = d.video.screenResolutionW == d.videoInForce.screenResolutionW &&
                           d.video.screenResolutionH == d.videoInForce.screenResolutionH &&
                           d.video.screenFullscreen == d.videoInForce.screenFullscreen;
    if (m_inGame || unchanged) {
        d.profile->Save();
        NewUIScreenManager* screens = NewUIScreenManager::i();
        // A previous screen that is not loaded would leave this one open for good.
        if (!GetPreviousScreen().empty() && screens != nullptr &&
            screens->FindScreen(GetPreviousScreen().c_str(), false) != nullptr)
            PreviousScreen(ST_Replace);
        else if (screens != nullptr)
            screens->DeactivateScreen(this);
        return;
    }
    // The resize comes before the question, so the player judges the new picture while the dialog
    // waits for an answer.
    ApplyResOptions();
    wchar_t question[257] = {};
    Localizer::ConvertLocIDToLocalized("$1052", question, 257);
    // If no such dialog comes back, no timer is started.
    if (auto* dialog = dynamic_cast<UIDialog*>(MenuSupport::ShowYesNoDialog(question, &ApplyRezChange_Yes,
                                                                            &ApplyRezChange_No)))
        dialog->UseCancelTimer(kResolutionConfirmSeconds);
    // Saved before the question is answered: Yes has nothing more to write, while No stores the
    // former video options and saves again.
    d.profile->Save();
}

void OptionsScreenSupport::OnAcceptClicked(InterfaceElement*)
{
    if (ms_screen == nullptr || !ms_screen->m_bound)
        return;
    // A key assignment still waiting for input is given up before Apply reads the key bindings.
    ControlsFrame::CancelWaitingForInput();
    ms_screen->Apply();
}

void OptionsScreenSupport::OnCancelClicked(InterfaceElement*)
{
    OptionsScreenSupport* self = ms_screen;
    if (self == nullptr || !self->m_bound)
        return;
    Data& d = *self->m_data;
    d.profile = StillCurrent(d.profile);
    if (d.profile != nullptr) {
        // Only the interface options need putting back; the other groups were edited in the
        // working copies, which are simply dropped. This must come before the screen is
        // deactivated, because closing sets the skins from the stored options.
        d.profile->GetGameOptions().SetUIOptions(d.uiBackup);
        d.profile->GetGameOptions().Apply();
    }
    if (NewUIScreenManager* screens = NewUIScreenManager::i())
        screens->DeactivateScreen(self);
}

void OptionsScreenSupport::ApplyRezChange_Yes(InterfaceElement*)
{
    // The accepted options become the ones the next Accept is compared with; the profile was saved
    // already.
    if (ms_screen != nullptr)
        ms_screen->m_data->videoInForce = ms_screen->m_data->video;
}

// Goes back to the video options in force before Accept, in the working copy, the saved profile
// and the window. The other options accepted at the same time stay.
void OptionsScreenSupport::ApplyRezChange_No(InterfaceElement*)
{
    OptionsScreenSupport* self = ms_screen;
    if (self == nullptr)
        return;
    Data& d = *self->m_data;
    d.video = d.videoInForce;
    d.profile = StillCurrent(d.profile);
    if (d.profile != nullptr) {
        d.profile->GetGameOptions().SetVideoOptions(d.video);
        d.profile->Save();
        d.profile->GetGameOptions().Apply();
    }
    self->ApplyResOptions();
    // RebuildResolutions prefers the selected item to the working size. Without clearing the
    // selection, LoadAllOptions would select the refused resolution again.
    if (d.comboVideoResolution != nullptr && d.comboVideoResolution->ListBox() != nullptr)
        d.comboVideoResolution->ListBox()->DeselectAll();
    self->LoadAllOptions();
}

void OptionsScreenSupport::OnRestoreDefaultsClicked(InterfaceElement*)
{
    // Nothing changes until the question is answered with yes, which leads to RestoreDefaults.
    if (ms_screen != nullptr && ms_screen->m_bound)
        AskRestoreDefaults(&OnRestoreDefaults_Yes);
}

void OptionsScreenSupport::OnRestoreDefaults_Yes(InterfaceElement*)
{
    if (ms_screen != nullptr)
        ms_screen->RestoreDefaults();
}

void OptionsScreenSupport::RestoreDefaults()
{
    Data& d = *m_data;
    d.profile = StillCurrent(d.profile);
    if (d.profile == nullptr)
        return;
    // The profile's own options change here, without waiting for Accept. The working copies are
    // then taken again, since the controls are filled from them and would otherwise still show the
    // old values.
    d.profile->RestoreDefaultGameOptions(true);
    TakeWorkingCopies();
    d.profile->GetGameOptions().Apply();
    LoadAllOptions();
}

// ---- tabs, lists and skins ----

void OptionsScreenSupport::OnTabClicked(InterfaceElement*, int)
{
    // Works from the tab control's selected page and ignores both arguments, which is why
    // OnActivate can call it directly with index 0.
    OptionsScreenSupport* self = ms_screen;
    if (self == nullptr || !self->m_bound)
        return;
    Data& d = *self->m_data;
    ControlsFrame::CancelWaitingForInput();
    TabPage* page = d.tabs != nullptr ? d.tabs->SelectedPage() : nullptr;
    if (page == nullptr)
        return;
    // The window may have moved to another display since the list was last made.
    if (page == d.tabVideo)
        self->RebuildResolutions();
    if (d.lblSubTitle != nullptr) {
        // The whole is formatted, then cut to 256 (a long tab text must not leave the previous
        // page's heading).
        const std::wstring text =
            FormatChecked(d.subtitleFormat.c_str(), {page->m_tabText}, d.lblSubTitle->GetScreenFile(), "m_lblSubTitle");
        d.lblSubTitle->SetText(text.substr(0, 256).c_str(), false);
    }
}

void OptionsScreenSupport::OnShowResolutions(InterfaceElement*)
{
    if (ms_screen != nullptr && ms_screen->m_bound)
        ms_screen->RebuildResolutions();
}

void OptionsScreenSupport::OnHideFullscreen(InterfaceElement*)
{
    if (ms_screen != nullptr && ms_screen->m_bound)
        ms_screen->RebuildResolutions();
}

void OptionsScreenSupport::OnResolutionSel(InterfaceElement*, int)
{
    // The FX limits depend on the width, so they are judged again for the newly selected
    // resolution, before it is accepted.
    if (ms_screen != nullptr && ms_screen->m_bound)
        ms_screen->UpdateFXOptionsBasedOnResolution();
}

// Puts the choice into the working copy by its symbolic name and shows the cursor at once. The
// profile gets the name on Accept; until then, closing the screen brings back the stored skin.
void OptionsScreenSupport::OnCursorSkinSel(InterfaceElement* list, int index)
{
    auto* listBox = dynamic_cast<NewListBox*>(list);
    if (ms_screen == nullptr || listBox == nullptr || g_pCursor == nullptr)
        return;
    const ListBoxItem* item = listBox->GetListBoxItem(index);
    if (item == nullptr)
        return;
    const int skin = static_cast<int>(item->m_customData);
    const char* symbolic = g_pCursor->getSkinSymbolicName(skin);
    // A skin without a symbolic name is stored as "Default".
    ms_screen->m_data->ui.cursorSkin = symbolic != nullptr ? symbolic : "Default";
    g_pCursor->setSkinActive(skin, nullptr);
}

void OptionsScreenSupport::OnCursorSkinEnter(InterfaceElement* element, int, int, unsigned int)
{
    // A preview only: the working copy is not touched, so OnCursorSkinExit can restore the chosen
    // skin from it.
    if (ms_screen != nullptr && element != nullptr && g_pCursor != nullptr)
        g_pCursor->setSkinActive(static_cast<int>(element->m_customData), nullptr);
}

void OptionsScreenSupport::OnCursorSkinExit(InterfaceElement*, int, int, unsigned int)
{
    // The name from the working copy is passed here, with index 0, where the preview passes an
    // index and no name.
    if (ms_screen != nullptr && g_pCursor != nullptr)
        g_pCursor->setSkinActive(0, ms_screen->m_data->ui.cursorSkin.c_str());
}

// Like the cursor skin, the choice is active immediately and its name waits in the working copy
// for Accept; there is no preview on pointing at an item.
void OptionsScreenSupport::OnATISkinSel(InterfaceElement* list, int index)
{
    auto* listBox = dynamic_cast<NewListBox*>(list);
    if (ms_screen == nullptr || listBox == nullptr)
        return;
    const ListBoxItem* item = listBox->GetListBoxItem(index);
    if (item == nullptr)
        return;
    const int skin = static_cast<int>(item->m_customData);
    ms_screen->m_data->ui.atiSkin = ATISkins::getSkinSymbolicName(skin);
    ATISkins::setSkinActive(skin, nullptr);
}

// ---- the two screens ----

FEGameOptions* FEGameOptions::ms_FEOptionsScreen = nullptr;

// The front end's screen keeps m_inGame as the base class sets it and adds only a pointer of its
// own beside the shared one.
FEGameOptions::FEGameOptions(const char* name) : OptionsScreenSupport(name) { ms_FEOptionsScreen = this; }

FEGameOptions::~FEGameOptions()
{
    if (ms_FEOptionsScreen == this)
        ms_FEOptionsScreen = nullptr;
}

// A pointer separate from the base class's member of the same name, which it hides within this
// class. The inherited static handlers go on using the base's pointer, which the base constructor
// sets.
InGameOptions* InGameOptions::ms_screen = nullptr;

InGameOptions::InGameOptions(const char* name) : OptionsScreenSupport(name)
{
    ms_screen = this;
    // Has to be set before OnPostLoad, which decides by it whether the video lists are bound.
    m_inGame = true;
}

InGameOptions::~InGameOptions()
{
    if (ms_screen == this)
        ms_screen = nullptr;
}

void InGameOptions::OnActivate(bool activate)
{
    // The profile's interface options take the anchors as the running game has them before the
    // screen copies them: the sliders show them, and the backup that Cancel restores holds them.
    if (activate)
        if (PlayerProfile* profile = CurrentProfile())
            profile->GetGameOptions().UpdateUIOptions();
    OptionsScreenSupport::OnActivate(activate);
}

}  // namespace UI
