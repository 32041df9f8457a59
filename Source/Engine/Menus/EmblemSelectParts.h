// The emblem screen's steps that each edition takes its own way, for the members both editions
// share (EmblemSelect_list.cpp): the size an emblem may have, a DDS file's size from its header,
// the badge folders, the pictures, the items' colours and how buttons and items call the screen.
// Game thread only.
#pragma once

#include <string>
#include <vector>

#include "Source/UserInterface/UITypes.h"

class ByteStream;

namespace UI {

class InterfaceElement;
class ListBoxItem;
class NewButton;
class NewListBox;

namespace EmblemSelectParts {

// Both editions': whether `text` ends with the lower-case `end`, and two names alike, regardless of
// case.
bool EmblemNameEndsWith(const std::string& text, const char* end);
bool EmblemNameSameNoCase(const std::string& a, const std::string& b);

// ---- each edition's own (its EmblemSelect.cpp) ----
// Whether an image of this size may be an emblem.
bool SizeUsable(int width, int height);
// A DDS file's size by its header; false when the header cannot be read.
bool DDSSize(ByteStream& stream, int& width, int& height);
// The button calls EmblemSelect::OnAccept once, however often the screen loads.
void ConnectAccept(NewButton& button);
// The badge folders, in the order they are listed.
const std::vector<const char*>& Folders();
// An item's double click calls EmblemSelect::OnEmblemDoubleClicked.
void AllowDoubleClick(ListBoxItem& item);
// The usable picture at `path` in the item's "emblem" child, in place of the template's.
void ShowPicture(InterfaceElement& image, const char* path);
// The item in the player's colour.
void Tint(ListBoxItem& item, const Color_4b& colour);
// The item of the current emblem becomes the selected one.
void Preselect(NewListBox& list, ListBoxItem& item, int index);

}  // namespace EmblemSelectParts
}  // namespace UI
