/*
 * Keeps heap-allocated copies of team colours in one list whose positions are the handles. Colours
 * are appended or overwritten in place and never removed singly, so a handle keeps its meaning
 * until the list is cleared or a load replaces it. Lookups of unknown handles fall back to one
 * shared white colour. The same list goes out two ways: as chunks of a saved game, through the
 * singleton functions, and as a script table for the fleet file.
 */
#include "Source/Engine/Graphics/TeamColourRegistry.h"

#include <string>
#include <vector>

#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

TeamColourRegistry* TeamColourRegistry::s_instance = nullptr;

namespace {

// Both save and restore pass this row with the list, so the two must keep describing the same
// member.
const SaveData kRegistryRows[1] = {
    SaveRow::Pointers<std::vector<TeamColour*>>("m_teamColours", 0, SDT_VectorPtrs, SDF_None),
};

}  // namespace

bool TeamColourRegistry::save(SaveGameData* data, SaveType type)
{
    return data->saveChunksOf(*this, "TeamColourRegistry", &m_teamColours, kRegistryRows, type);
}

bool TeamColourRegistry::restore(SaveGameData* data)
{
    if (data->isDeterministic())
        return true;
    // The colours of the load replace those held; the held ones go only once the list is read.
    std::vector<TeamColour*> held;
    held.swap(m_teamColours);
    if (!data->readChunksOf(*this, "TeamColourRegistry", &m_teamColours, kRegistryRows)) {
        // A failed read puts the old list back, so handles already given out still find their
        // colours.
        m_teamColours.swap(held);
        return false;
    }
    for (TeamColour* colour : held)
        delete colour;
    // A missing entry (an id the load could not make) would leave a hole; a white colour fills it.
    for (TeamColour*& colour : m_teamColours) {
        if (colour == nullptr)
            colour = new TeamColour(-1);
    }
    return true;
}

bool TeamColourRegistry::SaveSingleton(SaveGameData* data, SaveType type)
{
    if (s_instance != nullptr)
        return s_instance->save(data, type);
    // With no registry started, a temporary one writes an empty list.
    TeamColourRegistry empty;
    return empty.save(data, type);
}

bool TeamColourRegistry::RestoreSingleton(SaveGameData* data)
{
    if (s_instance == nullptr)
        Startup();
    return s_instance->restore(data);
}

TeamColourRegistry::~TeamColourRegistry() { clear(); }

uint32_t TeamColourRegistry::AddTeamColour(const TeamColour& colour)
{
    m_teamColours.push_back(new TeamColour(colour));
    return static_cast<uint32_t>(m_teamColours.size() - 1);
}

const TeamColour& TeamColourRegistry::GetTeamColour(uint32_t handle) const
{
    return handle < m_teamColours.size() ? *m_teamColours[handle] : neutral();
}

// Assigns into the existing object instead of replacing the pointer, so references from
// GetTeamColour stay valid and see the new values.
bool TeamColourRegistry::ModifyTeamColour(uint32_t handle, const TeamColour& colour)
{
    if (handle >= m_teamColours.size())
        return false;
    *m_teamColours[handle] = colour;
    return true;
}

void TeamColourRegistry::clear()
{
    for (TeamColour* colour : m_teamColours)
        delete colour;
    m_teamColours.clear();
}

const TeamColour& TeamColourRegistry::neutral()
{
    // Not a colour of the game: never saved.
    static TeamColour white;
    // The comma expression runs once, on the first call, because it initialises a static.
    static const bool unlisted = (white.Unlink(), white.setSaveable(false), true);
    (void)unlisted;
    return white;
}

void TeamColourRegistry::SavePersistentData(LuaConfig& config) const
{
    config.AddTable("TeamColours");
    for (size_t i = 0; i < m_teamColours.size(); ++i) {
        const TeamColour& colour = *m_teamColours[i];
        // Keys count from 1, so handle 0 is written as entry "1".
        const std::string position = std::to_string(i + 1);
        config.AddTable(position.c_str());
        const auto setColour = [&config](const char* key, const vector4& c) {
            const double rgb[3] = {c.x, c.y, c.z};
            config.SetNumberArray(key, rgb, 3);
        };
        setColour("baseColour", colour.getTeamBaseColour());
        setColour("stripeColour", colour.getTeamStripeColour());
        setColour("trailColour", colour.getTeamTrailColour());
        config.SetString("badgeTexName", colour.getBadgeTextureName().c_str());
        config.PopTable();
    }
    config.PopTable();
}
