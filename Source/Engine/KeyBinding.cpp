/*
 * Turns key-binding scripts and saved profiles into a list of heap-allocated bindings, and
 * installs that list on an input region. Script entries pass through load, which checks each one
 * and hands it to a bind overload; that overload either rewrites the binding already on those keys
 * or appends one through add. Two ways of comparing combinations are in play: findBind treats the
 * last key as the trigger, while KeyCombosEqual ignores order. The unique id ties a player's
 * binding to its default, with 0 meaning none, and saveChanges and loadChanges rely on it to store
 * only the differences. Later edits take effect in a region once executeBindings runs again.
 */
#include "Source/Engine/KeyBinding.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>
#include <strings.h>

#include "Source/Engine/KeyBindingNames.h"
#include "Source/Engine/region.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/LuaConfig/LuaUtils.h"

namespace {

constexpr uint32_t kMaxKeys = 5;

}  // namespace

// A null array gives an empty combination whatever the count, and keys past the fifth are dropped.
KeyCombo ComboOf(uint32_t count, const int* keys)
{
    KeyCombo combo;
    if (keys != nullptr)
        combo.assign(keys, keys + std::min(count, kMaxKeys));
    return combo;
}

namespace {

void SetText(wchar_t (&out)[64], const wchar_t* text)
{
    // wcsncpy writes no terminator when the text has 63 or more characters, so the last slot is
    // set by hand.
    std::wcsncpy(out, text != nullptr ? text : L"", 63);
    out[63] = L'\0';
}

}  // namespace

bool KeyCombosEqual(const KeyCombo& a, const KeyCombo& b)
{
    if (a.size() != b.size())
        return false;
    // Order plays no part here: {17, 65} equals {65, 17}, although the two have different triggers
    // for findBind.
    for (const int key : a)
        if (std::find(b.begin(), b.end(), key) == b.end())
            return false;
    return true;
}

KeyBinding::KeyBinding(KeyEvent keyEvent, uint32_t count, const int* keyCodes, int32_t id)
    : event(keyEvent), keys(ComboOf(count, keyCodes)), uniqueId(id)
{
    // The label stays empty until KeyBindingList::add fills it in.
    displayText[0] = L'\0';
    MakeKeyComboString(keys, keyComboText);
}

// Changes to the combination belong here, because keyComboText is stored rather than computed on
// demand and would otherwise keep describing the old keys.
void KeyBinding::ResetKeyCombo(const KeyCombo& combo)
{
    keys = combo;
    MakeKeyComboString(keys, keyComboText);
}

KeyBindingList::~KeyBindingList() { clear(); }

void KeyBindingList::BindKeyDefines(LuaConfig& state)
{
    uint32_t count = 0;
    const KeyBindingName* keys = KeyBindingKeyNames(count);
    for (uint32_t i = 0; i < count; ++i)
        state.SetNumber(keys[i].name, keys[i].value);
}

void KeyBindingList::BindEventEnums(LuaConfig& state)
{
    uint32_t count = 0;
    const KeyBindingName* events = KeyBindingEventNames(count);
    for (uint32_t i = 0; i < count; ++i)
        state.SetNumber(events[i].name, events[i].value);
}

bool KeyBindingList::ParseKeyNames(const char* text, std::vector<int>& out)
{
    if (text == nullptr)
        return false;
    std::vector<int> keys;
    std::string word;
    // Handles one word and reports whether it was acceptable. An empty word counts as fine, which
    // is what lets "CONTROLKEY + AKEY" through: the blanks around the plus sign produce empty
    // words.
    auto take = [&keys](const std::string& name) {
        if (name.empty())
            return true;
        // Nine digits at most keep std::stoi in range, since 999999999 fits an int. A longer
        // number falls through to the name search and is refused there.
        if (name.find_first_not_of("0123456789") == std::string::npos && name.size() <= 9) {
            keys.push_back(std::stoi(name));
            return true;
        }
        uint32_t count = 0;
        const KeyBindingName* names = KeyBindingKeyNames(count);
        for (uint32_t i = 0; i < count; ++i)
            if (strcasecmp(names[i].name, name.c_str()) == 0 && std::strncmp(names[i].name, "INKE_", 5) != 0) {
                keys.push_back(names[i].value);
                return true;
            }
        return false;
    };
    // The terminator is treated as one more separator, so the last word is taken before the loop
    // ends. Words keep their order, which makes the last one the trigger: "CONTROLKEY+AKEY" gives
    // {17, 65}.
    for (const char* c = text;; ++c) {
        if (*c == '\0' || *c == '+' || *c == ' ' || *c == '\t') {
            if (!take(word))
                return false;
            word.clear();
            if (*c == '\0')
                break;
        } else {
            word.push_back(*c);
        }
    }
    if (keys.empty() || keys.size() > 5)
        return false;
    out = keys;
    return true;
}

