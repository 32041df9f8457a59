/*
 * Drives ConfigFile through text in memory and through real files in a temporary folder, and
 * compares what it reads and what it saves. LoadText parses a string through a RamStream, and Get
 * turns a refused lookup into a marker string. Together the tests fix the text format: CRLF line
 * ends, lower-case section and key names, values kept in their own case, and sections and keys
 * saved in sorted order.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Source/FileIO/ConfigFile.h"
#include "Source/FileIO/RamStream.h"
#include "tests/Source/FileIO/FileIOTestSupport.h"
#include "tests/Support/TestSupport.h"

namespace {

class ConfigFileTest : public FileIOTest::Fixture {
protected:
    // Loads `text` through a memory stream.
    void LoadText(ConfigFile& config, const std::string& text)
    {
        m_text = text;
        RamStream stream;
        stream.Attach(m_text.data(), static_cast<uint32_t>(m_text.size()), false, SM_Read);
        ASSERT_TRUE(config.Load(&stream));
    }
    std::string Get(const ConfigFile& config, const char* key, unsigned long size = 256)
    {
        std::string buffer(size, 'z');
        if (!config.GetString(key, buffer.data(), size))
            return "<none>";
        return buffer.c_str();
    }

private:
    std::string m_text;
};

const char kGolden[] =
    "; settings of the last player\r\n"
    "[Main]\r\n"
    "  CurrentProfile = Player One  \r\n"
    "currentprofile=other\r\n";

TEST_F(ConfigFileTest, GoldenFile)
{
    QvTest::TempDir dir;
    QvTest::WriteFile(dir / "local.ini", kGolden);
    ConfigFile config((dir / "local.ini").c_str());
    EXPECT_TRUE(config.IsLoaded());
    EXPECT_EQ(config.GetDefaultSection(), "main");
    EXPECT_EQ(Get(config, "CURRENTPROFILE"), "Player One") << "the first value wins";

    ASSERT_TRUE(config.Save(nullptr));
    EXPECT_EQ(QvTest::ReadFile(dir / "local.ini"), "[main]\r\ncurrentprofile=Player One\r\n\r\n");
}

TEST_F(ConfigFileTest, ValueMustFitTheBuffer)
{
    ConfigFile config(nullptr);
    LoadText(config, "[s]\r\nkey=0123456789\r\n");
    char buffer[16];
    std::memset(buffer, 'z', sizeof buffer);
    // Ten characters and the terminator need 11 bytes, so a size of 10 is refused, and the refusal
    // also empties the buffer.
    EXPECT_FALSE(config.GetString("key", buffer, 10));
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_TRUE(config.GetString("key", buffer, 11));
    EXPECT_STREQ(buffer, "0123456789");
    EXPECT_FALSE(config.GetString("key", nullptr, 11));
    EXPECT_FALSE(config.GetString("", buffer, 11));
    EXPECT_FALSE(config.GetString("missing", buffer, 11));
}

TEST_F(ConfigFileTest, LineTable)
{
    struct Case {
        const char* text;
        const char* key;
        const char* value;  // "<none>" when absent
    };
    // A key before the first section is not found, only the first '=' splits a line, an unclosed
    // '[' line is skipped, and a last line without a line end still counts.
    const Case cases[] = {
        {"early=1\r\n[s]\r\n", "early", "<none>"},
        {"[s]\r\na=b=c\r\n", "a", "b=c"},
        {"[s]\r\n=x\r\n", "", "<none>"},
        {"[s]\r\n[open\r\nk=v\r\n", "k", "v"},
        {"[ Mixed Case ]\r\nKey = Value Kept \r\n", "key", "Value Kept"},
        {"[s]\r\n\t; comment = no\r\nk=1", "k", "1"},
        {"[s]\r\n   \r\nk=\r\n", "k", ""},
    };
    for (const Case& c : cases) {
        ConfigFile config(nullptr);
        LoadText(config, c.text);
        EXPECT_EQ(Get(config, c.key), c.value) << c.text;
    }
}

TEST_F(ConfigFileTest, UnclosedSectionKeepsTheCurrentOne)
{
    ConfigFile config(nullptr);
    LoadText(config, "[s]\r\n[open\r\nk=v\r\n");
    EXPECT_EQ(config.GetDefaultSection(), "s");
}

TEST_F(ConfigFileTest, SectionsInSortedOrder)
{
    QvTest::TempDir dir;
    ConfigFile config(nullptr);
    LoadText(config, "[zeta]\r\nz=1\r\n[alpha]\r\nb=2\r\na=3\r\n[ZETA]\r\ny=4\r\n");
    // [ZETA] adds to [zeta], and the default section is the first one in sorted order, not the
    // first in the text.
    EXPECT_EQ(config.GetDefaultSection(), "alpha");
    ASSERT_TRUE(config.Save((dir / "out.ini").c_str()));
    EXPECT_EQ(QvTest::ReadFile(dir / "out.ini"), "[alpha]\r\na=3\r\nb=2\r\n\r\n[zeta]\r\ny=4\r\nz=1\r\n\r\n");
}

TEST_F(ConfigFileTest, SetStringRefusals)
{
    ConfigFile config(nullptr);
    LoadText(config, "[s]\r\nk=v\r\n");
    // A value holding a line end would come back from a saved file as extra lines, here as a
    // section [evil]. After all the refusals `k` must still read "v".
    const struct {
        const char* key;
        const char* value;
    } refused[] = {{"k", "a;b"}, {"k=", "v"}, {"k;", "v"}, {"", "v"}, {nullptr, "v"}, {"k", nullptr},
                   {"k", "line\r\n[evil]"}, {"k\n", "v"}};
    for (const auto& r : refused)
        EXPECT_FALSE(config.SetString(r.key, r.value)) << (r.key ? r.key : "null") << " " << (r.value ? r.value : "null");
    EXPECT_EQ(Get(config, "k"), "v");
    EXPECT_TRUE(config.SetString("K", "new"));
    EXPECT_EQ(Get(config, "k"), "new");
}

TEST_F(ConfigFileTest, LineFeedsAloneAreNotLineEnds)
{
    ConfigFile config(nullptr);
    LoadText(config, "[s]\nk=v\n");
    EXPECT_TRUE(config.IsLoaded());
    EXPECT_EQ(config.GetDefaultSection(), "") << "the whole block is one line, and not a section";

    // A long file is read in blocks of 1,023 bytes, each taken as one line.
    std::string text = "[s]\r\n";
    // The block starts after the section line, so 1023 characters fill it exactly and "k=v" opens
    // the next line. With 1022, `k` would become the last character of the x block.
    text += std::string(1023 - 0, 'x');
    text += "k=v\r\n";
    ConfigFile longLine(nullptr);
    LoadText(longLine, text);
    EXPECT_EQ(Get(longLine, "k"), "v");
}

TEST_F(ConfigFileTest, MissingFileThenSave)
{
    QvTest::TempDir dir;
    // Saving creates the missing folders of a Windows-form path.
    const std::string path = dir.Path() + "\\Sub\\qv2.ini";
    ConfigFile config(path.c_str());
    EXPECT_FALSE(config.IsLoaded());
    EXPECT_FALSE(config.Load(static_cast<const char*>(nullptr)));
    EXPECT_EQ(Get(config, "key"), "<none>");
    EXPECT_TRUE(config.SetString("Key", "Value"));
    ASSERT_TRUE(config.Save(nullptr));
    // A key set before there is a section goes into one with an empty name, which is saved as "[]"
    // and is found again after loading.
    EXPECT_EQ(QvTest::ReadFile(dir / "Sub/qv2.ini"), "[]\r\nkey=Value\r\n\r\n");
    EXPECT_TRUE(config.Load(path.c_str()));
    EXPECT_EQ(Get(config, "key"), "Value");
}

TEST_F(ConfigFileTest, SaveFailsWhereNothingCanBeWritten)
{
    QvTest::TempDir dir;
    QvTest::WriteFile(dir / "file", "x");
    ConfigFile config(nullptr);
    // A regular file sits where the path needs a folder, so the folder cannot be made.
    config.SetString("k", "v");
    EXPECT_FALSE(config.Save((dir.Path() + "\\file\\inside.ini").c_str()));
}

}  // namespace
