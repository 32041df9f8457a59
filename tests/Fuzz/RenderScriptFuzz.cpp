// libFuzzer target: the rendering core's script reader and its directives over any text, as every
// file it opens (so imports read the input again, up to the reader's limits), then the master
// manifest's lines over the same text (the first surface and the first program it loads read the
// text as their scripts). Properties: every delivered line is at most 2040 characters; once the
// readers are gone no override of theirs is left; what the manifest made is freed by the
// workspace's shut-down.
#include <cstdint>
#include <cstring>
#include <string>
#include <strings.h>
#include <utility>

#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/RamStream.h"
#include "Source/Render/GL/gen3WS.h"
#include "Source/Render/GL/gfxScript.h"
#include "VRK3/Public/Emu/Win/VRK.WinDef.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Fuzz/FuzzCheck.h"

int WinMain(HINSTANCE, HINSTANCE, char*, int) { return 0; }

namespace {

std::string gInput;
// Whether this input's text was served as a surface's script and as a program's yet.
bool gSurfaceServed = false;
bool gProgramServed = false;

// "data:" as the fuzzer's input: every file is the input, except that only the first surface and
// the first program an input loads read it. The manifest's every "load" line loads another
// surface or program, and parsing the same text again as each (82 times for the program's own
// manifest) reaches nothing the first did not.
class InputSource : public FilePath::Source {
public:
    bool ConvertFromAlias(char*, const char*, StreamMode) override { return false; }
    bool ConvertToAlias(char*, const char*) override { return false; }
    ByteStream* FileOpen(const char* path, StreamMode mode) override
    {
        if (mode != SM_Read)
            return nullptr;
        bool served = true;
        if (path != nullptr && strcasestr(path, "gl_surf") != nullptr)
            served = !std::exchange(gSurfaceServed, true);
        else if (path != nullptr && strcasestr(path, "gl_prog") != nullptr)
            served = !std::exchange(gProgramServed, true);
        auto* stream = new RamStream;
        static uint8_t empty = 0;
        if (!served || gInput.empty())
            stream->Attach(&empty, 0, false, SM_Read);
        else
            stream->Attach(reinterpret_cast<uint8_t*>(gInput.data()), static_cast<uint32_t>(gInput.size()), false, SM_Read);
        return stream;
    }
    bool FileDel(const char*) override { return false; }
    int FileType(const char*, StreamMode) override { return 1; }
    void FileList(const char*, FilePath::NameList&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        dbSilentErrors(true);
        FilePath::AddAlias("data", "fuzz input", 100, new InputSource, false);
        return true;
    }();
    (void)ready;
    if (size > (1u << 16))
        return 0;
    gInput.assign(reinterpret_cast<const char*>(data), size);
    gSurfaceServed = gProgramServed = false;
    HELP_Defs().clear();
    {
        HELP_Spool spool("data:fuzz.surf", DEF_Surface);
        while (const char* line = spool.Next())
            FuzzCheck(std::strlen(line) <= HELP_Spool::kLineMax, "a line of at most 2040 characters");
    }
    gG3WS.LoadManifest("master.manifest", DEF_Master);
    for (const auto& [identifier, def] : HELP_Defs().all())
        FuzzCheck(def.overrides.empty(), "no override outlives its reader");
    gG3WS.Exit();
    FuzzCheck(gG3WS.globals.empty() && gG3WS.aliases.Count() == 0, "the shut-down frees the manifest's values");
    return 0;
}
