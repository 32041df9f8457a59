/*
 * Carries out requests made with plain C strings and numbers, on interface elements and on game
 * data. The element functions look up their target by screen and element name on each call, narrow
 * it with dynamic_cast where they need a certain control, and do nothing to a target that is
 * missing. Text passes through Localise, or through Widen when it is to be taken as it stands,
 * before it reaches a control. Texts copied for the caller sit in a static string inside the
 * function, so such a pointer holds only until that function runs again. Those strings and the
 * list of loaded libraries last between calls.
 */
#include "Source/UserInterface/LuaUserInterface.h"
#include "Source/UserInterface/LuaUserInterfaceNatives.h"

#include <cstdint>
#include <string>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/GameOptions.h"
#include "Source/Engine/PropManager.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/TagManager.h"
#include "Source/UserInterface/ContextMenu.h"
#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/ScreenFactory.h"
#include "Source/UserInterface/UIDialog.h"
#include "Source/UserInterface/UIRead.h"
#include "Source/UserInterface/UISoundManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

namespace LuaUINatives {

// A missing screen and a missing element both give null, without a trace. ElementFirst is the
// variant that traces which of the two was missing.
InterfaceElement* Element(const char* screen, const char* element)
{
    NewUIScreen* s = Screen(screen);
    return s != nullptr ? s->FindNamedElement(element) : nullptr;
}

// A layout-space size or position (800 x 600) in pixels of the element's sector.
Vector_2i LayoutToPixels(InterfaceElement& e, float x, float y)
{
    const Rect_i sector = NewUIScreenManager::GetSectorRect(e.Layout().sector);
    // The product is cut to whole pixels: in a sector of 1600 x 900 the layout point (400, 300)
    // becomes (800, 450). The sector's own origin is not added, so the same result serves as a
    // size or as an offset.
    return Vector_2i{static_cast<int>(static_cast<float>(sector.width) * (x / 800.0f)),
                     static_cast<int>(static_cast<float>(sector.height) * (y / 600.0f))};
}

// ---- elements ----

// Finds the screen and the element with the traces of the two functions that name the element first.
InterfaceElement* ElementFirst(const char* element, const char* screen)
{
    // The parameters stand in the opposite order to Element's, and as both are plain strings the
    // compiler does not notice a swap. A null name is traced as an empty text, because %s must not
    // receive a null pointer.
    NewUIScreen* s = Screen(screen);
    if (s == nullptr) {
        dbTracefAux("screen with name %s does not exist", screen != nullptr ? screen : "");
        return nullptr;
    }
    InterfaceElement* e = s->FindNamedElement(element);
    if (e == nullptr)
        dbTracefAux("element with name %s does not exist", element != nullptr ? element : "");
    return e;
}

void UI_ShowElementContextMenu(const char* element, const char* screen)
{
    InterfaceElement* e = ElementFirst(element, screen);
    if (e == nullptr)
        return;
    // The menu is placed at the element's lower left corner: an element at (100, 50) that is 20
    // pixels high opens it at (100, 70).
    const Rect_i r = e->CalcAbsoluteRectPixels();
    ContextMenuEventArgs args;
    args.source = e;
    args.x = static_cast<double>(r.x);
    args.y = static_cast<double>(r.y + r.height);
    args.makeTopLevel = true;
    e->ShowContextMenu(&args);
}

bool UI_SetElementVisible(const char* screen, const char* element, bool visible)
{
    // A null or empty screen name stands for the current screen. Without a current screen the name
    // stays empty and the lookup decides the outcome.
    std::string name = screen != nullptr ? screen : "";
    if (name.empty())
        if (NewUIScreen* current = Manager()->GetCurrentScreen())
            name = current->GetName();
    InterfaceElement* e = GetScreenElement(name.c_str(), element);
    if (e == nullptr)
        return false;
    e->SetVisible(visible);
    return true;
}

bool UI_SetElementScale(const char* screen, const char* element, int scale)
{
    InterfaceElement* e = Element(screen, element);
    if (e == nullptr)
        return false;
    // The scale arrives as a whole number, so a factor such as 1.5 cannot pass through this
    // function.
    e->SetScale(static_cast<float>(scale));
    return true;
}

bool UI_SetElementSize(const char* screen, const char* element, float width, float height)
{
    InterfaceElement* e = Element(screen, element);
    if (e == nullptr)
        return false;
    // The conversion uses the element's own sector, so one layout size can give different pixel
    // sizes for elements in different sectors.
    e->SetSizePixels(LayoutToPixels(*e, width, height));
    return true;
}

bool UI_SetElementPosition(const char* screen, const char* element, float x, float y)
{
    InterfaceElement* e = Element(screen, element);
    if (e == nullptr)
        return false;
    e->SetPosPixels(LayoutToPixels(*e, x, y));
    return true;
}

bool UI_SetElementSizePixels(const char* screen, const char* element, int width, int height)
{
    InterfaceElement* e = Element(screen, element);
    if (e == nullptr)
        return false;
    // These are pixels already, so the 800 x 600 conversion is left out.
    e->SetSizePixels(Vector_2i{width, height});
    return true;
}

bool UI_SetElementPositionPixels(const char* screen, const char* element, int x, int y)
{
    InterfaceElement* e = Element(screen, element);
    if (e == nullptr)
        return false;
    e->SetPosPixels(Vector_2i{x, y});
    return true;
}

bool UI_SetElementCustomDataString(const char* screen, const char* element, const char* text)
{
    InterfaceElement* e = Element(screen, element);
    if (e == nullptr)
        return false;
    // Null clears the string; a std::string must not be assigned a null pointer.
    e->m_customDataString = text != nullptr ? text : "";
    return true;
}

unsigned int UI_GetElementCustomData(const char* screen, const char* element)
{
    InterfaceElement* e = Element(screen, element);
    // Only the low 32 bits of the 64-bit value are returned. Zero is also the answer for a missing
    // element, so it does not prove that the element exists.
    return e != nullptr ? static_cast<uint32_t>(e->m_customData) : 0;
}

bool UI_SetElementCustomData(const char* screen, const char* element, int value)
{
    InterfaceElement* e = Element(screen, element);
    if (e == nullptr)
        return false;
    // The value is sign-extended: -1 is stored with all 64 bits set, and UI_GetElementCustomData
    // reads it back as 4294967295. Code that compares the whole 64-bit value has to allow for
    // this.
    e->m_customData = static_cast<uint64_t>(static_cast<int64_t>(value));
    return true;
}

void UI_GiveFocus(const char* element, const char* screen)
{
    // When the lookup fails it has already traced the reason, and the focus stays where it was.
    if (InterfaceElement* e = ElementFirst(element, screen))
        Manager()->SetFocusElement(e);
}

// ---- anchors ----

enum AnchorKind { AK_Position = 0, AK_Size = 2, AK_Scale = 4, AK_Visibility = 5 };

void UI_AnchorSetPos(const char* name, float x, float y, bool notify)
{
    // The values travel as an array of floats whose length depends on the kind: position and size
    // pass two, scale and visibility pass one. Kind and array have to be changed together.
    const float values[2] = {x, y};
    Manager()->Anchor_SetElement(name != nullptr ? name : "", AK_Position, values, notify);
}

void UI_AnchorSetSize(const char* name, float width, float height, bool notify)
{
    const float values[2] = {width, height};
    Manager()->Anchor_SetElement(name != nullptr ? name : "", AK_Size, values, notify);
}

void UI_AnchorSetScale(const char* name, float scale, bool notify)
{
    // This kind takes a single float, so the address of the parameter serves as the array.
    Manager()->Anchor_SetElement(name != nullptr ? name : "", AK_Scale, &scale, notify);
}

void UI_AnchorSetVisible(const char* name, bool visible, bool notify)
{
    // Visibility shares the float interface of the other kinds, hence 1 for shown and 0 for
    // hidden.
    const float value = visible ? 1.0f : 0.0f;
    Manager()->Anchor_SetElement(name != nullptr ? name : "", AK_Visibility, &value, notify);
}

// ---- dialogs ----

// The dialog of that id, else the top-level screen when it is a dialog.
UIDialog* DialogById(unsigned int id)
{
    // An id that belongs to a screen which is not a dialog also falls through to the top-level
    // screen, since the cast gives null for it.
    if (auto* dialog = dynamic_cast<UIDialog*>(Manager()->FindScreen(static_cast<unsigned long long>(id), true)))
        return dialog;
    if (auto* top = dynamic_cast<UIDialog*>(Manager()->GetTopLevelScreen()))
        return top;
    dbTracefAux("Dialog with id %d not found", static_cast<int>(id));
    return nullptr;
}

bool UI_DialogAcceptID(unsigned int id)
{
    // With an id that matches no dialog, the top-level dialog is accepted instead. False means
    // that the top-level screen was no dialog either.
    UIDialog* dialog = DialogById(id);
    if (dialog == nullptr)
        return false;
    dialog->Accept();
    return true;
}

bool UI_DialogCancelID(unsigned int id)
{
    // The fallback to the top-level dialog applies here too, so the dialog cancelled need not
    // carry the given id.
    UIDialog* dialog = DialogById(id);
    if (dialog == nullptr)
        return false;
    dialog->Cancel();
    return true;
}

// ---- the interface's library files ----

// Each name once per run, failures included, into the application's global state.
void UI_LoadUILibrary(const char* file)
{
    // Names are compared as exact text, so two spellings of one path count as two libraries.
    const std::string name = file != nullptr ? file : "";
    std::vector<std::string>& loaded = LuaUserInterface::instance().LoadedLibraries();
    for (const std::string& done : loaded)
        if (done == name)
            return;
    if (LuaConfig* global = GetGlobalLuaState())
        global->LoadFile(name.c_str());
    // The name is recorded whatever LoadFile did, and also when there was no global state to load
    // into. A later call with the same name therefore returns early and does not try again.
    loaded.push_back(name);
}

// ---- widgets ----

// Localised text of a text id ("$<id>" or plain text), at most 255 characters.
std::wstring Localise(const char* text)
{
    // When the conversion fails, the source itself is widened and shown. The two limits agree: the
    // buffer's 256 places include the terminator, while Widen is given 255 characters.
    wchar_t buffer[256] = {};
    const char* source = text != nullptr ? text : "";
    if (!Localizer::ConvertLocIDToLocalized(source, buffer, 256))
        return Widen(source, 255);
    return buffer;
}

// The hot-key form of a text: the key combination bound to the command written into it.
std::wstring WithHotkey(const std::wstring& text, unsigned int command)
{
    // Without a key binder the text is returned as it came, with no key put into it.
    if (InterfaceElement::ms_keybinder == nullptr)
        return text;
    // The binder is told of 255 places and the last one is set to zero afterwards, so the text is
    // terminated even if it fills all the room.
    wchar_t out[256] = {};
    InterfaceElement::ms_keybinder(command, text.c_str(), out, 255);
    out[255] = L'\0';
    return out;
}

// A format from data with one wide argument (its first string conversion takes it), at most 255
// characters.
std::wstring FormatOne(const std::wstring& format, const std::wstring& argument) { return FormatTexts(format, {argument}, 255); }

bool UI_SetButtonTextHotkey(const char* screen, const char* element, const char* text, unsigned int command)
{
    auto* button = dynamic_cast<TextButton*>(Element(screen, element));
    if (button == nullptr)
        return false;
    // Command 0 leaves the button's text unchanged and still answers true: the result tells that
    // the button exists, not that its text was set.
    if (command != 0)
        button->SetText(WithHotkey(Localise(text), command).c_str(), true);
    return true;
}

bool UI_SetButtonText(const char* screen, const char* element, const char* text)
{
    auto* button = dynamic_cast<TextButton*>(Element(screen, element));
    if (button == nullptr)
        return false;
    button->SetText(Localise(text).c_str(), true);
    return true;
}

bool UI_SetButtonTextW(const char* screen, const char* element, const char* text)
{
    auto* button = dynamic_cast<TextButton*>(Element(screen, element));
    if (button == nullptr)
        return false;
    // There is no Localise step here, so a text id such as "$100" is not translated. The limit is
    // 4096 characters instead of the 255 of UI_SetButtonText.
    button->SetText(Widen(text != nullptr ? text : "", 4096).c_str(), true);
    return true;
}

// The common end of the label setters that take a finished wide text. An element of another
// control type is treated like a missing one, because the cast gives null for both.
bool SetLabelText(const char* screen, const char* element, const std::wstring& text)
{
    auto* label = dynamic_cast<NewTextLabel*>(Element(screen, element));
    if (label == nullptr)
        return false;
    label->SetText(text.c_str(), true);
    return true;
}

bool UI_SetTextLabelTextW(const char* screen, const char* element, const char* text)
{
    return SetLabelText(screen, element, Widen(text != nullptr ? text : "", 4096));
}

bool UI_SetTextLabelText(const char* screen, const char* element, const char* text)
{
    // The answer of SetLabelText is not passed on, so the result here does not tell whether the
    // label exists. UI_SetTextLabelTextW does report it.
    SetLabelText(screen, element, Localise(text));
    return true;
}

bool SetLabelTextF1(const char* screen, const char* element, const char* format, const std::wstring& argument)
{
    // The format is localised before the argument goes in, so each language can put the argument
    // where its sentence needs it. The finished text is cut at 255 characters.
    return SetLabelText(screen, element, FormatOne(Localise(format), argument));
}

bool UI_SetTextLabelTextWF1(const char* screen, const char* element, const char* format, const char* argument)
{
    // The argument is taken literally, as suits a name or a number; only the format is localised.
    return SetLabelTextF1(screen, element, format, Widen(argument != nullptr ? argument : "", 255));
}

bool UI_SetTextLabelTextCF1(const char* screen, const char* element, const char* format, const char* argument)
{
    // Here the argument may be a text id as well and is localised like the format. The result is
    // true even when no label was found.
    SetLabelTextF1(screen, element, format, Localise(argument));
    return true;
}

bool UI_SetLabelTextHotkey(const char* screen, const char* element, const char* text, unsigned int command)
{
    auto* label = dynamic_cast<NewTextLabel*>(Element(screen, element));
    if (label == nullptr)
        return false;
    // As with the button, command 0 changes nothing and true only means that the label was found.
    if (command != 0)
        label->SetText(WithHotkey(Localise(text), command).c_str(), true);
    return true;
}

bool UI_SetProgressBarPercent(const char* screen, const char* element, float ratio)
{
    auto* bar = dynamic_cast<ProgressBar*>(Element(screen, element));
    if (bar == nullptr)
        return false;
    // The value goes on as a ratio; nothing here divides it by 100.
    bar->SetProgressAsRatio(ratio);
    return true;
}

// The custom data string of a list's selected item; null (nil) when nothing is selected.
const char* SelectedString(const NewListBox* list, std::string& result)
{
    // With no selection the index is -1, for which GetListBoxItem returns null. The row's own flag
    // is checked too, because the index alone does not show that the row is marked as selected.
    ListBoxItem* item = list != nullptr ? list->GetListBoxItem(list->GetSelectedIndex()) : nullptr;
    if (item == nullptr || !item->IsSelected())
        return nullptr;
    // The copy keeps the returned pointer usable after the row is destroyed. A selected row
    // without a string gives an empty text, which differs from null.
    result = item->m_customDataString;
    return result.c_str();
}

const char* UI_GetListBoxSelectedCustomDataString(const char* screen, const char* element)
{
    // The drop-down's function has a string of its own, so a result from each can be held at the
    // same time.
    static std::string result;
    return SelectedString(dynamic_cast<NewListBox*>(Element(screen, element)), result);
}

const char* UI_GetDropdownListBoxSelectedCustomDataString(const char* screen, const char* element)
{
    static std::string result;
    auto* box = dynamic_cast<NewDropDownListBox*>(Element(screen, element));
    // A drop-down is not itself the list searched: its inner list holds the selection.
    return box != nullptr ? SelectedString(box->ListBox(), result) : nullptr;
}

const char* UI_GetContextMenuSourceControlCustomDataString(const char* screen, const char* element)
{
    static std::string result;
    auto* menu = dynamic_cast<ContextMenu*>(Element(screen, element));
    // A menu that has no source element gives null, just as a missing menu does.
    if (menu == nullptr || menu->SourceElement() == nullptr)
        return nullptr;
    result = menu->SourceElement()->m_customDataString;
    return result.c_str();
}

bool UI_AddContextMenuItem(const char* screen, const char* element, const char*, const char* text, unsigned int data,
                           const char* dataString)
{
    // The unnamed third parameter is ignored but keeps its place, so callers must still pass it or
    // the later arguments shift.
    auto* menu = dynamic_cast<ContextMenu*>(Element(screen, element));
    ContextMenuItem* item = menu != nullptr ? menu->InsertContextMenuItemClone(text) : nullptr;
    if (item == nullptr)
        return false;
    // The data is unsigned and is widened with zeros: 4294967295 keeps its upper 32 bits clear,
    // unlike -1 stored by UI_SetElementCustomData.
    item->m_customData = static_cast<uint64_t>(data);
    item->m_customDataString = dataString != nullptr ? dataString : "";
    // An item may have no text element. It then stays in the menu without a caption from here, and
    // the call still succeeds.
    if (NewTextLabel* label = item->TextElement())
        label->SetTextc(text, true);
    return true;
}

bool UI_AddDropDownListboxItem(const char* screen, const char* element, const char*, const char* text, unsigned int data,
                               const char* dataString)
{
    // A missing box and a failed insertion both give false. The third parameter is ignored here as
    // well, as in UI_AddContextMenuItem.
    auto* box = dynamic_cast<NewDropDownListBox*>(Element(screen, element));
    ListBoxItem* item = box != nullptr ? box->InsertListBoxItemClone(text, false) : nullptr;
    if (item == nullptr)
        return false;
    item->m_customData = static_cast<uint64_t>(data);
    item->m_customDataString = dataString != nullptr ? dataString : "";
    item->SetTextc(text, true);
    return true;
}

bool UI_SelectDropDownListboxItemIndex(const char* screen, const char* element, int index)
{
    auto* box = dynamic_cast<NewDropDownListBox*>(Element(screen, element));
    if (box == nullptr)
        return false;
    // The index is handed on unchecked, and true says that the box was found, not that the index
    // named a row.
    box->SelectItem(index);
    return true;
}

bool UI_ClearDropDownListbox(const char* screen, const char* element)
{
    auto* box = dynamic_cast<NewDropDownListBox*>(Element(screen, element));
    if (box == nullptr)
        return false;
    box->ClearListBox();
    return true;
}

TimerControl* TimerOf(const char* screen, const char* element)
{
    // The cast accepts null, so a missing element and one that is no timer both reach the callers
    // as null. The timer functions turn that into false.
    return dynamic_cast<TimerControl*>(GetScreenElement(screen, element));
}

bool UI_TimerStart(const char* screen, const char* element)
{
    TimerControl* timer = TimerOf(screen, element);
    if (timer != nullptr)
        timer->Start();
    return timer != nullptr;
}

bool UI_TimerReset(const char* screen, const char* element)
{
    TimerControl* timer = TimerOf(screen, element);
    if (timer != nullptr)
        timer->Reset();
    return timer != nullptr;
}

bool UI_TimerStop(const char* screen, const char* element)
{
    TimerControl* timer = TimerOf(screen, element);
    if (timer != nullptr)
        timer->Stop();
    return timer != nullptr;
}

bool UI_SetTimerOffset(const char* screen, const char* element, float seconds)
{
    TimerControl* timer = TimerOf(screen, element);
    // Only the offset is written; nothing here starts, stops or resets the timer.
    if (timer != nullptr)
        timer->m_offset = seconds;
    return timer != nullptr;
}

bool UI_TimerToggleNegativeDisplay(const char* screen, const char* element)
{
    TimerControl* timer = TimerOf(screen, element);
    if (timer != nullptr)
        timer->ToggleNegativeDisplay();
    return timer != nullptr;
}

// ---- game queries ----

EntStatic* StaticOf(const char* name) { return staticFind(name != nullptr ? name : "", 0xFFFFFFFFu); }

bool UI_EntDoesHaveTag(const char* type, const char* tag)
{
    // An unknown type, a type without a tag set and a tag that is not in the set all give false.
    EntStatic* found = StaticOf(type);
    return found != nullptr && found->tags != nullptr && TagManager::TagSetContains(found->tags, tag != nullptr ? tag : "");
}

const char* UI_EntGetStaticString(const char* type, const char* key, const char* fallback)
{
    static std::string result;
    // The fallback is put in first and the lookup works on the same string. It therefore remains
    // when the type is unknown or has no string properties.
    result = fallback != nullptr ? fallback : "";
    EntStatic* found = StaticOf(type);
    if (found != nullptr && found->stringProperties != nullptr)
        PropManager::StrPropsFind(found->stringProperties, key != nullptr ? key : "", result);
    return result.c_str();
}

float UI_EntGetStaticNumber(const char* type, const char* key, float fallback)
{
    // The same pattern as for strings: the value starts as the fallback, which is returned when
    // there are no number properties to search.
    float value = fallback;
    EntStatic* found = StaticOf(type);
    if (found != nullptr && found->numberProperties != nullptr)
        PropManager::NumPropsFind(found->numberProperties, key != nullptr ? key : "", value);
    return value;
}

unsigned int UI_RaceGetCount() { return static_cast<unsigned int>(Race::GetRaceCount()); }

// The id is cast to unsigned, so a negative one would arrive as a large number: -1 becomes
// 4294967295.
unsigned int UI_RaceGetIndex(const char* name) { return static_cast<unsigned int>(Race::GetIdFromName(name != nullptr ? name : "")); }

// The pointer comes straight from Race without a copy, so a later call here does not overwrite it
// as it would the string of UI_RaceGetString.
const char* UI_RaceGetPrefix(int index) { return Race::GetRacePrefix(index, ""); }

const char* UI_RaceGetName(int index) { return Race::GetRaceName(index, ""); }

bool UI_RaceDoesHaveTag(int index, const char* tag) { return Race::GetRaceTag(index, tag != nullptr ? tag : ""); }

const char* UI_RaceGetString(int index, const char* key, const char* fallback)
{
    static std::string result;
    // The fallback has to be in place before the lookup, whose own answer is not looked at:
    // whatever the string holds afterwards is returned.
    result = fallback != nullptr ? fallback : "";
    Race::GetRaceStrProp(index, key != nullptr ? key : "", result);
    return result.c_str();
}

float UI_RaceGetNumber(int index, const char* key, float fallback)
{
    float value = fallback;
    Race::GetRaceNumProp(index, key != nullptr ? key : "", value);
    return value;
}

bool UI_RulesDoesHaveTag(const char* tag)
{
    // The options object may not exist; no tag is reported then.
    return GameOptions::i() != nullptr && GameOptions::i()->doRulesHaveTag(tag != nullptr ? tag : "");
}

const char* UI_RulesGetString(const char* key, const char* fallback)
{
    static std::string result;
    result = fallback != nullptr ? fallback : "";
    if (GameOptions::i() != nullptr) {
        // The lookup writes to a separate string, so the fallback survives whatever is left in it
        // when the answer is false.
        std::string found;
        if (GameOptions::i()->doRulesHaveStr(key != nullptr ? key : "", found))
            result = found;
    }
    return result.c_str();
}

float UI_RulesGetNumber(const char* key, float fallback)
{
    float value = fallback;
    if (GameOptions::i() != nullptr) {
        // Kept apart from the result for the same reason: with a fallback of 5 and no such rule
        // the answer is 5, not the 0 set here.
        float found = 0.0f;
        if (GameOptions::i()->doRulesHaveNum(key != nullptr ? key : "", found))
            value = found;
    }
    return value;
}

}  // namespace LuaUINatives

}  // namespace UI
