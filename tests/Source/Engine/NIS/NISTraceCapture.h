// The diagnostics' output lines, captured while an instance lives, for the cinematics' tests that
// look for a trace.
#pragma once

#include <string>
#include <vector>

#include "src/Shared/Cross/Debug/Debug.h"

namespace nistest {

class TraceCapture {
public:
    TraceCapture()
    {
        Lines().clear();
        dbOutputHandlerAdd(&Capture);
    }
    ~TraceCapture() { dbOutputHandlerRmv(&Capture); }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    bool has(const std::string& text) const
    {
        for (const std::string& line : Lines())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

private:
    static std::vector<std::string>& Lines()
    {
        static std::vector<std::string> lines;
        return lines;
    }
    static void Capture(const char** pieces, uint32_t count, uint32_t)
    {
        std::string line;
        for (uint32_t i = 0; i < count; ++i)
            line += pieces[i] != nullptr ? pieces[i] : "";
        Lines().push_back(line);
    }
};

}  // namespace nistest
