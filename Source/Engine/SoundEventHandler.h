// Battle chatter: the local player's game events turned into pilots' and captains' lines. Each
// event of the current player maps to one of 89 chatter events of the chatter scripts
// ("data:soundscripts\speechlogic\*.lua": `Probabilities`, `ChatterEvents`, `Chatter_Init`); a chance
// filter of the event's probability class (base chance, distance to the camera, distance from where
// it was last heard, time since then) lets it through, and it is queued as an all-ships speech line
// or handed to a script function with its details.
//
// Display only: the chances draw from the fourth presentation stream (15) and nothing here is read
// by the simulation, so chatter on or off leaves the game's state as it is. Made by the game
// start-up entry "GameSoundEventHandler" and gone with the game; it saves nothing. Game thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Source/Engine/GameEventSys.h"
#include "Source/Mathlib/vector3.h"
#include "src/Shared/Cross/LuaConfig/LuaBindingObj.h"

class ChatterEvent;
class GameEvent_BuildAvailable;
class Ent;
class LuaConfig;
class Selection;

class SoundEventHandler : public GameEventSys::Listener {
public:
    // This edition's chatter table: how many events are named and how many slots the scripts fill.
#include "Source/Engine/BattleChatter/SoundEventHandler_table.h"
    static constexpr int kRandomStream = 15;
    static constexpr const char* kScriptFolder = "data:soundscripts\\speechlogic\\";

    struct ProbabilityClass {
        std::string name;
        int32_t weight = 0;  // randomWeight percent / 100 x 32768
        float maxDistance = 0.0f;
        float expDistance = 1.0f;
        float minWaveLength = 0.0f;
        float expWaveLength = 1.0f;
        float minRepeatProximity = 0.0f;
        float expRepeatProximity = 1.0f;
    };

    static bool initialise();
    static bool shutDown();
    static SoundEventHandler* i();

    // Loads the chatter scripts of `folder` (an alias path ending in a separator).
    explicit SoundEventHandler(const char* folder = kScriptFolder);
    ~SoundEventHandler() override;
    SoundEventHandler(const SoundEventHandler&) = delete;
    SoundEventHandler& operator=(const SoundEventHandler&) = delete;

    void OnEvent(const GameEventSys::Event& event) override;
    // The chatter id of an event, or -1; fills the position and the event's arguments.
    int getChatterEvent(const GameEventSys::Event& event, vector3& position);
    bool passFilter(int chatterEvent, const vector3& position);
    bool passFilterDistance(ChatterEvent* event, const vector3& position);
    bool passFilterRepeatProximity(ChatterEvent* event, const vector3& position);
    bool passFilterWavelength(ChatterEvent* event);
    void queueEvent(int chatterEvent);
    int helpLoad(int chatterEvent, const char* text1, const char* text2, const float* number1, const float* number2);
    // The first hot-key group 1 to 20 holding the object, else -1.
    static int getGroupNumber(const Ent* object);
    // The name of chatter event `id` as the scripts know it; "" outside the table.
    static const char* chatterName(int id);
    static void setGlobalFrequencyModifier(unsigned modifier) { m_chtGlobalFrequencyModifier = modifier; }

    // What the scripts gave, for the tests and the debug display.
    ChatterEvent* event(int id) const;
    const std::vector<ProbabilityClass>& classes() const { return m_classes; }
    LuaConfig& state() { return *m_state; }
    bool speechSwitchedOn() const { return m_speechOn; }
    void setPositionKnown(bool known) { m_positionKnown = known; }

    // The lines the voicing queued (name, actor, link), in order: what the speech queue was given.
    struct Queued {
        std::string name;
        std::string actor;
        long link;
        long id;
    };
    const std::vector<Queued>& queued() const { return m_queued; }

    static unsigned m_chtGlobalFrequencyModifier;
    static float m_chtGlobalFrequencyMin;
    static float m_chtGlobalFrequencyMax;

    // The script's bound functions.
    long playSpeech(const char* name) { return playSpeechLinked(name, -1); }
    long playSpeechLinked(const char* name, int chatterEvent);
    long playSpeechActor(const char* name, const char* actor, int count, float minGap);
    long playSpeechActorLinked(const char* name, const char* actor, int count, float minGap, int chatterEvent);
    long playSpeechFreq(const char* name, float minGap);

private:
    // Voices the follow-ups of chatter event `id` in turn, each linked after the one before
    // (`previous` the first's), through `play`; the last one's link, or `previous` when none.
    long playFollowUps(int id, long previous, const std::function<long(const std::string& line, long after)>& play);
    // The combat events' chatter (the squadron's and attackers' news) and the announcement of
    // newly buildable types.
    int combatEvent(const GameEventSys::Event& event, vector3& position);
    void buildAvailable(const GameEvent_BuildAvailable& event);
    void loadScripts(const char* folder);
    void loadChatter();
    uint32_t draw();
    void show(const std::string& text);
    long queue(const std::string& name, const std::string& actor, float minGap, long link);
    long internalPlaySpeechActor(const char* name, const char* actor, int count, float minGap, long link);
    const ProbabilityClass* classOf(const ChatterEvent* event) const;

    bool m_positionKnown = false;
    vector3 m_eventPosition;
    std::unique_ptr<LuaConfig> m_state;
    std::vector<ProbabilityClass> m_classes;
    std::vector<std::unique_ptr<ChatterEvent>> m_events;
    std::set<uint32_t> m_announced;
    bool m_speechOn = false;
    std::vector<Queued> m_queued;
    std::vector<LuaBinding::Obj> m_bindings;
};
