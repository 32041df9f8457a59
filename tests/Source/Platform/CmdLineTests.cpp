// The option store: arguments, the command file, lookups and typed getters.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Source/Platform/CmdLine.h"
#include "VRK3/Private/VRK.File.h"
#include "tests/Support/TestSupport.h"

namespace {

using Args = std::vector<std::string>;

// The store behind CmdLine is one process-wide pointer, g_CmdWS, so options of one test would show
// up in the next; each test therefore starts and ends with Shutdown. Tests fill the store through
// Setup, through Add, or by parsing a file into a workspace they create themselves, and then
// compare its contents in stored order.
class CmdLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CmdLine::Shutdown();
        // The documents folder (and so "commandLine.txt") lies in a folder of this test.
        setenv("XDG_DATA_HOME", mHome.Path().c_str(), 1);
    }
    void TearDown() override { CmdLine::Shutdown(); }

    // Goes through the porting layer's own path conversion, so the file lands where the folder
    // placeholder resolves to. Call it after SetUp has set the environment variable. The result is
    // copied out of the local buffer.
    std::string DocumentsFile(const std::string& name) const
    {
        unsigned char path[1024];
        DOS2POSIXPath(("{kDocumentsFolderType}\\" + name).c_str(), path);
        return reinterpret_cast<const char*>(path);
    }

    static void SetupWith(const Args& args)
    {
        // These pointers borrow the caller's strings, which for a braced list are gone once the
        // calling statement ends. No null entry closes the array, so Setup has to stop at the
        // count.
        std::vector<char*> argv;
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        CmdLine::Setup(int(argv.size()), argv.data());
    }

    // Drops the result of Get, so a missing option and one stored without a value both read as "".
    // Use Exist to tell them apart.
    static std::string Value(const char* name)
    {
        std::string value;
        CmdLine::Get(name, value);
        return value;
    }

    // Reads the workspace directly instead of using lookups, which makes order and duplicates
    // visible. A null store gives an empty list.
    static std::vector<std::pair<std::string, std::string>> Stored()
    {
        std::vector<std::pair<std::string, std::string>> stored;
        for (int32_t i = 0; g_CmdWS != nullptr && i < g_CmdWS->count; ++i)
            stored.emplace_back(g_CmdWS->args[i]->name, g_CmdWS->args[i]->value);
        return stored;
    }

    // Built together with the fixture, so the path exists before SetUp passes it on, and each test
    // gets its own.
    QvTest::TempDir mHome;
};

TEST(CrcCalcLower, IsCrc32OfLowerCaseWithoutFinalInversion)
{
    // 0xCBF43926 is the standard CRC-32 check value for these nine digits; it is complemented
    // because the function leaves out the last inversion.
    EXPECT_EQ(CRC_CalcLower("123456789", 9), ~0xCBF43926u);
    EXPECT_EQ(CRC_CalcLower("DEBUG", 5), CRC_CalcLower("debug", 5));
    // With a length of zero or less no character is read, so the start value comes back unchanged.
    EXPECT_EQ(CRC_CalcLower("x", 0), 0xFFFFFFFFu);
    EXPECT_EQ(CRC_CalcLower("x", -3), 0xFFFFFFFFu);
}

TEST_F(CmdLineTest, ArgumentsBecomeOptions)
{
    // A word with a sign opens an option. Its value is what follows the first '=' or, without '=',
    // the next unsigned word. Options without a name and words that belong to no option leave no
    // entry.
    const struct {
        Args args;
        std::vector<std::pair<std::string, std::string>> stored;
    } cases[] = {
        {{"prog", "-width=1024"}, {{"width", "1024"}}},
        {{"prog", "-width", "1024"}, {{"width", "1024"}}},
        {{"prog", "+width", "1024"}, {{"width", "1024"}}},
        {{"prog", "-width", "-height"}, {{"width", ""}, {"height", ""}}},
        {{"prog", "-x", "-5"}, {{"x", ""}, {"5", ""}}},  // a signed word is never a value
        {{"prog", "-a=", "b"}, {{"a", ""}}},             // '=' with nothing after it: empty, "b" not taken
        {{"prog", "-a=b=c"}, {{"a", "b=c"}}},
        {{"prog", "-=x", "-", "loose", "-ok"}, {{"ok", ""}}},
        {{"-first", "-second"}, {{"second", ""}}},  // entry 0 is the program
        {{"prog", "-dup=1", "-DUP=2"}, {{"dup", "1"}, {"DUP", "2"}}},
        {{"prog", "-params", "-keep"}, {{"keep", ""}}},  // never stored
    };
    for (const auto& c : cases) {
        // Each row needs an empty store, or the options of earlier rows would be listed too.
        CmdLine::Shutdown();
        SetupWith(c.args);
        EXPECT_EQ(Stored(), c.stored) << c.args[1];
    }
}

