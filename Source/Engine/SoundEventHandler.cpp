/*
 * Turns game events into spoken chatter lines or script calls. The constructor loads the chatter
 * scripts into a Lua state of its own, binds the speech functions they call and reads their tables
 * into probability classes and event slots. OnEvent then maps an event to a chatter id, runs it
 * through the chance filters and queues its line or calls its script function. The filters share
 * m_positionKnown and m_eventPosition, which belong to the event being handled, so events must be
 * handled one at a time.
 */
#include "Source/Engine/SoundEventHandler.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/BattleChatter/ChatterText.h"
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

// Held in 256ths, so 128 halves the chance of every class below full weight. Being static, a value
// set by a script outlasts the handler, and the constructor does not reset it.
unsigned SoundEventHandler::m_chtGlobalFrequencyModifier = 128;
float SoundEventHandler::m_chtGlobalFrequencyMin = -10.0f;
float SoundEventHandler::m_chtGlobalFrequencyMax = 1.5f;

namespace {

SoundEventHandler* s_chatter = nullptr;


constexpr float kMinimumGap = 5.0f;
// The number of values a 15-bit draw can take (0 to 32767). A chance of 1 therefore beats every
// draw, and a chance of 0 beats none.
constexpr float kFullChance = 32768.0f;

// A field of the table on top of the stack; the stack as it was.
bool ChatterField(lua_State* L, const char* key, std::string* text, double* number)
{
    lua_pushstring(L, key);
    lua_gettable(L, -2);
    bool found = false;
    // Text must be a real Lua string, while lua_isnumber also accepts a string that reads as a
    // number. When nothing fits, the caller's variable is left alone, which lets defaults stand.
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
        // This pushes a second value above the sub-table, so it has its own pop inside the branch;
        // the pop after the branch removes whatever `key` gave, table or not.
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


}  // namespace

// ---- life ----

bool SoundEventHandler::initialise()
{
    // The old handler goes first, so that it has left the event system before the new one
    // registers.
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
    // Each chatter name becomes a global number before the scripts load, so their tables can use
    // the names as ids while they are being run.
    for (int id = 0; id < kChatterNames; ++id)
        m_state->SetNumber(chatterName(id), id);
    loadScripts(folder != nullptr ? folder : kScriptFolder);
    using LuaBinding::Bind;
    LuaConfig* state = m_state.get();
    // The bindings are made after the scripts have loaded, so code at a script's top level cannot
    // call them yet; functions that run later, from Chatter_Init on, can.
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
        // The static string keeps the returned characters alive after the call. The next call
        // overwrites them.
        static std::string answer;
        answer = ChatterFamily(name);
        return answer.c_str();
    }));
    // A script's 0.5 is stored as 128 and 1.0 as 256, the value that leaves the class weights
    // unchanged in passFilter.
    m_bindings.push_back(Bind(state, "setGlobalFrequencyModifier", "setGlobalFrequencyModifier(value)",
                              +[](float value) { m_chtGlobalFrequencyModifier = static_cast<unsigned>(value * 256.0f); }));
    m_bindings.push_back(Bind(state, "setGlobalFrequencyMin", "setGlobalFrequencyMin(value)",
                              +[](float value) { m_chtGlobalFrequencyMin = value; }));
    m_bindings.push_back(Bind(state, "setGlobalFrequencyMax", "setGlobalFrequencyMax(value)",
                              +[](float value) { m_chtGlobalFrequencyMax = value; }));
    // The tables must be read after the scripts that define them have run, and before
    // Chatter_Init, so the script's own set-up finds the events in place.
    loadChatter();
    LuaBinding::Call<void> init;
    init.Execute(state, "Chatter_Init");
}

SoundEventHandler::~SoundEventHandler()
{
    if (GameEventSys* events = GameEventSys::Instance())
        events->UnregisterClient(this);
    // The bindings were made on the Lua state, so they are released before it.
    m_bindings.clear();
    m_events.clear();
    m_state.reset();
}

// The folder is joined to the pattern and the file names as it stands, so it must end with a
// separator. A script that fails to load is traced and the rest still load.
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