// The list owns its bindings, so pointers obtained from findBind, findBindId or findBindKeyCombos
// dangle after this call. makeCopy into this list and loadChanges come through here as well.
void KeyBindingList::clear()
{
    for (KeyBinding* binding : m_bindings)
        delete binding;
    m_bindings.clear();
}

void KeyBindingList::load(const char* path, const char* section)
{
    LuaConfig state("");
    // The names have to exist as globals before LoadFile, because the script refers to them while
    // it runs.
    BindKeyDefines(state);
    BindEventEnums(state);
    if (!state.LoadFile(path)) {
        dbTracefAux("KeyBinding: Could not find or error loading key bind file (%s)", path);
        return;
    }
    load(state, section);
}

void KeyBindingList::load(LuaConfig& state, const char* section)
{
    if (state.GetType(section) != LuaConfig::LT_Table)
        return;
    state.PushTable(section);
    const __LCMsgTrace trace;
    LuaConfig::Iterator entry;
    // The walk is bounded by the table's size, whatever keys it holds.
    const int entries = state.CountEntry();
    for (int step = 0; step < entries && state.NextEntry(entry); ++step) {
        if (entry.type != LuaConfig::LT_Table)
            continue;
        // From here on, each path out of the entry must call PopTable exactly once; otherwise the
        // next step of the walk would look inside the wrong table.
        state.PushTable(entry.name.c_str());
        int32_t uniqueId = 0;
        if (!state.GetInt("1", uniqueId)) {
            // An entry without its id is left out whole: its other fields are not trusted.
            dbTracefAux("Keybinding: warning key was found without a unique id");
            state.PopTable();
            continue;
        }
        wchar_t text[351];
        if (!state.GetWString("5", text, 351)) {
            dbTracefAux("Keybinding: warning key was found without a localizer Id");
            state.PopTable();
            continue;
        }
        wchar_t localized[351];
        Localizer::ConvertLocIDToLocalized(text, localized, 351);
        const std::string context = "keybinding " + Localizer::LocString2String(localized);

        std::string command;
        int32_t commandId = 0;
        int32_t value = 0;
        // The type of field 2 decides the kind of binding: a string is Lua source, and anything
        // else is read as a command id together with the value in field 4.
        if (state.GetType("2") == LuaConfig::LT_String) {
            state.GetString("2", command);
        } else {
            __LCGetVal(state, context.c_str(), "2", int32_t(0), KeyBindingLastCommandId(), commandId, trace);
            __LCGetVal(state, context.c_str(), "4", int32_t(0), value, trace);
        }
        int32_t event = 0;
        __LCGetVal(state, context.c_str(), "3", int32_t(0), int32_t(3), event, trace);

        if (state.GetType("6") != LuaConfig::LT_Table) {
            state.PopTable();
            continue;
        }
        std::vector<int> keys;
        state.GetIntArray("6", keys);
        // Cutting the list to five makes the fifth key the trigger of an overlong entry.
        if (keys.size() > kMaxKeys)
            keys.resize(kMaxKeys);
        state.PopTable();
        if (!command.empty())
            bind(localized, command.c_str(), static_cast<KeyEvent>(event), static_cast<uint32_t>(keys.size()),
                 keys.data(), uniqueId);
        else
            bind(commandId, static_cast<KeyEvent>(event), value, localized, static_cast<uint32_t>(keys.size()),
                 keys.data(), uniqueId);
    }
    // Alt+F4 closes the window on other systems; the same command answers Command+Q here.
    const int altF4[] = {18, 115};
    const int commandQ[] = {91, 81};
    // Runs after the whole section is read, so it covers every binding in the list, including
    // those from an earlier load. Codes 18 and 115 are ALTKEY and F4KEY, and 81 is QKEY; an entry
    // written as F4 then Alt is replaced too, since the comparison ignores order.
    reassignKeyCombo(ComboOf(2, altF4), ComboOf(2, commandQ));
    state.PopTable();
}

