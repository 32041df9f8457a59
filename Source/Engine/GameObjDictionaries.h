// The dictionaries a campaign's level names, as both editions' game objects load them when a level
// starts: "<folder>\datfiles.lua" holds a table "Dictionaries" whose entries each name a text
// dictionary ("name"); one that does not load as text is loaded as the UCS dictionary of the same
// name with ".dat" made ".ucs" (the name ending there). Game thread only.
#pragma once

#include <string>
#include <vector>

namespace GameObjDictionaries {

// The names that loaded, in the table's order; none when the file or its table is missing.
std::vector<std::string> Load(const std::string& folder);

}  // namespace GameObjDictionaries
