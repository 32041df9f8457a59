/*
 * Turns names into hash identifiers and back through two ordered maps, one for types and one for
 * research, held in a single registry. Without the registry identifiers can still be computed, but
 * nothing is remembered and lookups by identifier report an error. The maps are separate: a name
 * has the same identifier in both, yet registering it in one does not make it known in the other.
 */
#include "Source/Engine/Qv2Identify.h"

#include <cctype>
#include <map>
#include <strings.h>

#include "src/Shared/Cross/Debug/Debug.h"

struct Qv2Identify::Registry {
    struct EntEntry {
        std::string name;
        // Not owned: clearing or deleting the registry leaves the static data alone.
        EntStatic* data = nullptr;
    };
    std::map<uint32_t, EntEntry> types;
    std::map<uint32_t, std::string> research;
};

Qv2Identify::Registry* Qv2Identify::s_registry = nullptr;

namespace {

std::string UpperCased(const char* name)
{
    std::string upper = name != nullptr ? name : "";
    // toupper is defined for values of unsigned char, so a negative char has to be converted
    // first.
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

template <typename Map>
void AppendKeys(const Map& map, std::vector<uint32_t>& out)
{
    out.reserve(out.size() + map.size());
    for (const auto& entry : map)
        out.push_back(entry.first);
}

}  // namespace

bool Qv2Identify::Initialize()
{
    // A second call keeps the registry and what it holds.
    if (s_registry == nullptr)
        s_registry = new Registry;
    return true;
}

bool Qv2Identify::Shutdown()
{
    delete s_registry;
    s_registry = nullptr;
    return true;
}

void Qv2Identify::Clear()
{
    if (s_registry != nullptr) {
        s_registry->types.clear();
        s_registry->research.clear();
    }
}

// "ab" is taken as "AB" and gives 65 * 31 + 66 = 2081. The byte 0xE9 counts as -23, whether or not
// plain char is signed on the platform. Changing any step changes the identifiers already saved.
uint32_t Qv2Identify::GetHash(const char* name)
{
    uint32_t h = 0;
    for (const char c : UpperCased(name))
        h = h * 31u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(c)));
    return h == 0 ? 1u : h;
}

uint32_t Qv2Identify::CreateEntEntry(const char* name, EntStatic* data)
{
    const uint32_t id = GetHash(name);
    if (s_registry == nullptr)
        return id;
    const auto found = s_registry->types.find(id);
    // Case is ignored because the stored name is upper-cased while `name` is as given.
    if (found != s_registry->types.end() && strcasecmp(found->second.name.c_str(), name != nullptr ? name : "") != 0) {
        dbFatalfAux("Qv2Identify: Error: Ent name (%s) collides with (%s).", name != nullptr ? name : "",
                    found->second.name.c_str());
        return id;
    }
    // Makes the entry or reuses one, such as a name-only entry left by GetEntStaticId, which
    // receives its data here.
    Registry::EntEntry& entry = s_registry->types[id];
    entry.name = UpperCased(name);
    entry.data = data;
    return id;
}

uint32_t Qv2Identify::GetEntStaticId(const std::string& name)
{
    if (name.empty())
        return 0;
    const uint32_t id = GetHash(name.c_str());
    // An entry already held is left as it is, so asking for an identifier never drops its static
    // data.
    if (s_registry != nullptr && s_registry->types.find(id) == s_registry->types.end())
        s_registry->types[id].name = UpperCased(name.c_str());
    return id;
}

uint32_t Qv2Identify::GetResearchId(const std::string& name)
{
    if (name.empty())
        return 0;
    const uint32_t id = GetHash(name.c_str());
    if (s_registry != nullptr && s_registry->research.find(id) == s_registry->research.end())
        s_registry->research[id] = UpperCased(name.c_str());
    return id;
}

// The pointer reaches into the registry and holds until Clear, Shutdown or a new registration of
// the same type.
const char* Qv2Identify::GetEntStaticName(uint32_t id)
{
    if (s_registry != nullptr) {
        const auto found = s_registry->types.find(id);
        if (found != s_registry->types.end())
            return found->second.name.c_str();
    }
    dbFatalfAux("Qv2Identify: Error: Accessing unknown ent ID (%08X)", id);
    return "";
}

const char* Qv2Identify::GetResearchName(uint32_t id)
{
    if (s_registry != nullptr) {
        const auto found = s_registry->research.find(id);
        if (found != s_registry->research.end())
            return found->second.c_str();
    }
    dbFatalfAux("Qv2Identify: Error: Accessing unknown research ID (%08X)", id);
    return "";
}

EntStatic* Qv2Identify::GetStatic(uint32_t id)
{
    if (s_registry != nullptr) {
        const auto found = s_registry->types.find(id);
        if (found != s_registry->types.end())
            return found->second.data;
    }
    dbFatalfAux("Qv2Identify: Error: Accessing unknown ent ID (%08X)", id);
    return nullptr;
}

// Adds to what `out` holds without emptying it, and adds nothing without a registry.
void Qv2Identify::GetEntStaticIds(std::vector<uint32_t>& out)
{
    if (s_registry != nullptr)
        AppendKeys(s_registry->types, out);
}

void Qv2Identify::GetResearchIds(std::vector<uint32_t>& out)
{
    if (s_registry != nullptr)
        AppendKeys(s_registry->research, out);
}
