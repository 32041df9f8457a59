// The event script of one cinematic: a Lua state of its own in which each event line runs at its
// time with the event's follower and that follower's object current, and the commands those lines
// call (the letterbox and fades, the cameras and their transitions, the closing period, the
// objects shown, hidden or handed back at the end, the world paused or hidden, seeking).
#pragma once

#include <memory>
#include <string>

class Ent;
class LuaConfig;
class MotionFollowerBase;
class NIS;

class NISScript {
public:
    explicit NISScript(NIS* nis);
    ~NISScript();
    NISScript(const NISScript&) = delete;
    NISScript& operator=(const NISScript&) = delete;

    // A new run: the closing flag clears.
    void start() { m_closing = false; }
    bool isWideScreenOut() const { return m_closing; }
    // Runs `code` with the follower and its object current; an error goes to the alert output,
    // naming the cinematic and the line, and the cinematic goes on. No code runs nothing.
    bool runCode(MotionFollowerBase* follower, Ent* object, const char* code);

    LuaConfig& state() { return *m_state; }
    NIS* cinematic() const { return m_nis; }
    MotionFollowerBase* follower() const { return m_follower; }
    Ent* object() const { return m_object; }
    void setClosing() { m_closing = true; }
    // Set while a seekForward runs, so that one started from an event it runs is ignored.
    bool m_seeking = false;

private:
    std::unique_ptr<LuaConfig> m_state;
    MotionFollowerBase* m_follower = nullptr;
    Ent* m_object = nullptr;
    NIS* m_nis;
    bool m_closing = false;
};
