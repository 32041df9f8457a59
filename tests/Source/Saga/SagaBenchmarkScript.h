// The mission script both editions' step benchmarks run: a function doing table work for a rule's
// parameter, a condition function, and ten events of two blocks each waiting on it.
#pragma once

#include <string>

namespace SagaBench {

inline std::string Script()
{
    std::string script =
        "work = {}\n"
        "function Work(p)\n"
        "  local t = work[p]\n"
        "  if t == nil then t = { n = 0, items = {} } work[p] = t end\n"
        "  t.n = t.n + 1\n"
        "  t.items[mod(t.n, 8) + 1] = { t.n, p .. t.n }\n"
        "end\n"
        "waiting = 0\n"
        "function Wait() return waiting end\n"
        "Events = {}\n";
    for (int i = 0; i < 10; ++i) {
        const std::string n = std::to_string(i);
        script += "Events.E" + n + " = { { {'x" + n + " = 1', 'Wait()'} }, { {'x" + n + " = 2', 'Wait()'} } }\n";
    }
    return script;
}

}  // namespace SagaBench