TEST_F(CmdLineTest, LookupIgnoresCaseAndOneLeadingSign)
{
    SetupWith({"prog", "-Width=800", "-debug", "-dup=1", "-dup=2"});
    for (const char* name : {"width", "WIDTH", "-width", "+Width", "WiDtH"})
        EXPECT_EQ(Value(name), "800") << name;
    // Just one sign is stripped, so this looks for "-width", and the stored name is "Width".
    EXPECT_FALSE(CmdLine::Exist("--width"));
    EXPECT_FALSE(CmdLine::Exist(""));
    EXPECT_FALSE(CmdLine::Exist(nullptr));
    EXPECT_EQ(Value("dup"), "1");  // the first stored wins
    EXPECT_TRUE(CmdLine::IsDebugSet());
}

TEST_F(CmdLineTest, TypedGetters)
{
    // "-neg=-7" needs its '=': as a separate word, "-7" would become an option named "7".
    SetupWith({"prog", "-i=42", "-oct=010", "-hex=0x1F", "-neg=-7", "-f=2.5", "-u=18446744073709551615", "-t=TRUE",
               "-one=1", "-h10=0x10", "-no=false", "-zero=0", "-yes=yes", "-empty", "-word=abc", "-sp=true story"});

    // The prefix picks the number base: 010 is read as octal 8 and 0x1F as hexadecimal 31.
    const struct {
        const char* name;
        bool ok;
        int value;
    } ints[] = {{"i", true, 42}, {"oct", true, 8}, {"hex", true, 31}, {"neg", true, -7},
                {"word", false, 99}, {"empty", false, 99}, {"missing", false, 99}};
    for (const auto& c : ints) {
        // A getter that fails must leave the caller's default alone, so 99 has to survive the last
        // three rows.
        int value = 99;
        EXPECT_EQ(CmdLine::Get(c.name, value), c.ok) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
    }

    const struct {
        const char* name;
        bool ok;
        bool value;
    } bools[] = {{"t", true, true},       {"one", true, true},    {"h10", true, true},  {"no", true, false},
                 {"zero", true, false},   {"sp", true, true},     {"yes", false, true}, {"empty", false, true},
                 {"missing", false, true}};
    for (const auto& c : bools) {
        // Starting from true shows that "no" and "zero" really write false, while "yes", an empty
        // value and a missing name are refused and leave true standing.
        bool value = true;
        EXPECT_EQ(CmdLine::Get(c.name, value), c.ok) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
    }

    float f = 0.0f;
    EXPECT_TRUE(CmdLine::Get("f", f));
    EXPECT_EQ(f, 2.5f);
    // The largest 64-bit unsigned value, which a signed conversion could not hold.
    unsigned long long u = 0;
    EXPECT_TRUE(CmdLine::Get("u", u));
    EXPECT_EQ(u, 18446744073709551615ull);

    EXPECT_TRUE(CmdLine::Exist("empty"));
    std::string text = "old";
    // Unlike the number getters, the string getter overwrites its output when it returns false:
    // "old" becomes "". The option still exists, as the line before the variable shows.
    EXPECT_FALSE(CmdLine::Get("empty", text));
    EXPECT_EQ(text, "");
}

TEST_F(CmdLineTest, BufferGetCopiesAtMostSizeMinusOne)
{
    SetupWith({"prog", "-v=abcdefghij"});
    // Ten characters meet eight bytes: seven are copied, the eighth byte is the terminator, and
    // the shortened copy still counts as success.
    char out[8];
    std::memset(out, 'x', sizeof(out));
    EXPECT_TRUE(CmdLine::Get("v", out, 8));
    EXPECT_STREQ(out, "abcdefg");

    char missing[4] = {'x', 'x', 'x', 'x'};
    EXPECT_FALSE(CmdLine::Get("nothing", missing, 4));
    // A failed lookup still ends the buffer at its first byte, so the caller can read it as an
    // empty string.
    EXPECT_EQ(missing[0], '\0');
    EXPECT_FALSE(CmdLine::Get("v", missing, 0));  // no room at all: nothing is written
}

