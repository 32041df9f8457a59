// Key bindings: key combinations tied to command events, read from the key-binding script
// "locale:scripts/keybindings.lua" (section "keys" for the game) and kept by the application
// object as its default and current lists.
//
// A list loads, looks up, remaps and copies its bindings and installs them on an input region as
// accelerator sequences; merging lists and writing them into a profile come with the in-game
// interface. Merging lists and writing bindings into a profile come here too. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/KeyBindingEvent.h"
#include "src/Shared/Cross/Assist/StlExSmallVector.h"

class LuaConfig;
struct region;

// At most five key codes (Windows virtual keys; the mouse in the low codes); the last is the
// trigger, the others must be held.
typedef std::smallvector<int, 5> KeyCombo;

// The first (at most five) of `count` keys.
KeyCombo ComboOf(uint32_t count, const int* keys);
// True when both have the same length and every key of `a` is in `b`.
bool KeyCombosEqual(const KeyCombo& a, const KeyCombo& b);
// The display form of a combination, from core input's device and key names.
void MakeKeyComboString(const KeyCombo& keys, std::wstring& out);

class KeyBinding {
public:
    KeyBinding(KeyEvent event, uint32_t count, const int* keys, int32_t uniqueId);

    // Replaces the combination and rebuilds its text.
    void ResetKeyCombo(const KeyCombo& keys);
    // Writes the binding as a positional entry into the current table: 1 unique id, 2 command id
    // or Lua text, 3 event, 4 value (0 for a Lua binding), 5 display text, 6 the key codes.
    void Save(LuaConfig& state) const;
    // Takes everything of `other` but the unique id.
    void Reset(const KeyBinding& other);

    KeyEvent event;
    KeyCombo keys;
    wchar_t displayText[64];
    std::string command;  // Lua source run instead of sending the command id, when not empty
    std::wstring keyComboText;
    int32_t commandId = 0;
    int32_t value = 0;
    int32_t uniqueId = 0;
};

class KeyBindingList {
public:
    KeyBindingList() = default;
    ~KeyBindingList();
    KeyBindingList(const KeyBindingList&) = delete;
    KeyBindingList& operator=(const KeyBindingList&) = delete;

    // The key-name and event-id globals the binding scripts are written with.
    static void BindKeyDefines(LuaConfig& state);
    static void BindEventEnums(LuaConfig& state);
    // The key codes of a key-name text: names of the key globals ("CONTROLKEY+AKEY", any case)
    // joined by '+' or blanks, or plain numbers. False (and `out` unchanged) when a name is unknown,
    // the text is empty or it names more than five keys.
    static bool ParseKeyNames(const char* text, std::vector<int>& out);

    void clear();
    // Reads a section of a key-binding script; a file that does not load is traced and adds
    // nothing.
    void load(const char* path, const char* section);
    // Reads a section of the state's current table.
    void load(LuaConfig& state, const char* section);

    // Adds a numeric binding, or overrides the command of the binding on the same keys.
    void bind(int32_t commandId, KeyEvent event, int32_t value, const wchar_t* text, uint32_t count, const int* keys,
              int32_t uniqueId);
    // Adds a Lua-string binding, or overrides the command of the binding on the same keys.
    void bind(const wchar_t* text, const char* command, KeyEvent event, uint32_t count, const int* keys,
              int32_t uniqueId);

    // Merges `other` in order: a binding with a unique id this list has resets that binding;
    // bindings without an id are appended only with `addUnidentified`; the others are appended.
    void bind(const KeyBindingList& other, bool addUnidentified);

    // Gives every binding on `from` the combination `to`; how many changed.
    uint32_t reassignKeyCombo(KeyCombo from, const KeyCombo& to);
    // The first binding of the event whose trigger is the last key and whose held keys are all
    // among the others given.
    KeyBinding* findBind(KeyEvent event, uint32_t count, const int* keys) const;
    // Appends, in list order, every binding whose combination equals `keys`.
    void findBindKeyCombos(const KeyCombo& keys, std::vector<KeyBinding*>& out) const;
    // Null for id 0 or when none has it.
    KeyBinding* findBindId(int32_t uniqueId) const;
    // Clears `target` and copies every binding into it, in order.
    void makeCopy(KeyBindingList& target) const;
    // Replaces the region's accelerator sequences by this list's bindings, in order (empty
    // combinations skipped). A snapshot: later changes reach the region only when called again.
    void executeBindings(region* r) const;

    // The profile's table "keys" (in the state's current table), written afresh: every binding
    // the defaults lack (by unique id) or hold on other keys, numbered from 1.
    void saveChanges(LuaConfig& state, const KeyBindingList& defaults) const;
    // When the current table holds "keys": this list becomes the defaults with the saved bindings
    // merged in (unidentified ones too); false, the list untouched, without it.
    bool loadChanges(LuaConfig& state, const KeyBindingList& defaults);

    uint32_t size() const { return static_cast<uint32_t>(m_bindings.size()); }
    const KeyBinding& at(uint32_t index) const { return *m_bindings[index]; }

private:
    // Whether a binding with the same id, event, keys and command is in the list.
    bool holdsEqual(const KeyBinding& other) const;
    KeyBinding* add(KeyEvent event, uint32_t count, const int* keys, int32_t uniqueId, const wchar_t* text);

    std::vector<KeyBinding*> m_bindings;
};
