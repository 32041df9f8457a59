// Shared by the porting-layer suites that run in-process: the engine's WinMain (never started
// here), and a private home for the folders the porting layer creates (XDG data, config, cache
// and state, TMPDIR), so no test touches the user's own folders.
#include <cstdlib>
#include <string>

#include "VRK3/Public/Emu/Win/VRK.WinDef.h"
#include "tests/Support/TestSupport.h"

int WinMain(HINSTANCE, HINSTANCE, char*, int) { return 0; }

namespace {

struct PrivateHome {
    QvTest::TempDir home;
    PrivateHome()
    {
        for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
            const std::string folder = home / variable;
            QvTest::MakeFolders(folder);
            setenv(variable, folder.c_str(), 1);
        }
        QvTest::MakeFolders(home / "tmp");
        setenv("TMPDIR", (home / "tmp").c_str(), 1);
    }
};

const PrivateHome sPrivateHome;

}  // namespace
