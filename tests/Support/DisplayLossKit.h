// The cases of a program whose X server goes away under it, shared by both editions' program
// suites: the server (one of the case's own) is shut down once the main loop runs; the program
// ends by itself within seconds, names the lost display in its log and exits 1, never crashing in
// its exit handlers or spinning deaf to SIGTERM. A SIGTERM right after the loss may win the race:
// then it quits as asked (0).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/Support/OwnXServer.h"
#include "tests/Support/TestSupport.h"

namespace QvTest {

// How a case starts the program in the documents folder `home`: its arguments (entry 0 the
// program), environment and log.
struct LossStart {
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    std::string log;
};

inline void ExpectTheProgramEndsOnLosingTheDisplay(const std::function<LossStart(const std::string& home)>& start)
{
    struct LossCase {
        const char* name;
        int thenSignal;
        std::vector<int> exits;
    };
    const LossCase cases[] = {
        {"the display alone", 0, {1}},
        {"the display, then SIGTERM", SIGTERM, {0, 1}},
    };
    for (const LossCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir home;
        const LossStart how = start(home.Path());
        const DisplayLossRun run = RunLosingTheDisplay(
            how.args[0], how.args, how.env,
            [&] { return Exists(how.log) && ReadFile(how.log).find("AppObj: main loop running") != std::string::npos; },
            c.thenSignal);
        if (!run.serverStarted)
            GTEST_SKIP() << "no X server of the test's own: " << run.why;
        ASSERT_TRUE(run.result.stopped) << "the main loop never ran: " << run.result.errors;
        EXPECT_NE(std::find(c.exits.begin(), c.exits.end(), run.result.exitCode), c.exits.end())
            << "exit status " << run.result.exitCode << "\n"
            << run.result.errors;
        EXPECT_LT(run.secondsAfterLoss, 20.0);
        const std::string line = "Display: the connection to the X display " + run.display + " was lost";
        if (run.result.exitCode == 1) {
            EXPECT_NE(ReadFile(how.log).find(line), std::string::npos) << ReadFile(how.log);
        }
    }
}

}  // namespace QvTest
