// The warnings the debug output gives while one lives, for tests that check a bad file is named.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "src/Shared/Cross/Debug/Debug.h"

namespace QvTest {

class WarningLog {
public:
    WarningLog()
    {
        Texts().clear();
        dbOutputHandlerAdd(Record);
    }
    ~WarningLog() { dbOutputHandlerRmv(Record); }
    WarningLog(const WarningLog&) = delete;
    WarningLog& operator=(const WarningLog&) = delete;
    // Whether a text given since the last call names `file`; forgets them.
    static bool Names(const std::string& file)
    {
        bool named = false;
        for (const std::string& text : Texts())
            named = named || text.find(file) != std::string::npos;
        Texts().clear();
        return named;
    }

    // Whether a text given since the last Names holds `text`; forgets nothing.
    static bool Gave(const std::string& text)
    {
        for (const std::string& given : Texts())
            if (given.find(text) != std::string::npos)
                return true;
        return false;
    }

private:
    static std::vector<std::string>& Texts()
    {
        static std::vector<std::string> texts;
        return texts;
    }
    static void Record(const char** pieces, uint32_t count, uint32_t)
    {
        if (count > 0)
            Texts().emplace_back(pieces[0]);
    }
};

}  // namespace QvTest
