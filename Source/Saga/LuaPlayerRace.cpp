// The player library's race and static data queries: tags and number and string properties of
// races and object types, matched by their lower-cased CRC identifiers. They read only and never
// trace; the race table and the type data stay the same through a game, so every peer answers
// alike.
#include <string>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/PropManager.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/TagManager.h"
#include "Source/Saga/LuaPlayer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// Each string query's own result, alive for the whole process: the binding copies the text into
// the script at once, so the next call may overwrite it.
std::string& RacePrefixResult()
{
    static std::string text;
    return text;
}
std::string& RaceNameResult()
{
    static std::string text;
    return text;
}
std::string& RaceStringResult()
{
    static std::string text;
    return text;
}
std::string& EntStringResult()
{
    static std::string text;
    return text;
}
std::string& PlayerRaceStringResult()
{
    static std::string text;
    return text;
}

// A script's race number read as a signed index; null text for a default.
int RaceIndex(unsigned int race) { return static_cast<int>(race); }

// Every kind of object type, Ship first.
constexpr unsigned int kEveryTypeKind = (1u << NUMBER_EntTypes) - 1u;

EntStatic* AnyType(const char* name)
{
    return name != nullptr ? staticFind(name, kEveryTypeKind) : nullptr;
}

const char* RaceString(std::string& result, unsigned int race, const char* key, const char* fallback)
{
    result = PlayerLibrary::Text(fallback);
    std::string found;
    if (key != nullptr && Race::GetRaceStrProp(RaceIndex(race), key, found))
        result = found;
    return result.c_str();
}

float RaceNumber(unsigned int race, const char* key, float fallback)
{
    float value = fallback;
    if (key != nullptr)
        Race::GetRaceNumProp(RaceIndex(race), key, value);
    return value;
}

}  // namespace

namespace luaplayer {

unsigned int Race_GetCount() { return static_cast<unsigned int>(Race::GetRaceCount()); }

const char* Race_GetPrefix(unsigned int race)
{
    RacePrefixResult() = Race::GetRacePrefix(RaceIndex(race), "");
    return RacePrefixResult().c_str();
}

const char* Race_GetName(unsigned int race)
{
    RaceNameResult() = Race::GetRaceName(RaceIndex(race), "");
    return RaceNameResult().c_str();
}

bool Race_DoesHaveTag(unsigned int race, const char* tag)
{
    return tag != nullptr && Race::GetRaceTag(RaceIndex(race), tag);
}

const char* Race_GetString(unsigned int race, const char* key, const char* fallback)
{
    return RaceString(RaceStringResult(), race, key, fallback);
}

float Race_GetNumber(unsigned int race, const char* key, float fallback) { return RaceNumber(race, key, fallback); }

bool Ent_DoesHaveTag(const char* type, const char* tag)
{
    const EntStatic* found = AnyType(type);
    return found != nullptr && TagManager::TagSetContains(found->tags, tag);
}

const char* Ent_GetStaticString(const char* type, const char* key, const char* fallback)
{
    std::string& result = EntStringResult();
    result = PlayerLibrary::Text(fallback);
    const EntStatic* found = AnyType(type);
    std::string value;
    if (found != nullptr && key != nullptr && PropManager::StrPropsFind(found->stringProperties, key, value))
        result = value;
    return result.c_str();
}

float Ent_GetStaticNumber(const char* type, const char* key, float fallback)
{
    float value = fallback;
    const EntStatic* found = AnyType(type);
    if (found != nullptr && key != nullptr)
        PropManager::NumPropsFind(found->numberProperties, key, value);
    return value;
}

bool PlayerRace_DoesHaveTag(unsigned int player, const char* tag)
{
    const Player* found = PlayerLibrary::Find(player);
    return found != nullptr && Race_DoesHaveTag(found->m_raceID, tag);
}

const char* PlayerRace_GetString(unsigned int player, const char* key, const char* fallback)
{
    const Player* found = PlayerLibrary::Find(player);
    if (found == nullptr) {
        PlayerRaceStringResult() = PlayerLibrary::Text(fallback);
        return PlayerRaceStringResult().c_str();
    }
    return RaceString(PlayerRaceStringResult(), found->m_raceID, key, fallback);
}

float PlayerRace_GetNumber(unsigned int player, const char* key, float fallback)
{
    const Player* found = PlayerLibrary::Find(player);
    return found != nullptr ? RaceNumber(found->m_raceID, key, fallback) : fallback;
}

void BindRaces(LuaConfig& state, LuaLibrary& library)
{
    using LuaBinding::Bind;
#define QV_BIND(fn, usage) library.StoreLuaBindingObj(state, Bind(&state, #fn, usage, fn))
    QV_BIND(Race_GetCount, "Race_GetCount()");
    QV_BIND(Race_GetPrefix, "Race_GetPrefix(race)");
    QV_BIND(Race_GetName, "Race_GetName(race)");
    QV_BIND(Race_DoesHaveTag, "Race_DoesHaveTag(race, tag)");
    QV_BIND(Race_GetString, "Race_GetString(race, key, default)");
    QV_BIND(Race_GetNumber, "Race_GetNumber(race, key, default)");
    QV_BIND(Ent_DoesHaveTag, "Ent_DoesHaveTag(type, tag)");
    QV_BIND(Ent_GetStaticString, "Ent_GetStaticString(type, key, default)");
    QV_BIND(Ent_GetStaticNumber, "Ent_GetStaticNumber(type, key, default)");
    QV_BIND(PlayerRace_DoesHaveTag, "PlayerRace_DoesHaveTag(player, tag)");
    QV_BIND(PlayerRace_GetString, "PlayerRace_GetString(player, key, default)");
    QV_BIND(PlayerRace_GetNumber, "PlayerRace_GetNumber(player, key, default)");
#undef QV_BIND
}

}  // namespace luaplayer
