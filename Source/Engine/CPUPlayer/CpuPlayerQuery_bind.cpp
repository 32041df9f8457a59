// The race, persona, rules and object-tag queries this edition gives the script beside the player
// counts and military values.
#include "Source/Engine/CPUPlayer/CpuPlayerQuery.h"

#include <cstdio>

#include "Source/Engine/CPUPlayer/CpuCommon.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/GameOptions.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/PropManager.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/TagManager.h"
#include "Source/Engine/gameSettings.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// Resolves a script's type name for the Ent_ queries. A null or empty name gives null before
// staticFind is reached, and those queries then answer with false or their default.
EntStatic* TypeNamed(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return nullptr;
    return staticFind(name, 0xFFFFFFFFu);
}

}  // namespace

// Binds the script names to methods of this very object and stores the returned handles in
// m_bindings. The script side calls back through this, so the object has to stay at the same
// address while those handles are held.
void CpuPlayerQuery::BindOwnQueries(LuaConfig* L)
{
    using LuaBinding::Bind;
    using M = CpuPlayerQuery;
    auto keep = [this](const LuaBinding::Obj& obj) { m_bindings.push_back(obj); };
    keep(Bind(L, "SelfRace_DoesHaveTag", "SelfRace_DoesHaveTag(tag)", this, &M::SelfRace_DoesHaveTag));
    keep(Bind(L, "SelfRace_GetString", "SelfRace_GetString(key, default)", this, &M::SelfRace_GetString));
    keep(Bind(L, "SelfRace_GetNumber", "SelfRace_GetNumber(key, default)", this, &M::SelfRace_GetNumber));
    // The three Persona_ names go to the SelfRace_ methods, so both spellings give a script the
    // same answer. A change to a SelfRace_ method changes its Persona_ twin too.
    keep(Bind(L, "Persona_DoesHaveTag", "Persona_DoesHaveTag(tag)", this, &M::SelfRace_DoesHaveTag));
    keep(Bind(L, "Persona_GetString", "Persona_GetString(key, default)", this, &M::SelfRace_GetString));
    keep(Bind(L, "Persona_GetNumber", "Persona_GetNumber(key, default)", this, &M::SelfRace_GetNumber));
    keep(Bind(L, "PlayerRace_DoesHaveTag", "PlayerRace_DoesHaveTag(playerIndex, tag)", this, &M::PlayerRace_DoesHaveTag));
    keep(Bind(L, "PlayerRace_GetString", "PlayerRace_GetString(playerIndex, key, default)", this,
              &M::PlayerRace_GetString));
    keep(Bind(L, "PlayerRace_GetNumber", "PlayerRace_GetNumber(playerIndex, key, default)", this,
              &M::PlayerRace_GetNumber));
    keep(Bind(L, "Rules_DoesHaveTag", "Rules_DoesHaveTag(tag)", this, &M::Rules_DoesHaveTag));
    keep(Bind(L, "Rules_GetSettingString", "Rules_GetSettingString(name, default)", this, &M::Rules_GetSettingString));
    keep(Bind(L, "Rules_GetSettingNumber", "Rules_GetSettingNumber(name, default)", this, &M::Rules_GetSettingNumber));
    keep(Bind(L, "Rules_GetString", "Rules_GetString(key, default)", this, &M::Rules_GetString));
    keep(Bind(L, "Rules_GetNumber", "Rules_GetNumber(key, default)", this, &M::Rules_GetNumber));
    keep(Bind(L, "Ent_DoesHaveTag", "Ent_DoesHaveTag(typeName, tag)", this, &M::Ent_DoesHaveTag));
    keep(Bind(L, "Ent_GetStaticString", "Ent_GetStaticString(typeName, key, default)", this, &M::Ent_GetStaticString));
    keep(Bind(L, "Ent_GetStaticNumber", "Ent_GetStaticNumber(typeName, key, default)", this, &M::Ent_GetStaticNumber));
}

// The SelfRace_ methods put in this player's own index and hand over to the PlayerRace_ methods,
// which hold the real lookup.
bool CpuPlayerQuery::SelfRace_DoesHaveTag(const char* tag) const { return PlayerRace_DoesHaveTag(m_common.playerIndex(), tag); }

const char* CpuPlayerQuery::SelfRace_GetString(const char* key, const char* fallback)
{
    // The text comes back in the same buffer PlayerRace_GetString uses, so asking for another
    // player's race text replaces this one.
    return PlayerRace_GetString(m_common.playerIndex(), key, fallback);
}

float CpuPlayerQuery::SelfRace_GetNumber(const char* key, float fallback) const
{
    return PlayerRace_GetNumber(m_common.playerIndex(), key, fallback);
}