TEST_F(CmdLineTest, AddReplacesInPlaceRemoveDeletes)
{
    SetupWith({"prog", "-a=1", "-b=2", "-c=3"});
    // Matches "b" without regard to case, changes the value where it stands and keeps the stored
    // spelling of the name.
    CmdLine::Add("B", "20");
    CmdLine::Add("d", "4");
    CmdLine::Add("-e", "5");  // a new name with a sign is not stored
    EXPECT_EQ(Stored(), (std::vector<std::pair<std::string, std::string>>{{"a", "1"}, {"b", "20"}, {"c", "3"}, {"d", "4"}}));
    // Remove accepts a leading sign, unlike Add with a new name. The entries behind the removed
    // one keep their order.
    CmdLine::Remove("+a");
    CmdLine::Remove("nothing");
    EXPECT_EQ(Stored(), (std::vector<std::pair<std::string, std::string>>{{"b", "20"}, {"c", "3"}, {"d", "4"}}));
}

TEST_F(CmdLineTest, ArgListAndOneLineForm)
{
    // No Setup has run, so Add has to work without an existing store.
    CmdLine::Add("a", "");
    CmdLine::Add("b", "2");
    int count = -1;
    char** list = CmdLine::GetArgList("prog", &count);
    EXPECT_EQ(count, 3);
    std::vector<std::string> words;
    // Walk the list to its closing null pointer, not by the count: here count is 3 while the list
    // holds four words.
    for (char** p = list; *p != nullptr; ++p)
        words.emplace_back(*p);
    EXPECT_EQ(words, (std::vector<std::string>{"prog", "-a", "-b", "2"}));
    // The caller owns the list: each word and then the array itself are released with delete[].
    for (char** p = list; *p != nullptr; ++p)
        delete[] *p;
    delete[] list;

    // An option is written whole or left out. The full line has 7 characters and needs size 8; at
    // size 7 "-b 2" is dropped entirely. "-a" appears at size 4 but not at 3.
    const struct {
        uint32_t size;
        std::string line;
    } lines[] = {{64, "-a -b 2"}, {8, "-a -b 2"}, {7, "-a"}, {4, "-a"}, {3, ""}, {1, ""}};
    for (const auto& c : lines) {
        // Filled with 'x' so that no terminator is there by chance; even at size 1 the call has to
        // write one.
        std::vector<char> out(c.size, 'x');
        CmdLine::GetEntireString(out.data(), c.size);
        EXPECT_EQ(std::string(out.data()), c.line) << c.size;
    }
}

TEST_F(CmdLineTest, CommandFileLines)
{
    const std::string file = mHome / "options.txt";
    QvTest::WriteFile(file,
                      "name1=value1\n"
                      "  name2 = value two   # a note\n"
                      "name3 value3 more\n"
                      "name4\n"
                      "\n"
                      "   \t\n"
                      "# comment=ignored\n"
                      "-signed=yes\n"
                      "+plus value\n"
                      "name5 =\n"
                      "name6=#only a note\n"
                      "tab\tname=x\n"
                      "!stop\n"
                      "after=never\n");
    // Parsing into a new workspace without Setup keeps program arguments and the documents command
    // file out of the result.
    g_CmdWS = new CmdWorkspace;
    g_CmdWS->ParseCmdFile(file.c_str());
    // The note behind "value two" goes together with the blanks before it. In "name5 =" the lone
    // '=' becomes the value, and in "name6=#only a note" the name runs on to the first blank.
    // "!stop" ends the reading, so "after" is missing.
    EXPECT_EQ(Stored(), (std::vector<std::pair<std::string, std::string>>{
                            {"name1", "value1"},
                            {"name2", "value two"},
                            {"name3", "value3 more"},
                            {"name4", ""},
                            {"signed", "yes"},
                            {"plus", "value"},
                            {"name5", "="},
                            {"name6=#only", "a note"},
                            {"tab", "name=x"},
                        }));
}

TEST_F(CmdLineTest, CommandFileStopsAtCaretAndSplitsLongLines)
{
    const std::string file = mHome / "long.txt";
    QvTest::WriteFile(file, "^stop at once\nnever=1\n");
    g_CmdWS = new CmdWorkspace;
    g_CmdWS->ParseCmdFile(file.c_str());
    EXPECT_TRUE(Stored().empty());

    // 511 characters are taken at a time; the rest of a longer line reads as the next line.
    QvTest::WriteFile(file, std::string(511, 'a') + "tail=1\n");
    g_CmdWS->ParseCmdFile(file.c_str());
    // The first 511 characters hold no '=' or blank, so they form a name with an empty value;
    // "tail=1" is then parsed as a line of its own.
    EXPECT_EQ(Stored(), (std::vector<std::pair<std::string, std::string>>{{std::string(511, 'a'), ""}, {"tail", "1"}}));
}

