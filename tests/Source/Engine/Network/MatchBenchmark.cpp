// How fast a match of four netmatch players (one process each, over the loopback platform and its
// broker) runs when every datagram is delayed, lost or both: frames a second over the match, and
// the slowest five-second stretch, as one player saw them. Prints one line per network; asserts
// nothing.
//
//   network_match_benchmark [FRAMES [DELAY:LOSS ...]]
//
// FRAMES (default 400) frames per match; each DELAY:LOSS (milliseconds every datagram waits on
// arrival, fraction lost) is one match; by default 0:0, 0:0.2, 300:0, 100:0.2 and 300:0.2.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "tests/Source/Engine/Network/MatchRun.h"

namespace {

using namespace MatchKit;

struct Network {
    unsigned delayMs = 0;
    double loss = 0.0;
};

struct Figures {
    bool played = false;
    double framesPerSecond = 0.0;
    double slowestFiveSeconds = 0.0;
    double seconds = 0.0;
};

// The frames run and when, from a player's TIME lines: from frame 10 (the players have met) to 20
// before the last (a player leaves as soon as it has run its frames, and the last bundles it sent
// may never be resent).
Figures Measure(const std::vector<std::string>& log, uint32_t frames)
{
    std::vector<std::pair<double, uint32_t>> times;
    for (const std::string& line : Only(log, "TIME ")) {
        const auto frame = static_cast<uint32_t>(Word(line, 1));
        if (frame >= 10 && frame + 20 <= frames)
            times.emplace_back(static_cast<double>(Word(line, 2)) / 1000.0, frame);
    }
    Figures figures;
    if (times.size() < 2)
        return figures;
    const double start = times.front().first;
    const double end = times.back().first;
    figures.played = true;
    figures.seconds = end - start;
    figures.framesPerSecond = figures.seconds > 0 ? (times.back().second - times.front().second) / figures.seconds : 0.0;
    // Every five-second stretch starting on a tenth of a second; a match shorter than five seconds
    // is one stretch.
    figures.slowestFiveSeconds = figures.framesPerSecond;
    for (double from = start; from + 5.0 <= end; from += 0.1) {
        const auto count = std::count_if(times.begin(), times.end(), [&](const auto& t) { return t.first >= from && t.first < from + 5.0; });
        figures.slowestFiveSeconds = std::min(figures.slowestFiveSeconds, static_cast<double>(count) / 5.0);
    }
    return figures;
}

Figures Play(const Network& network, uint32_t frames, int index)
{
    const std::vector<std::string> users = {"A", "B", "C", "D"};
    MatchRun run("bench" + std::to_string(index),
                 {"QV_STEAM_P2P_DELAY=" + std::to_string(network.delayMs), "QV_STEAM_P2P_LOSS=" + std::to_string(network.loss),
                  "QV_STEAM_P2P_SEED=" + std::to_string(17 + index)});
    if (run.port() == 0)
        return {};
    std::string orders;
    for (uint32_t f = 3; f < frames; f += 2)
        orders += std::to_string(f) + " research " + std::to_string(f) + "\n";
    const std::string timeout = "-timeout=" + std::to_string(30 + frames);
    for (const std::string& user : users) {
        std::vector<std::string> extra = {"-frames=" + std::to_string(frames), "-timing", timeout};
        if (user == "A")
            extra.insert(extra.end(), {"-host", "-players=4"});
        run.Start(user, extra, orders);
        if (!run.Until([&] { return run.Has(user, "ID "); }, std::chrono::seconds(20)))
            return {};
    }
    if (!run.Until([&] { return run.Ended("A") && run.Ended("B") && run.Ended("C") && run.Ended("D"); },
                   std::chrono::seconds(40 + frames)))
        return {};
    const auto log = run.Log("B");
    if (First(log, "END ") != "END " + std::to_string(frames))
        return {};
    return Measure(log, frames);
}

// Removes what this program made in its own folder (files, then the folders), nothing else.
void RemoveTree(const std::string& path)
{
    if (DIR* dir = opendir(path.c_str())) {
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            const std::string child = path + "/" + name;
            struct stat info;
            if (lstat(child.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
                RemoveTree(child);
            else
                unlink(child.c_str());
        }
        closedir(dir);
    }
    rmdir(path.c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    uint32_t frames = 400;
    std::vector<Network> networks;
    if (argc > 1)
        frames = static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10));
    for (int i = 2; i < argc; ++i) {
        Network network;
        if (std::sscanf(argv[i], "%u:%lf", &network.delayMs, &network.loss) != 2) {
            std::fprintf(stderr, "usage: network_match_benchmark [FRAMES [DELAY:LOSS ...]]\n");
            return 2;
        }
        networks.push_back(network);
    }
    if (networks.empty())
        networks = {{0, 0.0}, {0, 0.2}, {300, 0.0}, {100, 0.2}, {300, 0.2}};
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp != nullptr ? tmp : "/tmp") + "/qv-match-benchmark-XXXXXX";
    if (mkdtemp(folder.data()) == nullptr) {
        std::perror("network_match_benchmark: mkdtemp");
        return 1;
    }
    setenv("TMPDIR", folder.c_str(), 1);
    std::printf("four players, %u frames each match\n", frames);
    std::printf("%-10s %-6s %12s %22s %10s\n", "delay ms", "loss", "frames/s", "slowest 5 s (frames/s)", "seconds");
    int index = 0;
    for (const Network& network : networks) {
        const Figures figures = Play(network, frames, index++);
        if (!figures.played)
            std::printf("%-10u %-6.2f %12s\n", network.delayMs, network.loss, "did not finish");
        else
            std::printf("%-10u %-6.2f %12.1f %22.1f %10.1f\n", network.delayMs, network.loss, figures.framesPerSecond,
                        figures.slowestFiveSeconds, figures.seconds);
        std::fflush(stdout);
    }
    RemoveTree(folder);
    return 0;
}