// Reads the classes first, because each event looks its class up by name and stores the index.
// Fields that are missing from a class keep the defaults of ProbabilityClass.
void SoundEventHandler::loadChatter()
{
    lua_State* L = m_state->GetState();
    const int top = lua_gettop(L);
    std::map<std::string, int> classIndex;
    lua_getglobal(L, "Probabilities");
    if (lua_istable(L, -1)) {
        lua_pushnil(L);
        while (lua_next(L, -2) != 0) {
            // An element that is not a table ends the reading of this list: the two pops drop its
            // value and key, and what was read before it stays.
            if (!lua_istable(L, -1)) {
                lua_pop(L, 2);
                break;
            }
            ProbabilityClass c;
            double n = 0;
            ChatterField(L, "name", &c.name, nullptr);
            // Percent becomes a share of 32768: 50 gives 16384 and 100 gives 32768, the one weight
            // that passFilter lets through without a limit.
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
            // emplace keeps the first index stored under a name, so with duplicate names the
            // events use the earlier class.
            classIndex.emplace(c.name, static_cast<int>(m_classes.size()));
            m_classes.push_back(c);
            // Pops just the value; lua_next needs the key left on the stack to find the next
            // element.
            lua_pop(L, 1);
        }
    }
    lua_settop(L, top);

    m_events.clear();
    // Every slot starts null, and ids that no entry claims stay so. Users of a slot therefore go
    // through event() or check for null.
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
                // The second element is the number of voices for the actor. With 4, a draw of 6
                // gives 6 % 4 + 1 = 3, and "3" is appended to the actor's name. The choice is made
                // once at load and holds for the handler's life.
                if (ChatterElement(L, "actor", 2, nullptr, &variants) && variants > 0)
                    actor += std::to_string(draw() % static_cast<uint32_t>(variants) + 1);
            } else {
                // An entry without a speech file names a script function and a type number; the
                // type selects the argument list that queueEvent passes.
                double fnType = 0;
                ChatterElement(L, "customFnc", 1, &action, nullptr);
                ChatterElement(L, "customFnc", 2, nullptr, &fnType);
                type = static_cast<int>(fnType);
            }
            const auto cls = classIndex.find(probability);
            const int slot = static_cast<int>(id);
            // A class name that is not found falls back to class 0, and a later entry with the
            // same id replaces the earlier one.
            m_events[slot] = std::make_unique<ChatterEvent>(name, action, actor, cls != classIndex.end() ? cls->second : 0,
                                                            type);
            countOfName[name] = entry;
            if (ChatterField(L, "followedBy", &followedBy, nullptr))
                followUps.emplace_back(slot, followedBy);
            lua_pop(L, 1);
        }
    }
    lua_settop(L, top);
    // Follow-ups are resolved after all entries are read, so an entry can name one that comes
    // later in the table.
    for (const auto& [slot, name] : followUps) {
        const auto found = countOfName.find(name);
        m_events[slot]->setFollowUp(found != countOfName.end() ? found->second : 0);
    }
}

ChatterEvent* SoundEventHandler::event(int id) const
{
    return id >= 0 && id < static_cast<int>(m_events.size()) ? m_events[id].get() : nullptr;
}

// Null means there is no event or no class at all, and the filters then refuse or skip. An index
// outside the list falls back to the first class. The pointer is into m_classes, so it must not be
// kept while classes are being added.
const SoundEventHandler::ProbabilityClass* SoundEventHandler::classOf(const ChatterEvent* event) const
{
    if (event == nullptr || m_classes.empty())
        return nullptr;
    const int index = event->getProbabilityClass();
    return index >= 0 && index < static_cast<int>(m_classes.size()) ? &m_classes[index] : &m_classes[0];
}

// Without random streams this gives 0, which passes any chance above zero and picks the first
// voice.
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
    // The modifier scales the weight in 256ths: weight 16384 with modifier 128 gives a limit of
    // 8192, so 8192 of the 32768 possible draws pass, a quarter. Full weight skips the scaling and
    // always passes.
    const uint32_t limit = c->weight == 32768
                               ? 0xFFFFFFFFu
                               : (static_cast<uint32_t>(c->weight) * m_chtGlobalFrequencyModifier) >> 8;
    if (!(r < limit))
        return false;
    return passFilterDistance(event, position) && passFilterRepeatProximity(event, position) &&
           passFilterWavelength(event);
}

