// The emblem screen's steps that each edition takes its own way, for the members both editions
// share (EmblemSelect_accept.cpp): the size an emblem may have, a DDS file's size from its header,
// and how the accept button calls the screen. Game thread only.
#pragma once

#include <string>

class ByteStream;

namespace UI {

class NewButton;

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

}  // namespace EmblemSelectParts
}  // namespace UI
