// The scripts the determinism driver's interface runs play: one event per line, "tick verb
// arguments", '#' to the end of a line a comment, blank lines skipped.
#pragma once

#include <cstddef>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

struct TickEvent {
    int tick = 0;
    std::string verb;
    std::vector<std::string> words;
    int line = 0;
};

// Reads the script; false (having said why, naming the file and line) when the file cannot be read
// or a line is not an event: its verb not among `arguments` (each verb with the number of words it
// needs at least) or short of words. `kind` names the script in the messages.
inline bool ReadTickScript(const char* path, const std::map<std::string, size_t>& arguments, const char* kind,
                           std::vector<TickEvent>& events)
{
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read the %s\n", path, kind);
        return false;
    }
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        TickEvent event;
        event.line = number;
        if (!(words >> event.tick))
            continue;
        if (!(words >> event.verb)) {
            std::fprintf(stderr, "%s:%d: an event needs a verb after its tick\n", path, number);
            return false;
        }
        for (std::string word; words >> word;)
            event.words.push_back(word);
        const auto known = arguments.find(event.verb);
        if (known == arguments.end() || event.words.size() < known->second) {
            std::fprintf(stderr, "%s:%d: \"%s\" is no event of a %s or lacks its arguments\n", path, number,
                         event.verb.c_str(), kind);
            return false;
        }
        events.push_back(event);
    }
    return true;
}
