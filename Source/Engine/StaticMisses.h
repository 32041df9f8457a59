// The keys of type records whose definition did not load. Weapon-fire types are looked up on every
// shot; a type without a file is read (and its failure traced) once, and later lookups answer none
// at once. A reload tries the file again; closing the registry forgets the misses.
#pragma once

#include <set>
#include <string>

namespace StaticMisses {

inline std::set<std::string>& Keys()
{
    static std::set<std::string> keys;
    return keys;
}

inline bool Known(const std::string& key) { return Keys().count(key) != 0; }
inline void Remember(const std::string& key) { Keys().insert(key); }
inline void Forget(const std::string& key) { Keys().erase(key); }
inline void Clear() { Keys().clear(); }

}  // namespace StaticMisses
