// The kit's witnesses: the diagnostics' lines, and the stand-ins' calls in the order they came.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

namespace SimKit {

// Captures the diagnostics' lines while it lives (and silences error boxes); a fatal report shows
// as its message followed by "-- FATAL EXIT --".
class Diagnostics {
public:
    Diagnostics();
    ~Diagnostics();
    Diagnostics(const Diagnostics&) = delete;
    Diagnostics& operator=(const Diagnostics&) = delete;

    const std::vector<std::string>& lines() const { return m_lines; }
    bool contains(const std::string& text) const;
    size_t fatalCount() const;
    void clear() { m_lines.clear(); }

private:
    static void Handler(const char** pieces, uint32_t count, uint32_t key);
    static Diagnostics* s_current;
    std::vector<std::string> m_lines;
};

// Records, in order, every call the stand-ins report, and answers the stand-ins whose calls can
// fail (they succeed unless failOn names them). One recorder is installed at a time.
class CallRecorder {
public:
    struct Call {
        std::string name;
        uint32_t id;
    };

    CallRecorder();
    ~CallRecorder();
    CallRecorder(const CallRecorder&) = delete;
    CallRecorder& operator=(const CallRecorder&) = delete;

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
    static CallRecorder* s_current;
    std::vector<Call> m_calls;
    std::set<std::string> m_failing;
};

}  // namespace SimKit
