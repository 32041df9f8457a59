// The kit's witnesses: the diagnostics' lines and the stand-ins' calls.
#include "tests/Support/Sim/SimKitRecorder.h"

#include "Source/Engine/StandIn.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace SimKit {

// Diagnostics ---------------------------------------------------------------------------------

Diagnostics* Diagnostics::s_current = nullptr;

Diagnostics::Diagnostics()
{
    s_current = this;
    dbSilentErrors(true);
    dbOutputHandlerAdd(&Diagnostics::Handler);
}

Diagnostics::~Diagnostics()
{
    dbOutputHandlerRmv(&Diagnostics::Handler);
    if (s_current == this)
        s_current = nullptr;
}

void Diagnostics::Handler(const char** pieces, uint32_t count, uint32_t)
{
    if (s_current == nullptr)
        return;
    for (uint32_t i = 0; i < count; ++i)
        s_current->m_lines.emplace_back(pieces[i]);
}

bool Diagnostics::contains(const std::string& text) const
{
    for (const std::string& line : m_lines) {
        if (line.find(text) != std::string::npos)
            return true;
    }
    return false;
}

size_t Diagnostics::fatalCount() const
{
    size_t n = 0;
    for (const std::string& line : m_lines)
        n += line == "-- FATAL EXIT --" ? 1 : 0;
    return n;
}

// Recorder ------------------------------------------------------------------------------------

CallRecorder* CallRecorder::s_current = nullptr;

CallRecorder::CallRecorder()
{
    s_current = this;
    StandIn::setSink(&CallRecorder::Sink);
    StandIn::setResponder(&CallRecorder::Succeeds);
}

CallRecorder::~CallRecorder()
{
    if (s_current == this) {
        StandIn::setSink(nullptr);
        StandIn::setResponder(nullptr);
        s_current = nullptr;
    }
}

bool CallRecorder::Succeeds(const char* call) { return s_current == nullptr || s_current->m_failing.count(call) == 0; }

int CallRecorder::indexOf(const std::string& name) const
{
    for (size_t i = 0; i < m_calls.size(); ++i) {
        if (m_calls[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

void CallRecorder::Sink(const char* call, uint32_t id)
{
    if (s_current != nullptr)
        s_current->m_calls.push_back(Call{call, id});
}

std::vector<std::string> CallRecorder::names() const
{
    std::vector<std::string> out;
    for (const Call& call : m_calls)
        out.push_back(call.name);
    return out;
}

std::vector<std::string> CallRecorder::namesWithout(std::initializer_list<const char*> prefixes) const
{
    std::vector<std::string> out;
    for (const Call& call : m_calls) {
        bool skip = false;
        for (const char* prefix : prefixes)
            skip = skip || call.name.rfind(prefix, 0) == 0;
        if (!skip)
            out.push_back(call.name);
    }
    return out;
}

size_t CallRecorder::count(const std::string& name) const
{
    size_t n = 0;
    for (const Call& call : m_calls)
        n += call.name == name ? 1 : 0;
    return n;
}

std::vector<uint32_t> CallRecorder::idsOf(const std::string& name) const
{
    std::vector<uint32_t> out;
    for (const Call& call : m_calls) {
        if (call.name == name)
            out.push_back(call.id);
    }
    return out;
}

}  // namespace SimKit
