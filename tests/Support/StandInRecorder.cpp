/*
 * Hooks two static functions into StandIn; having no object of their own, they reach the live
 * recorder through s_current. Sink appends what is reported to m_calls, the queries read that list
 * in call order, and Succeeds looks the call up among the names set to fail.
 */
#include "tests/Support/StandInRecorder.h"

#include "Source/Engine/StandIn.h"

namespace QvTest {

StandInRecorder* StandInRecorder::s_current = nullptr;

StandInRecorder::StandInRecorder()
{
    s_current = this;
    StandIn::setSink(&StandInRecorder::Sink);
    StandIn::setResponder(&StandInRecorder::Succeeds);
}

StandInRecorder::~StandInRecorder()
{
    // With recorders A then B, destroying A first leaves B's hooks in place; only the current
    // recorder takes them out.
    if (s_current == this) {
        StandIn::setSink(nullptr);
        StandIn::setResponder(nullptr);
        s_current = nullptr;
    }
}

bool StandInRecorder::Succeeds(const char* call) { return s_current == nullptr || s_current->m_failing.count(call) == 0; }

int StandInRecorder::indexOf(const std::string& name) const
{
    for (size_t i = 0; i < m_calls.size(); ++i) {
        if (m_calls[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

// Copies the name into a std::string, so the reported pointer need not outlive this function.
void StandInRecorder::Sink(const char* call, uint32_t id)
{
    if (s_current != nullptr)
        s_current->m_calls.push_back(Call{call, id});
}

std::vector<std::string> StandInRecorder::names() const
{
    std::vector<std::string> out;
    for (const Call& call : m_calls)
        out.push_back(call.name);
    return out;
}

std::vector<std::string> StandInRecorder::namesWithout(std::initializer_list<const char*> prefixes) const
{
    std::vector<std::string> out;
    for (const Call& call : m_calls) {
        bool skip = false;
        // rfind from position 0 can match only at the start: "bind" drops "bindTexture" but keeps
        // "rebind".
        for (const char* prefix : prefixes)
            skip = skip || call.name.rfind(prefix, 0) == 0;
        if (!skip)
            out.push_back(call.name);
    }
    return out;
}

size_t StandInRecorder::count(const std::string& name) const
{
    size_t n = 0;
    for (const Call& call : m_calls)
        n += call.name == name ? 1 : 0;
    return n;
}

std::vector<uint32_t> StandInRecorder::idsOf(const std::string& name) const
{
    std::vector<uint32_t> out;
    for (const Call& call : m_calls) {
        if (call.name == name)
            out.push_back(call.id);
    }
    return out;
}

}  // namespace QvTest
