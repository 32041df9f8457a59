// The stand-ins' call recorder for tests: installed as the sink and the responder of
// Source/Engine/StandIn.h while it lives. It needs nothing of the game, so that the tests of any
// floor can watch the stand-ins their code drives.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

namespace QvTest {

// Records, in order, every call the stand-ins report, and answers the stand-ins whose calls can
// fail (they succeed unless failOn names them). One recorder is installed at a time, the last one
// made; when that one goes, none is.
class StandInRecorder {
public:
    struct Call {
        std::string name;
        uint32_t id;
    };

    StandInRecorder();
    ~StandInRecorder();
    StandInRecorder(const StandInRecorder&) = delete;
    StandInRecorder& operator=(const StandInRecorder&) = delete;

    const std::vector<Call>& calls() const { return m_calls; }
    std::vector<std::string> names() const;
    // The names of the calls whose name begins with none of the prefixes.
    std::vector<std::string> namesWithout(std::initializer_list<const char*> prefixes) const;
    size_t count(const std::string& name) const;
    std::vector<uint32_t> idsOf(const std::string& name) const;
    // Position of the first call of that name, -1 when none was made.
    int indexOf(const std::string& name) const;
    void clear() { m_calls.clear(); }
    // Stand-ins asked whether this call succeeds answer no (until succeedAll).
    void failOn(const std::string& name) { m_failing.insert(name); }
    void succeedAll() { m_failing.clear(); }

private:
    static void Sink(const char* call, uint32_t id);
    static bool Succeeds(const char* call);
    static StandInRecorder* s_current;
    std::vector<Call> m_calls;
    std::set<std::string> m_failing;
};

}  // namespace QvTest
