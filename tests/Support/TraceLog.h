// The texts the debug output gives while one lives (traces, warnings and fatal reports, each whole),
// for tests that check what was reported and that a bad file or folder is named.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "src/Shared/Cross/Debug/Debug.h"

namespace QvTest {

class TraceLog {
public:
    TraceLog()
    {
        Texts().clear();
        dbSilentErrors(true);
        dbOutputHandlerAdd(Record);
    }
    ~TraceLog() { dbOutputHandlerRmv(Record); }
    TraceLog(const TraceLog&) = delete;
    TraceLog& operator=(const TraceLog&) = delete;

    static bool Has(const std::string& text)
    {
        for (const std::string& kept : Texts())
            if (kept.find(text) != std::string::npos)
                return true;
        return false;
    }
    static std::string All()
    {
        std::string all;
        for (const std::string& kept : Texts())
            all += kept + "\n";
        return all;
    }
    static void Clear() { Texts().clear(); }

private:
    static std::vector<std::string>& Texts()
    {
        static std::vector<std::string> texts;
        return texts;
    }
    static void Record(const char** pieces, uint32_t count, uint32_t)
    {
        std::string text;
        for (uint32_t i = 0; i < count; ++i)
            text += pieces[i] != nullptr ? pieces[i] : "";
        Texts().push_back(text);
    }
};

}  // namespace QvTest
