// The controls frame's pieces that its members in several files share: the frame the options
// screen holds, the texts of bindings and combinations, and the few steps each edition does its
// own way (reading the held modifiers, filling a message format from data, showing a message and
// letting go of a capturing key button). Game thread only.
#pragma once

#include <string>

#include "Source/Engine/KeyBinding.h"

namespace UI {

class ControlsFrame;
class InterfaceElement;
class ListBoxItem;
class NewButton;
class TextButton;

namespace ControlsFrameParts {

constexpr int kControl = 17, kAlt = 18, kShift = 16, kEscape = 27;
// The longest message the frame writes, in characters.
constexpr size_t kMessageLength = 511;

// The one frame that the options screen holds (a dialog's answer finds it here, or nothing).
extern ControlsFrame* g_liveControlsFrame;
// Set while the question whether to take another command's keys is open: the capture waits for
// the answer, even though the question takes the focus from the key button.
extern bool g_awaitingReplaceAnswer;

inline bool IsModifier(int key) { return key >= kShift && key <= kAlt; }
std::wstring InterfaceString(const char* id);
bool HasInterfaceString(const char* id, std::wstring& text);
std::wstring ComboText(const KeyCombo& combo);
std::wstring BindingName(const KeyBinding& binding);
void ClearCombo(KeyCombo& combo);
void AppendKey(KeyCombo& combo, int key);
int BindingIdOf(const InterfaceElement* element);
// The named list item of the layout, warned about when it is missing.
ListBoxItem* FindTemplate(InterfaceElement& frame, const char* name);

// ---- each edition's own (its ControlsFrame.cpp) ----
// Whether the key is held now.
bool Held(int key);
// The interface string `id` as a format, filled with two texts.
std::wstring Filled(const char* id, const std::wstring& first, const std::wstring& second);
// The message box with an accept button and the text.
void ShowControlsMessage(const std::wstring& text);
// The button stops listening to the keys and looks idle again.
void ReleaseKeyButton(TextButton* button);
// A click on the button calls the handler.
void ConnectClick(NewButton& button, void (*handler)(InterfaceElement*));
// Whether the capturing button shows the combination while the question whether to take it is
// open.
bool ShowsComboWhileAsking();
// The application's default bindings restored and the frame refilled from them.
void RestoreDefaultBindings(ControlsFrame& frame);

}  // namespace ControlsFrameParts
}  // namespace UI
