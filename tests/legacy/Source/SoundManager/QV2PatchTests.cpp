// The game's patch in this edition: which sample files a sound name gathers, over a data folder the
// test writes under the disk alias "Data" (each case's files made by the sound writer or as plain
// bytes), and a name that finds nothing: no patch, one trace naming it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Source/SoundManager/QV2Patch.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/seInterface2/SoundParamManager.h"
#include "tests/src/Shared/Cross/LuaConfig/LuaConfigTestSupport.h"
#include "tools/soundtool/SoundFileWriter.h"

namespace {

// Checks which files a sound name gathers, what happens to the compression value, and what opening
// a missing sound reports. The fixture builds a folder behind the alias "Data", sets the sound
// root to it and hooks the trace output; each case then writes its own samples and calls the
// gathering or opening code. Captured lines sit in a function-local static because the trace
// handler is a plain function pointer with no object to carry them. That list outlives a case, so
// SetUp empties it before hooking the handler.
std::vector<std::string>& Traces()
{
    static std::vector<std::string> lines;
    return lines;
}

// Joins the pieces of one call into one entry, so an entry equals one trace however it was split;
// the missing-sound case counts entries and relies on this.
void CaptureTrace(const char** pieces, uint32_t count, uint32_t)
{
    std::string line;
    for (uint32_t i = 0; i < count; ++i)
        line += pieces[i];
    Traces().push_back(line);
}

class LegacyPatchTest : public LuaConfigTest::Fixture {
protected:
    // The order matters: the alias and root.lua exist before SetRootPath resolves "Data:Sound",
    // and the handler goes on last, so traces from the set-up are not collected.
    void SetUp() override
    {
        LuaConfigTest::Fixture::SetUp();
        Alias("Data", m_dir / "data");
        Write("Sound/root.lua", "maxPolyphony = 4\n");
        SoundParamManager::Initialize();
        ASSERT_TRUE(SoundParamManager::Instance()->SetRootPath("Data:Sound"));
        Traces().clear();
        dbOutputHandlerAdd(&CaptureTrace);
    }
    void TearDown() override
    {
        // Unhooked first, so nothing traced during shutdown lands in the shared list.
        dbOutputHandlerRmv(&CaptureTrace);
        SoundParamManager::Shutdown();
        LuaConfigTest::Fixture::TearDown();
    }
    // The path is relative to the data folder: "Sound/root.lua" becomes data/Sound/root.lua, which
    // the code under test reaches as "Data:Sound/root.lua". The "data/" prefix guarantees a slash
    // for the folder cut.
    void Write(const std::string& path, const std::string& text)
    {
        const std::string full = m_dir / ("data/" + path);
        QvTest::MakeFolders(full.substr(0, full.find_last_of('/')));
        QvTest::WriteFile(full, text);
    }
    // The assertion only leaves this helper; a failed save marks the case as failed, but its
    // remaining lines still run.
    void Wav(const std::string& path)
    {
        SoundFile::WavSpec spec;
        spec.data = SoundFile::Tone(441, 1, 44100, 440, false);
        const std::string full = m_dir / ("data/" + path);
        QvTest::MakeFolders(full.substr(0, full.find_last_of('/')));
        ASSERT_TRUE(SoundFile::Save(full, SoundFile::WriteWav(spec)));
    }
    // The gathered files' last path parts, lower case and sorted (the listing's order is the disk's).
    static std::vector<std::string> Names(const std::vector<std::string>& files)
    {
        std::vector<std::string> names;
        for (std::string file : files) {
            // Either separator may end the folder part; a name without one is kept whole.
            const size_t cut = file.find_last_of("/\\");
            if (cut != std::string::npos)
                file = file.substr(cut + 1);
            // The cast to unsigned char is needed because tolower is undefined for negative char
            // values.
            for (char& c : file)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            names.push_back(file);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    QvTest::TempDir m_dir;
};

TEST_F(LegacyPatchTest, SampleFilesOfEachKindOfName)
{
    Wav("Sound/sfx/twin.1.wav");
    Wav("Sound/sfx/twin.2.wav");
    Wav("Sound/sfx/shot.wav");
    Wav("Sound/sfx/shot.1.wav");
    // Lies beside shot.wav and shot.1.wav: the expected list leaves it out, so codec files count
    // only where no wav answers to the name.
    Write("Sound/sfx/shot.fda", "codec");
    Write("Sound/sfx/deep.fda", "codec");
    Write("Sound/sfx/deep.7.fda", "codec");
    Write("Sound/sfx/hum.ogg", "not ours");
    Wav("Sound/sfx/bare.wav");
    Write("Sound/sfx/coded.fda", "codec");
    Write("Sound/sfx/codecs/a.fda", "codec");
    Write("Sound/sfx/codecs/b.fda", "codec");
    Write("Sound/sfx/codecs/readme.txt", "no sample");
    Wav("Sound/sfx/mixed/a.wav");
    Write("Sound/sfx/mixed/b.fda", "codec");
    Write("Sound/sfx/temp~.fdw", "codec");
    struct Case {
        const char* name;
        bool folder;
        std::vector<std::string> files;
        int32_t compression;  // after gathering, from 1
    };
    // A bare name gathers the plain file and its numbered variants: "deep" finds deep.fda and
    // deep.7.fda and turns compression from 1 to 2, while any wav result gives 0. A folder of
    // codec files leaves 1, unlike a single codec name, and in a mixed folder the wav hides the
    // codec file.
    const Case cases[] = {
        {"Data:Sound/sfx/twin", false, {"twin.1.wav", "twin.2.wav"}, 0},
        {"Data:Sound/sfx/shot", false, {"shot.1.wav", "shot.wav"}, 0},
        {"Data:Sound/sfx/deep", false, {"deep.7.fda", "deep.fda"}, 2},
        {"Data:Sound/sfx/hum.ogg", false, {}, 1},
        {"Data:Sound/sfx/bare.wav", false, {"bare.wav"}, 0},
        {"Data:Sound/sfx/coded.fda", false, {"coded.fda"}, 2},
        {"Data:Sound/sfx/temp~.fdw", false, {}, 1},
        {"Data:Sound/sfx/codecs", true, {"a.fda", "b.fda"}, 1},
        {"Data:Sound/sfx/mixed", true, {"a.wav"}, 0},
        {"Data:Sound/sfx/nothing", false, {}, 1},
    };
    for (const Case& c : cases) {
        std::vector<std::string> files;
        // Reset for each case, since gathering may leave it alone; an expected 1 means the start
        // value survived or was written again.
        int32_t compression = 1;
        HELP_GatherSamples(c.name, c.folder, files, compression);
        EXPECT_EQ(Names(files), c.files) << c.name;
        EXPECT_EQ(compression, c.compression) << c.name;
    }
    // A direct .wav name is itself: the name as given, not a listing.
    std::vector<std::string> files;
    int32_t compression = 1;
    HELP_GatherSamples("Data:Sound/sfx/bare.wav", false, files, compression);
    // Names() strips folders and case, so the loop above could not tell the given name from a
    // listed path; this compares the whole string.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0], "Data:Sound/sfx/bare.wav");
}

TEST_F(LegacyPatchTest, ParametersAreLookedUpByTheNameAsGiven)
{
    char out[64];
    HELP_ParamName("Data:Sound/x~.fdw", out, sizeof out);
    EXPECT_STREQ(out, "Data:Sound/x~.fdw") << "no translation of temporary codec names";
}

TEST_F(LegacyPatchTest, ANameWithoutSamplesIsNoPatchAndOneLineNamesIt)
{
    QV2Patch patch;
    EXPECT_FALSE(patch.Open("Data:Sound/sfx/missing"));
    EXPECT_TRUE(patch.samples.empty());
    // Other traces are allowed; only a second line with this name, or none, fails.
    const auto named = std::count_if(Traces().begin(), Traces().end(), [](const std::string& line) {
        return line.find("Data:Sound/sfx/missing") != std::string::npos;
    });
    EXPECT_EQ(named, 1);
}

}  // namespace
