// Cinematics. Stand-in of the tick hook and the game start-up entry; the cinematics issue completes it.
#pragma once

struct QV2_Point;

// stand-in: qv_cinematics
class NISManager {
public:
    static NISManager* i();
    void update(float dt);
    // Whether an in-game cinematic plays; the stand-in's answer is set by the tests.
    bool isAnyPlaying() const { return m_playing; }
    bool isActive() const { return m_playing; }
    // Skips the cinematic that plays (least form: it stops).
    void skip();
    void setPlayingForTests(bool playing) { m_playing = playing; }
    // Whether the cinematic of that id plays (least form: the one play started, until it is skipped).
    bool isPlaying(unsigned id) const { return m_playing && id == m_playingId; }
    // Starts a cinematic at a point (least form: recorded, and then it plays).
    void play(unsigned id, const QV2_Point* point, bool, bool);
    // Whether the playing cinematic asks for a depth of field (amount and focus distance). Least
    // form: no cinematic gives one.
    bool getCameraDOF(float& amount, float& distance) const
    {
        (void)amount;
        (void)distance;
        return false;
    }
    // The "NIS" entry of the game start-up list; it lets the interface's escape see and skip a
    // cinematic.
    static bool startup();
    static bool shutdown();

private:
    bool m_playing = false;
    unsigned m_playingId = 0xFFFFFFFFu;
};