KeyBinding* KeyBindingList::add(KeyEvent event, uint32_t count, const int* keys, int32_t uniqueId,
                                 const wchar_t* text)
{
    // A repeated id is only reported. The binding is still appended, and findBindId keeps
    // returning the earlier one.
    if (uniqueId != 0 && findBindId(uniqueId) != nullptr)
        dbWarningfAux(0, "Duplicate keybinding, search keybindings.lua for duplicate id:%d", uniqueId);
    auto* binding = new KeyBinding(event, count, keys, uniqueId);
    SetText(binding->displayText, text);
    m_bindings.push_back(binding);
    return binding;
}

void KeyBindingList::bind(int32_t commandId, KeyEvent event, int32_t value, const wchar_t* text, uint32_t count,
                          const int* keys, int32_t uniqueId)
{
    // Bindings without keys skip the search and are appended each time, so several commands can
    // wait in the list for keys to be assigned.
    KeyBinding* binding = count > 0 ? findBind(event, count, keys) : nullptr;
    if (binding != nullptr) {
        // Taking over a combination is traced only when the label changes. The existing binding
        // keeps its place in the list and its own unique id; the id passed in is used only for a
        // new binding.
        if (std::wcscmp(binding->displayText, text != nullptr ? text : L"") != 0)
            dbTracefAux("KeyBinding: binding keycombo(%s) over(%s)", Localizer::LocString2String(text).c_str(),
                        Localizer::LocString2String(binding->displayText).c_str());
    } else {
        binding = add(event, count, keys, uniqueId, text);
    }
    binding->commandId = commandId;
    binding->value = value;
    SetText(binding->displayText, text);
}

void KeyBindingList::bind(const wchar_t* text, const char* command, KeyEvent event, uint32_t count, const int* keys,
                          int32_t uniqueId)
{
    KeyBinding* binding = count > 0 ? findBind(event, count, keys) : nullptr;
    if (binding != nullptr) {
        if (std::wcscmp(binding->displayText, text != nullptr ? text : L"") != 0)
            dbTracefAux("KeyBinding: binding keycombo(%s) over(%s)", Localizer::LocString2String(text).c_str(),
                        Localizer::LocString2String(binding->displayText).c_str());
    } else {
        binding = add(event, count, keys, uniqueId, text);
    }
    binding->command = command != nullptr ? command : "";
    SetText(binding->displayText, text);
}

// The old combination is taken by value, so a caller may pass the keys of a binding in this very
// list. Through a reference, the first replacement would change what the remaining bindings are
// compared with.
uint32_t KeyBindingList::reassignKeyCombo(KeyCombo from, const KeyCombo& to)
{
    uint32_t changed = 0;
    for (KeyBinding* binding : m_bindings) {
        if (KeyCombosEqual(binding->keys, from)) {
            binding->ResetKeyCombo(to);
            ++changed;
        }
    }
    return changed;
}

KeyBinding* KeyBindingList::findBind(KeyEvent event, uint32_t count, const int* keys) const
{
    if (count == 0)
        return nullptr;
    // Matches the cut made by ComboOf: with six keys given, the fifth is the trigger on both
    // sides.
    count = std::min(count, kMaxKeys);
    for (KeyBinding* binding : m_bindings) {
        if (binding->event != event || binding->keys.size() != count || binding->keys[count - 1] != keys[count - 1])
            continue;
        bool held = true;
        // Held keys may come in any order, but the trigger may not move: a binding on {16, 17, 65}
        // is found by {17, 16, 65} and not by {17, 65, 16}.
        for (uint32_t i = 0; i + 1 < count && held; ++i)
            held = std::find(keys, keys + count - 1, binding->keys[i]) != keys + count - 1;
        if (held)
            return binding;
    }
    return nullptr;
}

KeyBinding* KeyBindingList::findBindId(int32_t uniqueId) const
{
    // Bindings without an id all carry 0, so a search for it would return an unrelated one.
    if (uniqueId == 0)
        return nullptr;
    for (KeyBinding* binding : m_bindings)
        if (binding->uniqueId == uniqueId)
            return binding;
    return nullptr;
}

void KeyBinding::Save(LuaConfig& state) const
{
    state.SetNumber("1", uniqueId);
    if (!command.empty()) {
        state.SetString("2", command.c_str());
        state.SetNumber("3", static_cast<int>(event));
        state.SetNumber("4", 0);
    } else {
        state.SetNumber("2", commandId);
        state.SetNumber("3", static_cast<int>(event));
        state.SetNumber("4", value);
    }
    state.SetWString("5", displayText);
    // The buffer has room for five codes, the limit ComboOf applies; only the used ones are passed
    // on.
    int codes[5] = {};
    std::copy(keys.begin(), keys.end(), codes);
    state.SetIntArray("6", codes, static_cast<uint32_t>(keys.size()));
}

