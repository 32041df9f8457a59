// The text tests the games filters of both editions share: a typed filter matched in a game's
// text, and a number typed into a filter input.
#pragma once

#include <string>

namespace UI {

// Whether `filter` occurs in `text` without regard to letter case; false for a missing or empty
// text. Both are cut to 511 characters first.
bool StringFilterTest(const wchar_t* text, const wchar_t* filter);

// A typed number: leading blanks and a sign, digits up to the first other character; no digits
// give 0 and a number beyond the range stops at its bound.
int TypedNumber(const std::wstring& text);

}  // namespace UI
