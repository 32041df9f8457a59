// Names in the overlay's files are matched without regard to case and cut to a length of their own
// (setting names, icon file names): the lower-case form both the stages and the icons key on.
#pragma once

#include <cctype>
#include <cstddef>
#include <string>

namespace tacticaloverlay {

inline std::string LowerName(const char* text, size_t limit)
{
    std::string out;
    for (size_t k = 0; text != nullptr && text[k] != '\0' && k < limit; ++k)
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(text[k])));
    return out;
}

}  // namespace tacticaloverlay
