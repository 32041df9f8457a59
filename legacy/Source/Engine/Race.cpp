#include "Source/Engine/Race.h"

namespace {

std::vector<Race>& Table()
{
    static std::vector<Race> races;
    return races;
}

}  // namespace

const Race* Race::GetRaceAt(int32_t id)
{
    const std::vector<Race>& races = Table();
    return id >= 0 && static_cast<size_t>(id) < races.size() ? &races[static_cast<size_t>(id)] : nullptr;
}

void Race::SetRaces(const std::vector<std::string>& names)
{
    std::vector<Race>& races = Table();
    races.clear();
    for (const std::string& name : names) {
        Race race;
        race.m_name = name;
        races.push_back(race);
    }
}