// The unique id stays because the merge found this binding by it.
void KeyBinding::Reset(const KeyBinding& other)
{
    if (&other == this)
        return;
    std::copy(other.displayText, other.displayText + 64, displayText);
    event = other.event;
    keys = other.keys;
    command = other.command;
    keyComboText = other.keyComboText;
    commandId = other.commandId;
    value = other.value;
}

void KeyBindingList::bind(const KeyBindingList& other, bool addUnidentified)
{
    // Appending to the vector being walked would invalidate the loop's iterators.
    if (&other == this)
        return;
    for (const KeyBinding* binding : other.m_bindings) {
        if (binding->uniqueId != 0) {
            // The search also sees bindings appended earlier in this merge. If the other list
            // holds id 7 twice and this one lacks it, the first is appended and the second then
            // resets that copy.
            if (KeyBinding* mine = findBindId(binding->uniqueId)) {
                mine->Reset(*binding);
                continue;
            }
        } else if (!addUnidentified) {
            continue;
        }
        m_bindings.push_back(new KeyBinding(*binding));
    }
}

void KeyBindingList::saveChanges(LuaConfig& state, const KeyBindingList& defaults) const
{
    state.AddTable("keys");
    int entry = 0;
    for (const KeyBinding* binding : m_bindings) {
        // For id 0 this is null, which sends the binding on to the holdsEqual test. With an id,
        // only the keys are compared.
        const KeyBinding* original = defaults.findBindId(binding->uniqueId);
        if (original != nullptr && KeyCombosEqual(original->keys, binding->keys))
            continue;
        // A default without an id is found by what it does: saving it would add a second copy to
        // the list at every load of the profile.
        if (binding->uniqueId == 0 && defaults.holdsEqual(*binding))
            continue;
        // The counter advances only for entries that are written, so the numbering has no gaps: if
        // the first and third of three bindings changed, they become "1" and "2".
        state.AddTable(std::to_string(++entry).c_str());
        binding->Save(state);
        state.PopTable();
    }
    state.PopTable();
}

bool KeyBindingList::loadChanges(LuaConfig& state, const KeyBindingList& defaults)
{
    if (state.GetType("keys") != LuaConfig::LT_Table)
        return false;
    // The saved entries go into a temporary list, so they get the same checks and Command+Q
    // replacement as a script. The merge copies what it appends, so nothing refers to this list
    // once it is destroyed.
    KeyBindingList saved;
    saved.load(state, "keys");
    defaults.makeCopy(*this);
    bind(saved, true);
    return true;
}

// The display text is left out of the comparison, so a different label alone does not make a
// binding without an id count as changed.
bool KeyBindingList::holdsEqual(const KeyBinding& other) const
{
    for (const KeyBinding* binding : m_bindings)
        if (binding->uniqueId == other.uniqueId && binding->event == other.event &&
            KeyCombosEqual(binding->keys, other.keys) && binding->command == other.command &&
            binding->commandId == other.commandId && binding->value == other.value)
            return true;
    return false;
}

// Unlike findBind, this ignores both the event and which key is the trigger.
void KeyBindingList::findBindKeyCombos(const KeyCombo& keys, std::vector<KeyBinding*>& out) const
{
    for (KeyBinding* binding : m_bindings)
        if (KeyCombosEqual(binding->keys, keys))
            out.push_back(binding);
}

void KeyBindingList::makeCopy(KeyBindingList& target) const
{
    // Clearing first would leave nothing to copy when the target is this list.
    if (&target == this)
        return;
    target.clear();
    for (const KeyBinding* binding : m_bindings)
        target.m_bindings.push_back(new KeyBinding(*binding));
}

void KeyBindingList::executeBindings(region* r) const
{
    if (r == nullptr)
        return;
    // Old sequences go first, so calling this again after a remap does not leave the former keys
    // active.
    regRemoveAllAccelaratorSequences(r);
    for (const KeyBinding* binding : m_bindings) {
        if (binding->keys.empty())
            continue;
        int32_t keys[5] = {};
        const int32_t count = static_cast<int32_t>(binding->keys.size());
        for (int32_t i = 0; i < count; ++i)
            keys[i] = binding->keys[static_cast<size_t>(i)];
        regAddAccSeqArray(r, binding->event, binding->commandId, binding->value, count, keys, binding->command);
    }
}
