// The lines of a match player's log, and those of one kind, for the matches across processes.
#pragma once

#include <fstream>
#include <string>
#include <vector>

namespace QvTest {

inline std::vector<std::string> Lines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The lines that start with `prefix`, in their order.
inline std::vector<std::string> Starting(const std::vector<std::string>& lines, const std::string& prefix)
{
    std::vector<std::string> kept;
    for (const std::string& line : lines) {
        if (line.rfind(prefix, 0) == 0)
            kept.push_back(line);
    }
    return kept;
}

}  // namespace QvTest
