#include "Source/Engine/SoundEventHandler.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/BattleChatter/ChatterEvent.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/HyperSpaceBaseCommand.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Selector.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Visibility.h"
#include "Source/FileIO/FilePath.h"
#include "Source/SoundManager/SoundManager.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/ScreenFactory.h"
#include "Source/UserInterface/UISoundManager.h"
#include "src/Foreign/Lua/lua.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaBindingCall.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

unsigned SoundEventHandler::m_chtGlobalFrequencyModifier = 128;
float SoundEventHandler::m_chtGlobalFrequencyMin = -10.0f;
float SoundEventHandler::m_chtGlobalFrequencyMax = 1.5f;

namespace {

SoundEventHandler* s_chatter = nullptr;

const char* const kChatterNames[88] = {
    "CE_CMD_MOVE", "CE_CMD_WPMOVE", "CE_CMD_MOVETOENT", "CE_CMD_IDLE", "CE_CMD_RESOURCE", "CE_CMD_CAPTURE",
    "CE_CMD_ATTACK", "CE_CMD_LAUNCH", "CE_CMD_GUARD", "CE_CMD_DOCK", "CE_CMD_PARADE", "CE_CMD_RETIRE",
    "CE_CMD_COULDNOT", "CE_CMD_CLOAKON", "CE_CMD_CLOAKOFF", "CE_CMD_CLOAKPOWEROUT", "CE_CMD_CLOAKLOWPOWER",
    "CE_CMD_TACTICSCHANGE", "CE_CMD_RANGECHANGE", "CE_CMD_RANCEFORCECHANGE", "CE_CMD_HOTKEYGRP",
    "CE_CMD_SHIPSELECTED", "CE_CMD_CONSTRUCTIONCOMPLETE", "CE_CMD_CONSTRUCTIONSTARTED", "CE_CMD_RESOURCESDEPLETED",
    "CE_CMD_STRIKEGROUPFORMED", "CE_STS_RETALIATING", "CE_STS_UNDERFIRENEEDORDERS", "CE_STS_ATTACKCOMPLETE",
    "CE_STS_CAPTURECOMPLETE", "CE_STS_CAPTUREFAILED", "CE_STS_REPAIRS", "CE_STS_SHIPDESTROYED",
    "CE_STS_COLLECTORFULL", "CE_STS_RESOURCESTRANSFERRED", "CE_STS_SHIPDOCKED", "CE_STS_LIGHTDAMAGE",
    "CE_STS_HEAVYDAMAGE", "CE_STS_DAMAGED", "CE_STS_INMINEFIELD", "CE_STS_CRITICALDAMAGE", "CE_STS_BATTLEMOMENTUM",
    "CE_CMD_HYPERSPACE", "CE_CMD_HYPERSPACEFORMGATE", "CE_CMD_HYPERSPACEGATELINKED", "CE_CMD_BUILD",
    "CE_CMD_LAYMINES", "CE_CMD_REPAIR", "CE_CMD_CANCEL", "CE_CHT_DOCK", "CE_CHT_FIGHTERCHASED", "CE_CMD_MOVEATTACK",
    "CE_CMD_COMBATMAN", "CE_STS_HYPERSPACEEXIT", "CE_CMD_DEFENSEFIELDCHANGED", "CE_CHT_MISC", "CE_STS_UNDERATTACK",
    "CE_STS_SUBSYS", "CE_STS_CAPWELCOME", "CE_STS_CLOUD", "CE_CHT_SMALLHITRESPONSE", "CE_STS_RESOURCERSTOOBUSY",
    "CE_STS_RESEARCHCOMPLETE", "CE_CHT_BUILDINGSHIP", "CE_CMD_BUILDPAUSE", "CE_CHT_BATTLEMISC",
    "CE_STS_BUILDAVAILABLE", "CE_STS_HYPERSPACEINTERRUPTED", "CE_STS_RESEARCHAVAILABLE", "CE_STS_RESEARCHNORUS",
    "CE_STS_UPGRADECOMPLETE", "CE_STS_UPGRADEAVAILABLE", "CE_STS_UPGRADENORUS", "CE_STS_INHIBITORONLINE",
    "CE_CHT_LOSERESPONSE", "CE_CHT_WINRESPONSE", "CE_STS_RESOURCESDEPLETED", "CE_CHT_ADVRESPONSE",
    "CE_CHT_FAIRRESPONSE", "CE_CHT_MISCHI", "CE_CHT_MULTIPLAY", "CE_CHT_SALCAPSTARTING",
    "CE_CHT_SALCAPLATCHEDTARGET", "CE_CHT_SALCAPGRABBEDTARGET", "CE_CHT_SALCAPWAITING",
    "CE_CHT_SALCAPRETURNINGTARGET", "CE_CHT_SALCAPCAPTUREDTARGET", "CE_STS_BUILDNORUS",
};

constexpr float kMinimumGap = 5.0f;
constexpr float kFullChance = 32768.0f;

// A field of the table on top of the stack; the stack as it was.
bool ChatterField(lua_State* L, const char* key, std::string* text, double* number)
{
    lua_pushstring(L, key);
    lua_gettable(L, -2);
    bool found = false;
    if (text != nullptr && lua_type(L, -1) == LUA_TSTRING) {
        *text = lua_tostring(L, -1);
        found = true;
    } else if (number != nullptr && lua_isnumber(L, -1)) {
        *number = lua_tonumber(L, -1);
        found = true;
    }
    lua_pop(L, 1);
    return found;
}

// Element `index` (1-based) of the sub-table `key` of the table on top of the stack.
bool ChatterElement(lua_State* L, const char* key, int index, std::string* text, double* number)
{
    lua_pushstring(L, key);
    lua_gettable(L, -2);
    bool found = false;
    if (lua_istable(L, -1)) {
        lua_rawgeti(L, -1, index);
        if (text != nullptr && lua_type(L, -1) == LUA_TSTRING) {
            *text = lua_tostring(L, -1);
            found = true;
        } else if (number != nullptr && lua_isnumber(L, -1)) {
            *number = lua_tonumber(L, -1);
            found = true;
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return found;
}

float ChatterPower(float p, float exponent) { return exponent == 1.0f ? p : std::pow(p, exponent); }

float ChatterDistance(const vector3& a, const vector3& b)
{
    const vector3 d = a - b;
    return std::sqrt(dot(d, d));
}

std::string ChatterTypeName(const Ent* object) { return object != nullptr ? object->getEntName() : std::string(); }

// The attack family of a type named by a script: looked up in capitals first, then as written,
// among the kinds that chatter speaks of; "" for an unknown type or one without a display family.
std::string ChatterFamily(const char* name)
{
    const std::string written = name != nullptr ? name : "";
    if (written.empty())
        return std::string();
    const unsigned kinds = (1u << toIndex(EntType::Ship)) | (1u << toIndex(EntType::Asteroid)) |
                           (1u << toIndex(EntType::Salvage)) | (1u << toIndex(EntType::DustCloud)) |
                           (1u << toIndex(EntType::Missile)) | (1u << toIndex(EntType::SubSystem));
    std::string capitals = written;
    for (char& c : capitals)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const EntStatic* type = staticFind(capitals, kinds);
    if (type == nullptr)
        type = staticFind(written, kinds);
    if (type == nullptr || type->GetDisplayFamily() == nullptr)
        return std::string();
    const Family* attack = type->GetAttackFamily();
    return attack != nullptr ? attack->name : std::string();
}

}  // namespace

// ---- life ----

bool SoundEventHandler::initialise()
{
    delete s_chatter;
    s_chatter = new SoundEventHandler();
    return true;
}

bool SoundEventHandler::shutDown()
{
    delete s_chatter;
    s_chatter = nullptr;
    return true;
}

SoundEventHandler* SoundEventHandler::i() { return s_chatter; }

SoundEventHandler::SoundEventHandler(const char* folder) : m_state(std::make_unique<LuaConfig>(""))
{
    if (SoundManager* sound = SoundManager::i())
        sound->SetMuteActor("");
    if (GameEventSys* events = GameEventSys::Instance())
        events->RegisterClient(this);
    m_state->RegisterDefaultLibs(4);
    for (int id = 0; id < 88; ++id)
        m_state->SetNumber(kChatterNames[id], id);
    loadScripts(folder != nullptr ? folder : kScriptFolder);
    using LuaBinding::Bind;
    LuaConfig* state = m_state.get();
    m_bindings.push_back(Bind(state, "playSpeech", "playSpeech(name)", this, &SoundEventHandler::playSpeech));
    m_bindings.push_back(Bind(state, "playSpeechLinked", "playSpeechLinked(name, chatterId)", this,
                              &SoundEventHandler::playSpeechLinked));
    m_bindings.push_back(Bind(state, "playSpeechActor", "playSpeechActor(name, actor, count, minGap)", this,
                              &SoundEventHandler::playSpeechActor));
    m_bindings.push_back(Bind(state, "playSpeechActorLinked",
                              "playSpeechActorLinked(name, actor, count, minGap, chatterId)", this,
                              &SoundEventHandler::playSpeechActorLinked));
    m_bindings.push_back(
        Bind(state, "playSpeechFreq", "playSpeechFreq(name, minGap)", this, &SoundEventHandler::playSpeechFreq));
    m_bindings.push_back(Bind(state, "getFamily", "getFamily(typeName)", +[](const char* name) -> const char* {
        static std::string answer;
        answer = ChatterFamily(name);
        return answer.c_str();
    }));
    m_bindings.push_back(Bind(state, "setGlobalFrequencyModifier", "setGlobalFrequencyModifier(value)",
                              +[](float value) { m_chtGlobalFrequencyModifier = static_cast<unsigned>(value * 256.0f); }));
    m_bindings.push_back(Bind(state, "setGlobalFrequencyMin", "setGlobalFrequencyMin(value)",
                              +[](float value) { m_chtGlobalFrequencyMin = value; }));
    m_bindings.push_back(Bind(state, "setGlobalFrequencyMax", "setGlobalFrequencyMax(value)",
                              +[](float value) { m_chtGlobalFrequencyMax = value; }));
    loadChatter();
    LuaBinding::Call<void> init;
    init.Execute(state, "Chatter_Init");
}

SoundEventHandler::~SoundEventHandler()
{
    if (GameEventSys* events = GameEventSys::Instance())
        events->UnregisterClient(this);
    m_bindings.clear();
    m_events.clear();
    m_state.reset();
}

void SoundEventHandler::loadScripts(const char* folder)
{
    const std::string base = folder;
    char name[512] = "";
    FilePath::FindState find;
    for (bool found = FilePath::FindFirst((base + "*.lua").c_str(), name, &find); found;
         found = FilePath::FindNext(name, &find)) {
        const std::string path = base + name;
        if (!m_state->LoadFile(path.c_str()))
            dbTracefAux("Battle chatter: %s did not load\n", path.c_str());
    }
}

void SoundEventHandler::loadChatter()
{
    lua_State* L = m_state->GetState();
    const int top = lua_gettop(L);
    std::map<std::string, int> classIndex;
    lua_getglobal(L, "Probabilities");
    if (lua_istable(L, -1)) {
        lua_pushnil(L);
        while (lua_next(L, -2) != 0) {
            if (!lua_istable(L, -1)) {
                lua_pop(L, 2);
                break;
            }
            ProbabilityClass c;
            double n = 0;
            ChatterField(L, "name", &c.name, nullptr);
            if (ChatterField(L, "randomWeight", nullptr, &n))
                c.weight = static_cast<int32_t>(n / 100.0 * 32768.0);
            const struct {
                const char* key;
                float* value;
            } floats[] = {{"maxDistance", &c.maxDistance},       {"expDistance", &c.expDistance},
                          {"minWaveLength", &c.minWaveLength},   {"expWaveLength", &c.expWaveLength},
                          {"minRepeatProximity", &c.minRepeatProximity},
                          {"expRepeatProximity", &c.expRepeatProximity}};
            for (const auto& f : floats)
                if (ChatterField(L, f.key, nullptr, &n))
                    *f.value = static_cast<float>(n);
            classIndex.emplace(c.name, static_cast<int>(m_classes.size()));
            m_classes.push_back(c);
            lua_pop(L, 1);
        }
    }
    lua_settop(L, top);

    m_events.clear();
    m_events.resize(kChatterSlots);
    std::map<std::string, int> countOfName;
    std::vector<std::pair<int, std::string>> followUps;
    lua_getglobal(L, "ChatterEvents");
    if (lua_istable(L, -1)) {
        int count = 0;
        lua_pushnil(L);
        while (lua_next(L, -2) != 0) {
            if (!lua_istable(L, -1)) {
                lua_pop(L, 2);
                break;
            }
            const int entry = count++;
            std::string name, probability, action, actor, followedBy;
            double id = 0;
            ChatterField(L, "name", &name, nullptr);
            ChatterField(L, "probability", &probability, nullptr);
            if (!ChatterField(L, "id", nullptr, &id)) {
                dbFatalfAux("missing id tag in chatter.lua (entry \"%s\"); the entry is left out", name.c_str());
                lua_pop(L, 1);
                continue;
            }
            // An id outside the slots would be written past the table.
            if (!(id >= 0.0 && id < kChatterSlots)) {
                dbTracefAux("chatter.lua: chatter event \"%s\" has id %g, outside 0-%d; the entry is left out\n",
                            name.c_str(), id, kChatterSlots - 1);
                lua_pop(L, 1);
                continue;
            }
            int type = ChatterEvent::FT_Speech;
            if (ChatterField(L, "speechFile", &action, nullptr)) {
                ChatterElement(L, "actor", 1, &actor, nullptr);
                double variants = 0;
                if (ChatterElement(L, "actor", 2, nullptr, &variants) && variants > 0)
                    actor += std::to_string(draw() % static_cast<uint32_t>(variants) + 1);
            } else {
                double fnType = 0;
                ChatterElement(L, "customFnc", 1, &action, nullptr);
                ChatterElement(L, "customFnc", 2, nullptr, &fnType);
                type = static_cast<int>(fnType);
            }
            const auto cls = classIndex.find(probability);
            const int slot = static_cast<int>(id);
            m_events[slot] = std::make_unique<ChatterEvent>(name, action, actor, cls != classIndex.end() ? cls->second : 0,
                                                            type);
            countOfName[name] = entry;
            if (ChatterField(L, "followedBy", &followedBy, nullptr))
                followUps.emplace_back(slot, followedBy);
            lua_pop(L, 1);
        }
    }
    lua_settop(L, top);
    for (const auto& [slot, name] : followUps) {
        const auto found = countOfName.find(name);
        m_events[slot]->setFollowUp(found != countOfName.end() ? found->second : 0);
    }
}

ChatterEvent* SoundEventHandler::event(int id) const
{
    return id >= 0 && id < static_cast<int>(m_events.size()) ? m_events[id].get() : nullptr;
}

const SoundEventHandler::ProbabilityClass* SoundEventHandler::classOf(const ChatterEvent* event) const
{
    if (event == nullptr || m_classes.empty())
        return nullptr;
    const int index = event->getProbabilityClass();
    return index >= 0 && index < static_cast<int>(m_classes.size()) ? &m_classes[index] : &m_classes[0];
}

uint32_t SoundEventHandler::draw()
{
    return randomStreams != nullptr ? randomStreams->stream(kRandomStream).hashRandom() : 0u;
}

// ---- the chances ----

bool SoundEventHandler::passFilter(int id, const vector3& position)
{
    if (id < 0 || id >= static_cast<int>(m_events.size())) {
        dbTracefAux("* Warning: Out of range chatterevent (%d) requested", id);
        return false;
    }
    ChatterEvent* event = m_events[id].get();
    const ProbabilityClass* c = classOf(event);
    if (c == nullptr)
        return false;
    const uint32_t r = draw() & 0x7FFF;
    const uint32_t limit = c->weight == 32768
                               ? 0xFFFFFFFFu
                               : (static_cast<uint32_t>(c->weight) * m_chtGlobalFrequencyModifier) >> 8;
    if (!(r < limit))
        return false;
    return passFilterDistance(event, position) && passFilterRepeatProximity(event, position) &&
           passFilterWavelength(event);
}

bool SoundEventHandler::passFilterDistance(ChatterEvent* event, const vector3& position)
{
    if (!m_positionKnown)
        return true;
    const ProbabilityClass* c = classOf(event);
    if (c == nullptr || g_pCameraCommand == nullptr)
        return false;
    const float d = ChatterDistance(g_pCameraCommand->getCamera().getPosition(), position);
    if (!(d < c->maxDistance))
        return false;
    const float p = ChatterPower(1.0f - d / c->maxDistance, c->expDistance);
    return p * kFullChance > static_cast<float>(draw() & 0x7FFF);
}

bool SoundEventHandler::passFilterRepeatProximity(ChatterEvent* event, const vector3& position)
{
    const ProbabilityClass* c = classOf(event);
    if (c == nullptr || c->minRepeatProximity <= 0.0f || !event->hasSpoken())
        return true;
    vector3 reference = position;
    if (!m_positionKnown) {
        reference = vector3();
        m_eventPosition = reference;
    }
    const float d = ChatterDistance(reference, event->lastPosition());
    if (!(d > c->minRepeatProximity))
        return false;
    const float p = ChatterPower(d / c->minRepeatProximity, c->expRepeatProximity);
    return p * kFullChance > static_cast<float>(draw() & 0x7FFF);
}

bool SoundEventHandler::passFilterWavelength(ChatterEvent* event)
{
    const ProbabilityClass* c = classOf(event);
    if (c == nullptr || c->minWaveLength <= 0.0f)
        return true;
    const float now = universe != nullptr ? universe->getTotalTime() : 0.0f;
    const float t = now - event->lastSpokenTime();
    if (t > c->minWaveLength)
        return true;
    const float p = ChatterPower(t / c->minWaveLength, c->expWaveLength);
    return p * kFullChance > static_cast<float>(draw() & 0x7FFF);
}

// ---- voicing ----

void SoundEventHandler::show(const std::string& text)
{
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
    if (screens == nullptr || !screens->IsCreated() || UI::g_screenHooks.showEvent == nullptr)
        return;
    if (UI::NewUIScreen* screen = screens->FindScreen("EventsScreen", false))
        UI::g_screenHooks.showEvent(screen, text.c_str());
}

long SoundEventHandler::queue(const std::string& name, const std::string& actor, float minGap, long link)
{
    SoundManager* sound = SoundManager::i();
    const long id = sound != nullptr
                        ? sound->SpeechAllShipsPlay(name.c_str(), minGap, -1.0f, nullptr, link,
                                                    actor.empty() ? nullptr : actor.c_str())
                        : -1;
    m_queued.push_back({name, actor, link, id});
    return id;
}

void SoundEventHandler::queueEvent(int id)
{
    ChatterEvent* event = this->event(id);
    if (event == nullptr)
        return;
    if (event->getFunctionType() == ChatterEvent::FT_Speech) {
        show(event->getAction());
        if (event->followUp() < 0) {
            queue(event->getAction(), event->getActor(), kMinimumGap, 0);
            return;
        }
        long previous = queue(event->getAction(), event->getActor(), kMinimumGap, -1);
        // Each follow-up is spoken after the line before it; a chain that loops ends after the
        // slots' count of lines.
        int next = event->followUp();
        for (int steps = 0; steps < kChatterSlots; ++steps) {
            ChatterEvent* follow = this->event(next);
            if (follow == nullptr)
                break;
            show(follow->getAction());
            previous = queue(follow->getAction(), follow->getActor(), kMinimumGap, previous);
            if (follow->followUp() < 0)
                break;
            next = follow->followUp();
        }
        return;
    }
    const auto text = [&](size_t i) { return i < event->m_texts.size() ? event->m_texts[i].c_str() : ""; };
    const auto number = [&](size_t i) { return i < event->m_numbers.size() ? event->m_numbers[i] : 0.0f; };
    LuaBinding::Call<void> call;
    LuaConfig* state = m_state.get();
    const char* fn = event->getAction().c_str();
    switch (event->getFunctionType()) {
    case 1: call.Execute(state, fn, text(0)); break;
    case 2: call.Execute(state, fn, number(0)); break;
    case 3: call.Execute(state, fn, text(0), text(1)); break;
    case 4: call.Execute(state, fn, text(0), number(0)); break;
    case 5: call.Execute(state, fn, text(0), text(1), number(0)); break;
    case 6: call.Execute(state, fn, text(0), number(0), number(1)); break;
    default: break;
    }
}

int SoundEventHandler::helpLoad(int id, const char* text1, const char* text2, const float* number1,
                                const float* number2)
{
    ChatterEvent* event = this->event(id);
    if (event == nullptr)
        return -1;
    if (event->getFunctionType() == ChatterEvent::FT_Speech)
        return id;
    event->m_texts.clear();
    event->m_numbers.clear();
    for (const char* t : {text1, text2})
        if (t != nullptr)
            event->m_texts.emplace_back(t);
    for (const float* n : {number1, number2})
        if (n != nullptr)
            event->m_numbers.push_back(*n);
    return id;
}

long SoundEventHandler::internalPlaySpeechActor(const char* name, const char* actor, int count, float minGap, long link)
{
    const std::string base = actor != nullptr ? actor : "";
    if (count <= 0)
        return queue(name != nullptr ? name : "", base, minGap, link);
    int n = static_cast<int>(draw() % static_cast<uint32_t>(count)) + 1;
    for (int tries = 0; tries < count; ++tries) {
        const long id = queue(name != nullptr ? name : "", base + std::to_string(n), minGap, link);
        if (id != -1)
            return id;
        n = n % count + 1;
    }
    return -1;
}

long SoundEventHandler::playSpeechLinked(const char* name, int id)
{
    const std::string line = name != nullptr ? name : "";
    show(line);
    const long previous = queue(line, "", kMinimumGap, -1);
    return playFollowUps(id, previous,
                         [this](const std::string& follow, long after) { return queue(follow, "", kMinimumGap, after); });
}

long SoundEventHandler::playFollowUps(int id, long previous,
                                      const std::function<long(const std::string& line, long after)>& play)
{
    if (id < 0 || id >= kChatterSlots)
        return previous;
    int next = event(id) != nullptr ? event(id)->followUp() : -1;
    for (int steps = 0; steps < kChatterSlots && next >= 0 && next < kChatterSlots; ++steps) {
        ChatterEvent* follow = event(next);
        if (follow == nullptr)
            break;
        show(follow->getAction());
        previous = play(follow->getAction(), previous);
        next = follow->followUp();
    }
    return previous;
}

long SoundEventHandler::playSpeechActor(const char* name, const char* actor, int count, float minGap)
{
    show(name != nullptr ? name : "");
    return internalPlaySpeechActor(name, actor, count, minGap, -1);
}

long SoundEventHandler::playSpeechActorLinked(const char* name, const char* actor, int count, float minGap, int id)
{
    const long previous = playSpeechActor(name, actor, count, minGap);
    return playFollowUps(id, previous, [&](const std::string& follow, long after) {
        return internalPlaySpeechActor(follow.c_str(), actor, count, minGap, after);
    });
}

long SoundEventHandler::playSpeechFreq(const char* name, float minGap)
{
    show(name != nullptr ? name : "");
    return queue(name != nullptr ? name : "", "", minGap, -1);
}

int SoundEventHandler::getGroupNumber(const Ent* object)
{
    if (object == nullptr || !MainUI::isCreated() || MainUI::i() == nullptr)
        return -1;
    Selector& selector = MainUI::i()->selector();
    for (int group = 1; group <= Selector::kHotKeyGroups; ++group) {
        const Selection* members = selector.getHotKeyGroup(group);
        if (members == nullptr)
            continue;
        for (uint32_t i = 0; i < members->count(); ++i)
            if ((*members)[i] == object)
                return group;
    }
    return -1;
}

// ---- events ----

void SoundEventHandler::OnEvent(const GameEventSys::Event& event)
{
    if (universe == nullptr || event.m_player == nullptr || event.m_player != universe->getCurrentPlayer() ||
        g_pCameraCommand == nullptr)
        return;
    m_positionKnown = true;
    const int id = getChatterEvent(event, m_eventPosition);
    if (id >= 0 && passFilter(id, m_eventPosition)) {
        queueEvent(id);
        float now = universe->getTotalTime();
        m_events[id]->update(now, &m_eventPosition);
    }
}

namespace {

// The leader's name as the chatter speaks of it: "STRIKE" for a squadron of a strike group where
// the caller asks for it.
std::string ChatterLeaderName(const Squadron* squadron, const Ship* leader, bool strike)
{
    if (strike && squadron != nullptr && squadron->m_strikeGroup != nullptr)
        return "STRIKE";
    return ChatterTypeName(leader);
}

const Command* ChatterCommandOf(const Ent* object)
{
    const Ship* ship = object != nullptr && object->getEntType() == EntType::Ship ? static_cast<const Ship*>(object) : nullptr;
    const Squadron* squadron = ship != nullptr ? ship->getSquadron() : nullptr;
    return squadron != nullptr ? squadron->getActiveCommand() : nullptr;
}

bool ChatterCommandIs(const Squadron* squadron, int type)
{
    const Command* command = squadron != nullptr ? squadron->getActiveCommand() : nullptr;
    return command != nullptr && command->getCommandType() == type;
}

Player* ChatterOwner(const Ent* object)
{
    switch (object != nullptr ? object->getEntType() : EntType::Volume) {
    case EntType::Ship:
    case EntType::SubSystem:
    case EntType::Missile:
        return static_cast<const EntWithMesh*>(object)->getPlayerOwner();
    default:
        return nullptr;
    }
}

}  // namespace

int SoundEventHandler::getChatterEvent(const GameEventSys::Event& event, vector3& position)
{
    if (Player* current = universe != nullptr ? universe->getCurrentPlayer() : nullptr)
        m_state->SetNumber("currentRace", current->m_raceID);
    const auto at = [&](const Ent* object) { position = object->getPosition(); };
    const auto fromCamera = [&]() {
        return g_pCameraCommand != nullptr ? ChatterDistance(g_pCameraCommand->getCamera().getPosition(), position) : 0.0f;
    };
    const auto leaderOf = [&](Squadron* squadron, bool needOrigin) -> Ship* {
        Ship* leader = squadron != nullptr ? squadron->getLeadShip() : nullptr;
        if (leader == nullptr)
            return nullptr;
        if (needOrigin) {
            const Command* command = squadron->getActiveCommand();
            if (command == nullptr || command->getCommandOrigin() != 0)
                return nullptr;
        }
        at(leader);
        return leader;
    };
    // Text 1 and, when given, text 2 and the numbers.
    const auto load = [&](int id, const std::string* text1, const std::string* text2, const float* number1,
                          const float* number2 = nullptr) {
        return helpLoad(id, text1 != nullptr ? text1->c_str() : nullptr, text2 != nullptr ? text2->c_str() : nullptr,
                        number1, number2);
    };
    const std::string none;

    switch (event.m_kind) {
    case GameEventKind::BuildUnitStart: {
        const auto* jobRecord = dynamic_cast<const GameEvent_BuildUnitStart*>(&event);
        if (jobRecord == nullptr)
            return -1;
        const auto& job = *jobRecord;
        if (job.m_builder == nullptr)
            return -1;
        at(job.m_builder);
        const std::string builder = ChatterTypeName(job.m_builder);
        const std::string item = job.m_item != nullptr ? job.m_item->m_ThingToBuild : std::string();
        return load(23, &builder, &item, nullptr);
    }
    case GameEventKind::BuildUnitComplete: {
        const auto* doneRecord = dynamic_cast<const GameEvent_BuildUnitComplete*>(&event);
        if (doneRecord == nullptr)
            return -1;
        const auto& done = *doneRecord;
        const Ship* built = done.m_squadron != nullptr ? done.m_squadron->getLeadShip() : nullptr;
        if (built == nullptr)
            return -1;
        at(built);
        const Squadron* builderSquadron = done.m_builder != nullptr ? done.m_builder->getSquadron() : nullptr;
        const Ship* builderLeader = builderSquadron != nullptr ? builderSquadron->getLeadShip() : done.m_builder;
        const std::string text1 = ChatterTypeName(built);
        const std::string text2 = ChatterTypeName(builderLeader);
        const float kind = 1.0f;
        return load(22, &text1, &text2, &kind);
    }
    case GameEventKind::BuildSubSystemComplete: {
        const auto* doneRecord = dynamic_cast<const GameEvent_BuildSubSystemComplete*>(&event);
        if (doneRecord == nullptr)
            return -1;
        const auto& done = *doneRecord;
        if (done.m_subSystem == nullptr)
            return -1;
        at(done.m_subSystem);
        const std::string text1 = ChatterTypeName(done.m_subSystem);
        const std::string text2 = ChatterTypeName(done.m_builder);
        const float kind = 2.0f;
        return load(22, &text1, &text2, &kind);
    }
    case GameEventKind::BuildUnitPaused: {
        const auto* pausedRecord = dynamic_cast<const GameEvent_BuildUnitPaused*>(&event);
        if (pausedRecord == nullptr)
            return -1;
        const auto& paused = *pausedRecord;
        if (paused.m_built == nullptr || paused.m_built->getEntName().empty())
            return -1;
        at(paused.m_built);
        const std::string text1 = ChatterTypeName(paused.m_built);
        return load(64, &text1, nullptr, nullptr);
    }
    case GameEventKind::BuildAvailable:
        if (const auto* available = dynamic_cast<const GameEvent_BuildAvailable*>(&event))
            buildAvailable(*available);
        return -1;
    case GameEventKind::Research: {
        const auto* researchRecord = dynamic_cast<const GameEvent_Research*>(&event);
        if (researchRecord == nullptr)
            return -1;
        const auto& research = *researchRecord;
        m_positionKnown = false;
        // Research of its own (no upgrade) and upgrades have lines of their own.
        const bool plain = research.m_item != nullptr && research.m_item->m_UpgradeType == ResearchData::NoUpgrade;
        switch (research.m_status) {
        case 2: return load(plain ? 62 : 70, nullptr, nullptr, nullptr);
        case 3: return load(plain ? 69 : 72, nullptr, nullptr, nullptr);
        case 4: return load(plain ? 68 : 71, nullptr, nullptr, nullptr);
        default: return -1;
        }
    }
    case GameEventKind::ShipRemoved: {
        const auto* removedRecord = dynamic_cast<const GameEvent_ShipRemoved*>(&event);
        if (removedRecord == nullptr)
            return -1;
        const auto& removed = *removedRecord;
        if (removed.m_ship == nullptr || (removed.m_status != 1 && removed.m_status != 2 && removed.m_status != 7))
            return -1;
        m_positionKnown = false;
        // The group is named only when the ship was all it held.
        float group = static_cast<float>(getGroupNumber(removed.m_ship));
        if (group > 0.0f) {
            const Selection* members = MainUI::i()->selector().getHotKeyGroup(static_cast<int>(group));
            if (members == nullptr || members->count() != 1)
                group = -1.0f;
        }
        const std::string text1 = ChatterTypeName(removed.m_ship);
        return load(32, &text1, nullptr, &group);
    }
    case GameEventKind::ShipCaptured:
    case GameEventKind::ShipCaptureFailed: {
        const auto* captured = dynamic_cast<const GameEvent_ShipCaptured*>(&event);
        const auto* failed = dynamic_cast<const GameEvent_ShipCaptureFailed*>(&event);
        if (captured == nullptr && failed == nullptr)
            return -1;
        const Ent* target = captured != nullptr ? captured->m_target : failed->m_target;
        const Ent* capturer = captured != nullptr ? captured->m_capturer : failed->m_capturer;
        const struct {
            const Ent* m_target;
            const Ent* m_capturer;
        } capture{target, capturer};
        if (capture.m_target == nullptr)
            return -1;
        at(capture.m_target);
        const std::string text1 = ChatterTypeName(capture.m_target);
        const std::string other = ChatterTypeName(capture.m_capturer);
        if (event.m_kind == GameEventKind::ShipCaptureFailed)
            return load(30, &text1, &other, nullptr);
        const float distance = fromCamera();
        return load(29, &text1, &other, &distance);
    }
    case 15:
    case 16:
    case 17:
    case 18:
    case 19:
    case 23: {
        const auto* salcapRecord = dynamic_cast<const GameEvent_SalCapEvent*>(&event);
        if (salcapRecord == nullptr)
            return -1;
        const auto& salcap = *salcapRecord;
        if (salcap.m_craft == nullptr)
            return -1;
        static const std::map<int, int> kBySalCap = {{15, 81}, {16, 83}, {17, 84}, {18, 85}, {19, 86}, {23, 82}};
        at(salcap.m_craft);
        const std::string text1 = ChatterTypeName(salcap.m_craft);
        const std::string text2 = ChatterTypeName(salcap.m_target);
        return load(kBySalCap.at(event.m_kind), &text1, &text2, nullptr);
    }
    case GameEventKind::ShipRepairs: {
        const auto* repairsRecord = dynamic_cast<const GameEvent_ShipRepairs*>(&event);
        if (repairsRecord == nullptr)
            return -1;
        const auto& repairs = *repairsRecord;
        if (repairs.m_object == nullptr)
            return -1;
        at(repairs.m_object);
        const std::string text1 = ChatterTypeName(repairs.m_object);
        const std::string text2 = ChatterTypeName(repairs.m_other);
        const float count = static_cast<float>(repairs.m_status);
        return load(31, &text1, &text2, &count);
    }
    case GameEventKind::ResourceCollection: {
        const auto* collection = dynamic_cast<const GameEvent_ShipResourceCollection*>(&event);
        if (collection == nullptr || collection->m_ship == nullptr)
            return -1;
        at(collection->m_ship);
        const std::string text1 = ChatterTypeName(collection->m_ship);
        static const std::map<int, std::pair<int, float>> kByKind = {
            {0, {33, -1.0f}}, {1, {34, -1.0f}}, {2, {76, -1.0f}}, {3, {24, 1.0f}},
            {4, {24, 3.0f}},  {5, {61, 5.0f}},  {6, {24, 6.0f}},  {7, {24, 2.0f}}};
        const auto found = kByKind.find(collection->m_status);
        if (found == kByKind.end())
            return -1;
        const float number = found->second.second;
        return load(found->second.first, &text1, nullptr, number >= 0.0f ? &number : nullptr);
    }
    case GameEventKind::PlayerAlliance: {
        if (!GameSettings::Started())
            return -1;
        m_positionKnown = false;
        const auto* alliance = dynamic_cast<const GameEvent_PlayerAlliance*>(&event);
        if (alliance == nullptr)
            return -1;
        const float value = static_cast<float>(alliance->m_change);
        return load(80, &none, nullptr, &value);
    }
    case GameEventKind::ShipDocked: {
        const auto* dockedRecord = dynamic_cast<const GameEvent_ShipDocked*>(&event);
        if (dockedRecord == nullptr)
            return -1;
        const auto& docked = *dockedRecord;
        const Ent* ship = docked.m_dockingShip.getEntPtr();
        const Ent* carrier = docked.m_carrier.getEntPtr();
        if (ship == nullptr || carrier == nullptr)
            return -1;
        if (ship->getEntType() == EntType::Ship) {
            const Command* command = ChatterCommandOf(ship);
            if (command == nullptr || command->getCommandOrigin() != 0)
                return -1;
        }
        at(ship);
        const std::string text1 = ChatterTypeName(ship);
        const std::string text2 = ChatterTypeName(carrier);
        return load(35, &text1, &text2, nullptr);
    }
    case GameEventKind::ShipLaunched: {
        const auto* launchedRecord = dynamic_cast<const GameEvent_ShipLaunched*>(&event);
        if (launchedRecord == nullptr)
            return -1;
        const auto& launched = *launchedRecord;
        if (launched.m_ship == nullptr)
            return -1;
        const Squadron* squadron = launched.m_ship->getSquadron();
        if (squadron != nullptr) {
            const Command* command = squadron->getActiveCommand();
            if (command == nullptr || command->getCommandOrigin() != 0)
                return -1;
        }
        at(launched.m_ship);
        const std::string text1 = ChatterTypeName(launched.m_ship);
        const std::string text2 = ChatterTypeName(launched.m_carrier);
        return load(7, &text1, &text2, nullptr);
    }
    case GameEventKind::CloakingStatusChange: {
        const auto* cloakRecord = dynamic_cast<const GameEvent_CloakingStatusChange*>(&event);
        if (cloakRecord == nullptr)
            return -1;
        const auto& cloak = *cloakRecord;
        if (cloak.m_ship == nullptr || cloak.m_ship->isDead() || cloak.m_status < 0 || cloak.m_status > 3)
            return -1;
        at(cloak.m_ship);
        const std::string text1 = ChatterTypeName(cloak.m_ship);
        return load(13 + cloak.m_status, &text1, nullptr, nullptr);
    }
    case GameEventKind::CommandGiven: {
        const auto* givenRecord = dynamic_cast<const GameEvent_CommandGiven*>(&event);
        if (givenRecord == nullptr)
            return -1;
        const auto& given = *givenRecord;
        Ship* leader = leaderOf(given.m_squadron, true);
        if (leader == nullptr)
            return -1;
        static const std::map<int, int> kByCommand = {{0, 3},  {1, 0},  {2, 6},   {3, 45},  {4, 9},  {5, 4},
                                                      {7, 1},  {8, 10}, {9, 8},   {10, 5},  {12, 2}, {13, 43},
                                                      {14, 42}, {15, 47}, {16, 11}, {18, 46}, {20, 51}};
        const auto found = kByCommand.find(given.m_commandType);
        if (found == kByCommand.end())
            return -1;
        // Docking is not acknowledged while the squadron gathers resources; gathering only then.
        if (given.m_commandType == 4 && ChatterCommandIs(given.m_squadron, 5))
            return -1;
        if (given.m_commandType == 5 && !ChatterCommandIs(given.m_squadron, 5))
            return -1;
        const Ent* first = given.m_targets != nullptr && given.m_targets->count() > 0 ? (*given.m_targets)[0] : nullptr;
        const std::string text1 =
            ChatterLeaderName(given.m_squadron, leader, given.m_commandType == 1 || given.m_commandType == 2);
        const std::string text2 = ChatterTypeName(first);
        if (given.m_commandType != 2)
            return load(found->second, &text1, &text2, nullptr);
        float target = 0.0f;
        const EntType type = first != nullptr ? first->getEntType() : EntType::Volume;
        const auto* attack = dynamic_cast<const AttackCommand*>(given.m_squadron->getActiveCommand());
        if ((type == EntType::Ship || type == EntType::SubSystem) && ChatterOwner(first) == event.m_player)
            target = 1.0f;
        else if (type == EntType::Asteroid || type == EntType::Salvage || type == EntType::DustCloud)
            target = 2.0f;
        else if (attack != nullptr && attack->isForceAttack())
            target = 3.0f;
        return load(6, &text1, &text2, &target);
    }
    case GameEventKind::CommandCouldNotBeIssued: {
        const auto* refusedRecord = dynamic_cast<const GameEvent_CommandCouldNotBeIssued*>(&event);
        if (refusedRecord == nullptr)
            return -1;
        const auto& refused = *refusedRecord;
        Ship* leader = leaderOf(refused.m_squadron, false);
        if (leader == nullptr)
            return -1;
        const std::string text1 = ChatterTypeName(leader);
        return load(12, &text1, nullptr, nullptr);
    }
    case GameEventKind::TacticsSet:
    case GameEventKind::EngagementRangeSet:
    case GameEventKind::EngagementRangeForceSet: {
        const auto* tactics = dynamic_cast<const GameEvent_TacticsSet*>(&event);
        const auto* range = dynamic_cast<const GameEvent_EngagementRangeSet*>(&event);
        const auto* forced = dynamic_cast<const GameEvent_EngagementRangeForceSet*>(&event);
        if (tactics == nullptr && range == nullptr && forced == nullptr)
            return -1;
        const struct {
            int32_t m_status;
            Squadron* m_squadron;
        } set = tactics != nullptr ? decltype(set){tactics->m_status, tactics->m_squadron}
                : range != nullptr ? decltype(set){range->m_status, range->m_squadron}
                                   : decltype(set){forced->m_status, forced->m_squadron};
        Ship* leader = leaderOf(set.m_squadron, false);
        if (leader == nullptr)
            return -1;
        const std::string text1 = ChatterTypeName(leader);
        float value = static_cast<float>(set.m_status);
        if (event.m_kind == GameEventKind::EngagementRangeForceSet)
            value = set.m_status != 0 ? 1.0f : 0.0f;
        return load(17 + (event.m_kind - GameEventKind::TacticsSet), &text1, nullptr, &value);
    }
    case GameEventKind::StrikeGroupFormed: {
        const auto* formedRecord = dynamic_cast<const GameEvent_StrikeGroupFormed*>(&event);
        if (formedRecord == nullptr)
            return -1;
        const auto& formed = *formedRecord;
        Squadron* centre = formed.m_strikeGroup != nullptr ? formed.m_strikeGroup->getCentreSquadron() : nullptr;
        if (leaderOf(centre, false) == nullptr)
            return -1;
        const float one = 1.0f;
        return load(25, &none, nullptr, &one);
    }
    case GameEventKind::Combat:
        return combatEvent(event, position);
    case GameEventKind::DefenseFieldStatusChange:
    case GameEventKind::MagneticFieldStatusChange: {
        const auto* defense = dynamic_cast<const GameEvent_DefenseFieldStatusChange*>(&event);
        const auto* magnetic = dynamic_cast<const GameEvent_MagneticFieldStatusChange*>(&event);
        if (defense == nullptr && magnetic == nullptr)
            return -1;
        const struct {
            int32_t m_status;
            const Ship* m_ship;
        } field = defense != nullptr ? decltype(field){defense->m_status, defense->m_ship}
                                     : decltype(field){magnetic->m_status, magnetic->m_ship};
        if (field.m_ship == nullptr)
            return -1;
        at(field.m_ship);
        const std::string text1 = ChatterTypeName(field.m_ship);
        const float status = static_cast<float>(field.m_status);
        return load(event.m_kind == GameEventKind::DefenseFieldStatusChange ? 54 : 88, &text1, nullptr, &status);
    }
    case GameEventKind::CommandCancelled: {
        const auto* cancelledRecord = dynamic_cast<const GameEvent_CommandCancelled*>(&event);
        if (cancelledRecord == nullptr)
            return -1;
        const auto& cancelled = *cancelledRecord;
        Ship* leader = leaderOf(cancelled.m_squadron, false);
        if (leader == nullptr)
            return -1;
        const std::string text1 = ChatterTypeName(leader);
        if (cancelled.m_status != 1 && cancelled.m_status != 2)
            return load(3, &text1, nullptr, nullptr);
        const float value = cancelled.m_status == 2 ? 1.0f : 0.0f;
        return load(48, &text1, nullptr, &value);
    }
    case GameEventKind::HyperspaceStatus: {
        const auto* jumpRecord = dynamic_cast<const GameEvent_HyperspaceStatus*>(&event);
        if (jumpRecord == nullptr)
            return -1;
        const auto& jump = *jumpRecord;
        if (jump.m_status < 0 || jump.m_status > 6)
            return -1;
        Ship* leader = leaderOf(jump.m_squadron, true);
        if (leader == nullptr)
            return -1;
        const int id = jump.m_status == 2 ? 53 : jump.m_status == 4 ? 44 : jump.m_status == 5 ? 55 : 42;
        const float value = id == 55 ? 14.0f : static_cast<float>(jump.m_status);
        const std::string text1 = ChatterTypeName(leader);
        return load(id, &text1, nullptr, &value);
    }
    case GameEventKind::SpecialSpeech: {
        const auto* speechRecord = dynamic_cast<const GameEvent_SpecialSpeech*>(&event);
        if (speechRecord == nullptr)
            return -1;
        const auto& speech = *speechRecord;
        if (speech.m_speaker == nullptr || speech.m_status < 0 || speech.m_status > 7)
            return -1;
        const ShipStatic* type = speech.m_speaker->getShipStatic();
        if (type != nullptr && type->noChatter)
            return -1;
        static const int kIds[8] = {55, 55, 79, 79, 79, 79, 25, 25};
        static const float kNumbers[8] = {1, 2, 5, 11, 4, 3, 3, 2};
        at(speech.m_speaker);
        const bool strike = speech.m_status >= 6;
        const std::string text1 = strike ? std::string() : ChatterTypeName(speech.m_speaker);
        const std::string text2 = ChatterTypeName(speech.m_other);
        return load(kIds[speech.m_status], &text1, &text2, &kNumbers[speech.m_status]);
    }
    case GameEventKind::SubSystemEvent: {
        const auto* newsRecord = dynamic_cast<const GameEvent_SubSystemEvent*>(&event);
        if (newsRecord == nullptr)
            return -1;
        const auto& news = *newsRecord;
        if (news.m_subSystem == nullptr || news.m_ship == nullptr || news.m_status < 0 || news.m_status > 3)
            return -1;
        at(news.m_subSystem);
        const std::string text1 = ChatterTypeName(news.m_ship);
        const std::string text2 = ChatterTypeName(news.m_subSystem);
        const float kind = static_cast<float>(news.m_status + 1);
        return load(57, &text1, &text2, &kind);
    }
    case GameEventKind::CloudEvent: {
        const auto* cloudRecord = dynamic_cast<const GameEvent_CloudEvent*>(&event);
        if (cloudRecord == nullptr)
            return -1;
        const auto& cloud = *cloudRecord;
        if (cloud.m_ship == nullptr || ChatterCommandIs(cloud.m_ship->getSquadron(), 6))
            return -1;
        at(cloud.m_ship);
        const std::string text1 = ChatterTypeName(cloud.m_ship);
        const float value = static_cast<float>(cloud.m_status);
        return load(59, &text1, nullptr, &value);
    }
    case GameEventKind::CommandCompelete: {
        const auto* doneRecord = dynamic_cast<const GameEvent_CommandCompelete*>(&event);
        if (doneRecord == nullptr)
            return -1;
        const auto& done = *doneRecord;
        // Speech is switched on by the first command of its kind to complete, once.
        if (done.m_commandType == 17 && !m_speechOn) {
            m_speechOn = true;
            if (SoundManager* sound = SoundManager::i())
                sound->EnableSpeech(true);
        }
        Ship* leader = leaderOf(done.m_squadron, false);
        if (leader == nullptr || done.m_commandType != 1)
            return -1;
        const std::string text1 = ChatterTypeName(leader);
        const float value = 8.0f;
        return load(79, &text1, nullptr, &value);
    }
    case GameEventKind::SquadronSpotted: {
        const auto* spottedRecord = dynamic_cast<const GameEvent_SquadronSpotted*>(&event);
        if (spottedRecord == nullptr)
            return -1;
        const auto& spotted = *spottedRecord;
        Squadron* squadron = spotted.m_squadron;
        if (squadron == nullptr || squadron->getPlayerOwner() == event.m_player)
            return -1;
        Ship* leader = leaderOf(squadron, false);
        if (leader == nullptr)
            return -1;
        const std::string text1 = ChatterTypeName(leader);
        const std::string text2 = leader->getVisibility().isCloaked() ? "c" : "";
        // Spotted in the middle of a jump: in hyperspace, or under a hyperspace command while the
        // leader's jump effects play (its flag drops when it enters hyperspace or the effects end).
        const bool jumping =
            squadron->isInHyperspace() ||
            (dynamic_cast<const HyperSpaceBaseCommand*>(squadron->getActiveCommand()) != nullptr &&
             leader->isLocalFlagSet(Ent::LF_HyperspaceFX));
        const float value = jumping ? 10.0f : 9.0f;
        return load(79, &text1, &text2, &value);
    }
    case GameEventKind::NDHotkeyGroupSelected: {
        // The interface's own record carries the group's number only: its members are the
        // selector's group of that number.
        int32_t number = 0, value = 0;
        const Selection* members = nullptr;
        if (const auto* selected = dynamic_cast<const NDGameEvent_HotkeyGroupSelected*>(&event)) {
            number = selected->m_group;
            value = selected->m_value;
            members = selected->m_members;
        } else if (const auto* plain = dynamic_cast<const GameEventWithStatus<GameEventKind::NDHotkeyGroupSelected>*>(&event)) {
            number = plain->m_status;
            if (MainUI::isCreated() && MainUI::i() != nullptr)
                members = MainUI::i()->selector().getHotKeyGroup(number);
        }
        if (members == nullptr || members->empty())
            return -1;
        const Ent* first = (*members)[0];
        at(first);
        const std::string text1 = ChatterTypeName(first);
        const float group = static_cast<float>(number);
        const float second = static_cast<float>(value);
        return load(20, &text1, nullptr, &group, &second);
    }
    case GameEventKind::NDShipsSelected: {
        const auto* selectedRecord = dynamic_cast<const NDGameEvent_ShipsSelected*>(&event);
        if (selectedRecord == nullptr)
            return -1;
        const auto& selected = *selectedRecord;
        if (selected.m_selection == nullptr || selected.m_selection->empty())
            return -1;
        const Ent* first = (*selected.m_selection)[0];
        at(first);
        const std::string text1 = ChatterTypeName(first);
        return load(21, &text1, nullptr, nullptr);
    }
    case GameEventKind::NDSubSystemSelected: {
        // No line: the interface's click, the sound the ship tuning names.
        const auto* selectedRecord = dynamic_cast<const NDGameEvent_SubSystemSelected*>(&event);
        if (selectedRecord == nullptr || selectedRecord->m_selection == nullptr || selectedRecord->m_selection->empty())
            return -1;
        if (ITweak::i() != nullptr)
            UI::UISoundManager::Instance()->PlaySoundA(ITweak::i()->Ship.subSystemMouseClickSound);
        return -1;
    }
    case GameEventKind::NDBattleStatus: {
        const auto* battleRecord = dynamic_cast<const NDGameEvent_BattleStatus*>(&event);
        if (battleRecord == nullptr)
            return -1;
        const auto& battle = *battleRecord;
        m_positionKnown = false;
        const float value = battle.m_value;
        return load(41, nullptr, nullptr, &value);
    }
    case GameEventKind::NDBuildingUnit:
    case GameEventKind::BuildUnitNoRUS: {
        const auto* building = dynamic_cast<const NDGameEvent_BuildingUnit*>(&event);
        const auto* shortOfUnits = dynamic_cast<const GameEvent_BuildUnitNoRUS*>(&event);
        const Ship* builder = building != nullptr ? building->m_builder : shortOfUnits != nullptr ? shortOfUnits->m_builder : nullptr;
        if (builder == nullptr)
            return -1;
        at(builder);
        const std::string text1 = ChatterTypeName(builder);
        return load(event.m_kind == GameEventKind::NDBuildingUnit ? 63 : 87, &text1, nullptr, nullptr);
    }
    default:
        return -1;
    }
}

int SoundEventHandler::combatEvent(const GameEventSys::Event& event, vector3& position)
{
    const auto* combat = dynamic_cast<const GameEvent_ShipCombat*>(&event);
    Squadron* squadron = combat != nullptr ? combat->m_squadron : nullptr;
    Ship* leader = squadron != nullptr ? squadron->getLeadShip() : nullptr;
    if (leader == nullptr)
        return -1;
    position = leader->getPosition();
    const int kind = combat->m_status;
    const Ent* attacker = combat->m_selection.empty() ? nullptr : combat->m_selection[0];
    const std::string text1 = ChatterLeaderName(squadron, leader, kind == 4 || kind == 7);
    const std::string text2 = ChatterTypeName(attacker);
    const auto load = [&](int id, const float* number) { return helpLoad(id, text1.c_str(), text2.c_str(), number, nullptr); };
    switch (kind) {
    case 0: {
        const float tactics = static_cast<float>(squadron->getTactics());
        return load(26, &tactics);
    }
    case 1:
    case 2: {
        // A leader in no hot-key group is reported as group -1.
        const float group = static_cast<float>(getGroupNumber(leader));
        return load(kind == 1 ? 27 : 28, &group);
    }
    case 3: {
        const float maximum = leader->getMaxHealth();
        const float fraction = maximum > 0.0f ? leader->getCurrentHealth() / maximum : 0.0f;
        return load(36, &fraction);
    }
    case 4: {
        const float distance = g_pCameraCommand != nullptr
                                   ? ChatterDistance(g_pCameraCommand->getCamera().getPosition(), position)
                                   : 0.0f;
        return load(56, &distance);
    }
    case 5: return load(37, nullptr);
    case 6: return load(38, nullptr);
    case 7: {
        bool missile = false;
        for (const Ent* ent : combat->m_selection)
            missile = missile || (ent->getEntType() == EntType::Missile && ChatterOwner(ent) != event.m_player);
        if (!missile)
            return -1;
        const float group = static_cast<float>(getGroupNumber(leader));
        return load(39, &group);
    }
    case 8: return load(40, nullptr);
    case 9: return load(52, nullptr);
    case 10: {
        const float value = 2.0f;
        return load(65, &value);
    }
    case 11: {
        const float value = 1.0f;
        return load(65, &value);
    }
    case 12: {
        const float value = 3.0f;
        return load(65, &value);
    }
    default: return -1;
    }
}

void SoundEventHandler::buildAvailable(const GameEvent_BuildAvailable& event)
{
    if (event.m_builder != nullptr)
        m_eventPosition = event.m_builder->getPosition();
    else
        m_positionKnown = false;
    // Only identities the registry holds are looked up: asking it for another one is a fatal report,
    // and a type not made yet has no family to speak of.
    std::vector<uint32_t> knownIds;
    Qv2Identify::GetEntStaticIds(knownIds);
    const std::set<uint32_t> known(knownIds.begin(), knownIds.end());
    std::vector<const EntStatic*> fresh;
    for (uint32_t thing : event.m_thingIds) {
        if (!m_announced.insert(thing).second)
            continue;
        fresh.push_back(known.count(thing) != 0 ? Qv2Identify::GetStatic(thing) : nullptr);
    }
    if (fresh.empty())
        return;
    // One type is named; several families, none, or a subsystem type first say it in general.
    std::string name;
    const EntStatic* first = fresh.front();
    const Family* family = first != nullptr ? first->GetDisplayFamily() : nullptr;
    bool named = first != nullptr && first->type != EntType::SubSystem && family != nullptr;
    for (const EntStatic* type : fresh)
        named = named && type != nullptr && type->GetDisplayFamily() == family;
    if (named && fresh.back() != nullptr)
        name = fresh.back()->name;
    LuaBinding::Call<void> call;
    call.Execute(m_state.get(), "StatusBuildAvailable", name.c_str());
}