bool CpuPlayerQuery::PlayerRace_DoesHaveTag(int32_t index, const char* tag) const
{
    const Player* player = PlayerAt(index);
    // A missing player and a missing tag both give false; a script can't tell them apart by this
    // answer.
    return player != nullptr && Race::GetRaceTag(static_cast<int>(player->m_raceID), tag);
}

const char* CpuPlayerQuery::PlayerRace_GetString(int32_t index, const char* key, const char* fallback)
{
    // The default goes in first and the lookup writes over it. The lookup's own result is not
    // checked, so whatever stands in the buffer afterwards is the answer.
    m_raceText = fallback;
    const Player* player = PlayerAt(index);
    if (player != nullptr)
        Race::GetRaceStrProp(static_cast<int>(player->m_raceID), key, m_raceText);
    // The pointer leads into m_raceText and holds only until the next race string query. This is
    // why the string queries are not const while the number queries are.
    return m_raceText.c_str();
}

float CpuPlayerQuery::PlayerRace_GetNumber(int32_t index, const char* key, float fallback) const
{
    float value = fallback;
    const Player* player = PlayerAt(index);
    if (player != nullptr)
        Race::GetRaceNumProp(static_cast<int>(player->m_raceID), key, value);
    return value;
}

bool CpuPlayerQuery::Rules_DoesHaveTag(const char* tag) const {
    // Before the game options exist no rule tag is reported, and the null test must come first
    // because the second call goes through the same pointer.
    return GameOptions::i() != nullptr && GameOptions::i()->doRulesHaveTag(tag);
}

const char* CpuPlayerQuery::Rules_GetSettingString(const char* name, const char* fallback)
{
    m_rulesText = fallback;
    // The setting is read only for a name the game options know. A value stored under some other
    // name is passed over and the default stands.
    if (GameOptions::i() != nullptr && GameOptions::i()->find(name) != nullptr && GameSettings::Instance() != nullptr)
        m_rulesText = GameSettings::Instance()->getSetting(name, fallback);
    return m_rulesText.c_str();
}

float CpuPlayerQuery::Rules_GetSettingNumber(const char* name, float fallback) const
{
    // Same three conditions as the string form, so both forms fall back in the same cases.
    if (GameOptions::i() == nullptr || GameOptions::i()->find(name) == nullptr || GameSettings::Instance() == nullptr)
        return fallback;
    const std::string text = GameSettings::Instance()->getSetting(name, "");
    float value = 0.0f;
    // The setting is kept as text and converted here. "12.5" gives 12.5, "12abc" gives 12 because
    // the scan stops at the first character that can't belong to a number, and "abc" converts
    // nothing and gives the default.
    return std::sscanf(text.c_str(), "%f", &value) == 1 ? value : fallback;
}

const char* CpuPlayerQuery::Rules_GetString(const char* key, const char* fallback)
{
    // This buffer is shared with Rules_GetSettingString, so a pointer from either method is
    // overwritten by the next call to the other.
    m_rulesText = fallback;
    if (GameOptions::i() != nullptr)
        GameOptions::i()->doRulesHaveStr(key, m_rulesText);
    return m_rulesText.c_str();
}

float CpuPlayerQuery::Rules_GetNumber(const char* key, float fallback) const
{
    float value = fallback;
    if (GameOptions::i() != nullptr)
        GameOptions::i()->doRulesHaveNum(key, value);
    return value;
}

bool CpuPlayerQuery::Ent_DoesHaveTag(const char* type, const char* tag) const
{
    EntStatic* data = TypeNamed(type);
    // A type may carry no tag set at all, hence the second null test before the set is searched.
    return data != nullptr && data->tags != nullptr && TagManager::TagSetContains(data->tags, tag);
}

const char* CpuPlayerQuery::Ent_GetStaticString(const char* type, const char* key, const char* fallback)
{
    // Type texts have a buffer of their own, so this answer outlives later race and rules queries,
    // but not the next call of this method.
    m_entText = fallback;
    EntStatic* data = TypeNamed(type);
    if (data != nullptr && data->stringProperties != nullptr)
        PropManager::StrPropsFind(data->stringProperties, key, m_entText);
    return m_entText.c_str();
}

float CpuPlayerQuery::Ent_GetStaticNumber(const char* type, const char* key, float fallback) const
{
    float value = fallback;
    EntStatic* data = TypeNamed(type);
    // An unknown type and a type without number properties both leave the default in value.
    if (data != nullptr && data->numberProperties != nullptr)
        PropManager::NumPropsFind(data->numberProperties, key, value);
    return value;
}
