// The main menu's version line, which both editions fill alike.
#pragma once

#include <initializer_list>
#include <string>

namespace UI {

// The file's text with its integer conversions filled by the numbers in turn (see the definition).
std::wstring FillNumbers(const std::wstring& format, std::initializer_list<int> numbers);

}  // namespace UI