// The chance falls from 1 at the camera to 0 at maxDistance, bent by the exponent: at half the
// distance with exponent 2 it is 0.25. An event without a known position is not judged by
// distance.
bool SoundEventHandler::passFilterDistance(ChatterEvent* event, const vector3& position)
{
    if (!m_positionKnown)
        return true;
    const ProbabilityClass* c = classOf(event);
    if (c == nullptr || g_pCameraCommand == nullptr)
        return false;
    const float d = ChatterDistance(g_pCameraCommand->getCamera().getPosition(), position);
    // Written so that a maxDistance of zero also fails, which keeps the division below valid.
    if (!(d < c->maxDistance))
        return false;
    const float p = ChatterPower(1.0f - d / c->maxDistance, c->expDistance);
    return p * kFullChance > static_cast<float>(draw() & 0x7FFF);
}

// Refuses an event too close to where the same one was last spoken. Beyond the minimum distance
// the ratio is above 1, so with an exponent of zero or more the roll always passes. A class
// without a minimum, or an event not yet spoken, skips the test.
bool SoundEventHandler::passFilterRepeatProximity(ChatterEvent* event, const vector3& position)
{
    const ProbabilityClass* c = classOf(event);
    if (c == nullptr || c->minRepeatProximity <= 0.0f || !event->hasSpoken())
        return true;
    vector3 reference = position;
    // An event without a position is measured from the origin. The member is reset too, because
    // OnEvent stores it as the place where the event was last spoken.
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

// Past minWaveLength since the event was last spoken it passes outright; before that the chance
// grows with the time gone by. After 10 of 20 seconds with exponent 2 it is 0.25.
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

// Offers a line to the sound manager and returns its id, or -1 without a manager. Every attempt is
// recorded in m_queued with its result, including those that got -1. An empty actor is passed on
// as null.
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

// Speaks a speech event together with its chain of follow-ups, or calls the script function of any
// other event. A lone line is queued with link 0, the first line of a chain with -1, and each
// later line with the id returned for the line before it.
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
    // Arguments that helpLoad did not store read as empty text or 0, so a call always gets the
    // full list its type asks for.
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

// Stores the arguments for an event's script call and returns the id, or -1 if the slot is empty
// or out of range. Speech events take no arguments and are left as they are.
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
    // Nulls are skipped and not stored as blanks, so with just the second text given, it lands at
    // index 0 and becomes the call's first text.
    for (const char* t : {text1, text2})
        if (t != nullptr)
            event->m_texts.emplace_back(t);
    for (const float* n : {number1, number2})
        if (n != nullptr)
            event->m_numbers.push_back(*n);
    return id;
}

// Tries the numbered voices of an actor in turn from a random start until one is accepted. With
// count 3 and a draw of 7 the start is 7 % 3 + 1 = 2, and the order is 2, 3, 1. It returns -1 when
// all are refused. A count of zero or less uses the actor's name without a number.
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

// Shows and plays the events that follow the given one, passing each line's id to the next, and
// returns the id of the last. An id outside the slots, or an event without a follow-up, gives
// `previous` back. The step limit ends a chain that loops.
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
    // Each follow-up goes through the voice draw again, so the lines of one chain can come from
    // different numbers of the same actor. The lambda captures by reference, which holds because
    // playFollowUps calls it before returning.
    return playFollowUps(id, previous, [&](const std::string& follow, long after) {
        return internalPlaySpeechActor(follow.c_str(), actor, count, minGap, after);
    });
}

long SoundEventHandler::playSpeechFreq(const char* name, float minGap)
{
    show(name != nullptr ? name : "");
    return queue(name != nullptr ? name : "", "", minGap, -1);
}

// ---- events ----

void SoundEventHandler::OnEvent(const GameEventSys::Event& event)
{
    if (universe == nullptr || event.m_player == nullptr || event.m_player != universe->getCurrentPlayer() ||
        g_pCameraCommand == nullptr)
        return;
    // Set afresh for each event, before the id and position are worked out, so the last event's
    // state does not carry over.
    m_positionKnown = true;
    const int id = getChatterEvent(event, m_eventPosition);
    if (id >= 0 && passFilter(id, m_eventPosition)) {
        queueEvent(id);
        float now = universe->getTotalTime();
        // The slot cannot be null here, since passFilter refuses an id that has no event. The time
        // and place stored now are what the wavelength and repeat filters measure from next time.
        m_events[id]->update(now, &m_eventPosition);
    }
}