TEST_F(CmdLineTest, CommandFilesThatIncludeThemselvesAreReadOnce)
{
    const std::string self = mHome / "self.txt";
    // The file names itself between two options: a second reading would store "before" again, and
    // an unchecked one would never end.
    QvTest::WriteFile(self, "before=1\nparams " + self + "\nafter=2\n");
    const std::string a = mHome / "a.txt";
    const std::string b = mHome / "b.txt";
    QvTest::WriteFile(a, "fromA=1\nparams=" + b + "\n");
    QvTest::WriteFile(b, "fromB=1\nparams=" + a + "\nparams=" + self + "\n");

    g_CmdWS = new CmdWorkspace;
    g_CmdWS->ParseCmdFile(self.c_str());
    EXPECT_EQ(Stored(), (std::vector<std::pair<std::string, std::string>>{{"before", "1"}, {"after", "2"}}));

    // Release the first workspace before the global pointer is overwritten.
    CmdLine::Shutdown();
    g_CmdWS = new CmdWorkspace;
    g_CmdWS->ParseCmdFile(a.c_str());
    // a stores fromA and opens b, which stores fromB. The way back to a is skipped because a is
    // still open; self is then read, and its own line naming itself is skipped likewise.
    EXPECT_EQ(Stored(), (std::vector<std::pair<std::string, std::string>>{
                            {"fromA", "1"}, {"fromB", "1"}, {"before", "1"}, {"after", "2"}}));

    // A file may still be read again once it is no longer open.
    CmdLine::Add("params", self.c_str());
    EXPECT_EQ(Value("before"), "1");
    // Adding "params" reads the file and stores no entry for itself, so the four entries grow by
    // "before" and "after", duplicates included.
    EXPECT_EQ(Stored().size(), 6u);
}

TEST_F(CmdLineTest, MalformedCommandFilesAreReadWithoutHarm)
{
    const std::string file = mHome / "bad.txt";
    std::string garbage;
    // 7919 is odd, so the bytes run through all 256 values, with 1 in place of 0 to keep null
    // bytes out. The byte after each newline is 249 (10 + 239), so no line of the garbage starts
    // with '!' or '^' and ends the reading before "last=ok".
    for (int i = 0; i < 4096; ++i)
        garbage += char((i * 7919) % 256 == 0 ? 1 : (i * 7919) % 256);
    QvTest::WriteFile(file, "=\n = = \n#\n-\n+\n--x\n" + std::string(2000, '=') + "\n" + garbage + "\nlast=ok\n");
    g_CmdWS = new CmdWorkspace;
    g_CmdWS->ParseCmdFile(file.c_str());
    EXPECT_EQ(Value("last"), "ok");

    g_CmdWS->ParseCmdFile((mHome / "missing.txt").c_str());
    g_CmdWS->ParseCmdFile(mHome.Path().c_str());  // a folder
    EXPECT_EQ(Value("last"), "ok");
}

TEST_F(CmdLineTest, TheCommandFileComesFirstAndWins)
{
    const std::string extra = mHome / "extra.txt";
    QvTest::WriteFile(extra, "fromExtra=yes\n");
    // Must be written before SetupWith, since Setup is what reads it.
    QvTest::WriteFile(DocumentsFile("commandLine.txt"),
                      "windowed\nwidth = 640\nwait 0\nparams " + extra + "\n");
    SetupWith({"prog", "-width=1280", "-height", "720", "-params=" + extra});
    // File entries come before arguments, and a lookup returns the first match, so 640 beats 1280.
    // The extra file is closed again by the time the argument names it, so it is read twice.
    EXPECT_EQ(Stored(), (std::vector<std::pair<std::string, std::string>>{{"windowed", ""},
                                                                         {"width", "640"},
                                                                         {"fromExtra", "yes"},
                                                                         {"width", "1280"},
                                                                         {"height", "720"},
                                                                         {"fromExtra", "yes"}}));
    EXPECT_EQ(Value("width"), "640");
    EXPECT_FALSE(CmdLine::Exist("wait"));
    EXPECT_FALSE(CmdLine::Exist("params"));
}

TEST_F(CmdLineTest, ModList)
{
    // Compared with the size before the call, so the test does not depend on the list starting
    // empty.
    const size_t before = CmdLine::GetModList().size();
    CmdLine::AddModName("myMod");
    ASSERT_EQ(CmdLine::GetModList().size(), before + 1);
    EXPECT_EQ(CmdLine::GetModList().back(), "myMod");
}

}  // namespace
