// The event script of one cinematic of this edition: a Lua state of its own in which each event
// line runs at its time with the event's follower and that follower's object current, and the
// commands those lines call (`luaSetup` binds them): the letterbox and fades, cards, cameras and
// their ways in and out, music, sound and speech, the objects shown, hidden, hurt, handed back or
// moved on at the end, mesh animations, hyperspace, the world paused or hidden, the timecode.
#pragma once

#include <memory>
#include <string>

class Ent;
class LuaConfig;
class MotionFollower;
class NIS;

class NISScript {
public:
    // How many commands `luaSetup` binds.
    static constexpr int kCommandCount = 61;

    explicit NISScript(NIS* nis);
    ~NISScript();
    NISScript(const NISScript&) = delete;
    NISScript& operator=(const NISScript&) = delete;

    // Binds the commands in the state, each with this script as its one upvalue.
    void luaSetup();
    // A fresh state with the commands bound again.
    void luaReset();
    // A new run: the way-out flag clears.
    void start() { m_wideScreenOut = false; }
    bool isWideScreenOut() const { return m_wideScreenOut; }
    void setWideScreenOut() { m_wideScreenOut = true; }
    // Runs `code` with the follower and its object current; an error goes to the alert output,
    // naming the cinematic and the line, and the cinematic goes on. No code runs nothing.
    bool runCode(MotionFollower* follower, Ent* object, const char* code);

    LuaConfig& state() { return *m_state; }
    NIS* cinematic() const { return m_nis; }
    MotionFollower* follower() const { return m_follower; }
    Ent* object() const { return m_object; }

    // The command names in the order `luaSetup` binds them.
    static const char* commandName(int index);

private:
    std::unique_ptr<LuaConfig> m_state;
    MotionFollower* m_follower = nullptr;
    Ent* m_object = nullptr;
    NIS* m_nis;
    bool m_wideScreenOut = false;
};
