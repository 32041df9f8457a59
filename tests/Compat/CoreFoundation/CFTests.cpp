/*
 * Checks property list dictionaries, bundles and standard folder lookup against real files in a
 * temporary folder made for each test. The dictionary tests go through the file system both ways,
 * in XML and binary form, and look at error texts as well as values. The bundle and folder tests
 * build small directory trees and steer the lookup with environment variables. Those variables
 * belong to the whole process, so a test that depends on one has to set or unset it itself.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Compat/CoreFoundation/CFBundle.h"
#include "Compat/CoreFoundation/CFPropertyList.h"
#include "tests/Support/TestSupport.h"

namespace {

// One key per kind of value. The bundle test uses the same text as its Info.plist.
const char kInfo[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>Text</key><string>hello</string>
  <key>Number</key><integer>1234</integer>
  <key>Negative</key><integer>-5</integer>
  <key>Real</key><real>2.75</real>
  <key>Flag</key><true/>
  <key>When</key><date>2020-01-01T00:00:00Z</date>
</dict></plist>)";

TEST(CFDictionary, ReadsEachValueKind)
{
    QvTest::TempDir dir;
    QvTest::WriteFile(dir / "Info.plist", kInfo);
    CF::Dictionary dict;
    std::string error;
    ASSERT_TRUE(CF::Dictionary::ReadFile(dir / "Info.plist", dict, error)) << error;

    EXPECT_EQ(dict.TypeOf("Text"), CF::PlistType::String);
    EXPECT_EQ(dict.String("Text"), "hello");
    EXPECT_EQ(dict.TypeOf("Number"), CF::PlistType::Integer);
    // No key has this name; the date is stored under "When". Lookup goes by key, and an absent key
    // has a type of its own.
    EXPECT_EQ(dict.TypeOf("Date"), CF::PlistType::Missing);
    EXPECT_EQ(dict.TypeOf("When"), CF::PlistType::Date);
    EXPECT_EQ(dict.String("Number"), "");  // not text
    int64_t value = 0;
    EXPECT_TRUE(dict.Integer("Number", value));
    EXPECT_EQ(value, 1234);
    EXPECT_TRUE(dict.Integer("Negative", value));
    EXPECT_EQ(value, -5);
    // A real number can be read as an integer and loses its fraction: 2.75 gives 2. Text is not
    // converted, as the check on "Text" shows.
    EXPECT_TRUE(dict.Integer("Real", value));
    EXPECT_EQ(value, 2);
    EXPECT_FALSE(dict.Integer("Text", value));
    bool flag = false;
    EXPECT_TRUE(dict.Boolean("Flag", flag));
    EXPECT_TRUE(flag);
    EXPECT_FALSE(dict.Boolean("Missing", flag));
}

TEST(CFDictionary, BadFilesFailNamingTheFile)
{
    QvTest::TempDir dir;
    // An empty file has its own reason, apart from malformed content. The array is a valid
    // property list that fails only because its root is not a dictionary, and the last case has
    // the binary header with nonsense behind it.
    const struct {
        const char* name;
        const char* content;  // null: no file
        const char* reason;
    } cases[] = {
        {"missing.plist", nullptr, "cannot open"},
        {"empty.plist", "", "empty file"},
        {"garbage.plist", "<plist><dict><key>A</key>", "malformed"},
        {"array.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>", "not a dictionary"},
        {"binary-junk.plist", "bplist00\x01\x02\x03", "malformed"},
    };
    for (const auto& c : cases) {
        if (c.content != nullptr)
            QvTest::WriteFile(dir / c.name, c.content);
        CF::Dictionary dict;
        std::string error;
        EXPECT_FALSE(CF::Dictionary::ReadFile(dir / c.name, dict, error)) << c.name;
        // The message has to hold the full path as well as the reason.
        EXPECT_NE(error.find(dir / c.name), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // After a failure the dictionary is empty and can still be queried.
        EXPECT_TRUE(dict.Empty());
        EXPECT_EQ(dict.String("A"), "");
    }
}

TEST(CFDictionary, WritesAtomicallyAndReadsBack)
{
    QvTest::TempDir dir;
    CF::Dictionary dict;
    dict.SetBoolean("DisplayFullScreen", true);
    // The characters <, > and & have a meaning in XML, so they survive only if writing escapes
    // them and reading restores them.
    dict.SetString("Name", "a<b>&c");
    std::string error;
    ASSERT_TRUE(dict.WriteFile(dir / "prefs.plist", error)) << error;
    // A successful write must not leave its temporary file behind.
    EXPECT_FALSE(QvTest::Exists(dir / "prefs.plist.tmp"));
    CF::Dictionary back;
    ASSERT_TRUE(CF::Dictionary::ReadFile(dir / "prefs.plist", back, error)) << error;
    bool flag = false;
    EXPECT_TRUE(back.Boolean("DisplayFullScreen", flag));
    EXPECT_TRUE(flag);
    EXPECT_EQ(back.String("Name"), "a<b>&c");

    // Missing parent folders are not created; the write fails and names the path.
    EXPECT_FALSE(dict.WriteFile(dir / "no/such/folder/prefs.plist", error));
    EXPECT_NE(error.find("no/such/folder/prefs.plist"), std::string::npos);
}

TEST(CFDictionary, NestedValuesInABinaryFile)
{
    QvTest::TempDir dir;
    std::vector<CF::Dictionary> elements(2);
    elements[0].SetInteger("value", -20000);
    // The value needs 39 bits, so it would be cut if it passed through a 32-bit integer; the other
    // element checks the sign.
    elements[1].SetInteger("value", 0x7FFFFFFFFFLL);
    CF::Dictionary inner;
    inner.SetDictionaryArray("elements", elements);
    CF::Dictionary outer;
    outer.SetDictionary("4660", inner);
    std::string error;
    ASSERT_TRUE(outer.WriteFile(dir / "nested.plist", error, CF::PlistFormat::Binary)) << error;
    // Searching backwards from position 0 can match only at the very start, so this tests for the
    // binary header.
    EXPECT_EQ(QvTest::ReadFile(dir / "nested.plist").rfind("bplist00", 0), 0u);

    CF::Dictionary read;
    ASSERT_TRUE(CF::Dictionary::ReadFile(dir / "nested.plist", read, error)) << error;
    // The checks below go through the copy, so nested values have to be copied along too.
    CF::Dictionary copy = read.Copy();
    CF::Dictionary pad;
    ASSERT_TRUE(copy.SubDictionary("4660", pad));
    std::vector<CF::Dictionary> back;
    ASSERT_TRUE(pad.DictionaryArray("elements", back));
    ASSERT_EQ(back.size(), 2u);
    int64_t value = 0;
    EXPECT_TRUE(back[0].Integer("value", value));
    EXPECT_EQ(value, -20000) << "negative numbers stay negative";
    EXPECT_TRUE(back[1].Integer("value", value));
    EXPECT_EQ(value, 0x7FFFFFFFFFLL);
    EXPECT_FALSE(pad.DictionaryArray("missing", back));
    // A key that exists with another kind of value fails just like a missing one.
    EXPECT_FALSE(copy.DictionaryArray("4660", back)) << "a dictionary is not an array";
}

TEST(CFBundle, InformationKeysAndStringTables)
{
    QvTest::TempDir dir;
    const std::string app = dir / "X.app";
    QvTest::WriteFile(app + "/Contents/Info.plist", kInfo);
    QvTest::WriteFile(app + "/Contents/Resources/en.lproj/VRK.strings",
                      "<plist version=\"1.0\"><dict><key>LANGUAGE</key><string>English</string>"
                      "<key>OK</key><string>OK</string></dict></plist>");
    // The French table leaves out "OK" on purpose, so that the lookup has to fall back to the
    // English one.
    QvTest::WriteFile(app + "/Contents/Resources/fr.lproj/VRK.strings",
                      "<plist version=\"1.0\"><dict><key>LANGUAGE</key><string>French</string></dict></plist>");
    CF::Bundle bundle(app);
    EXPECT_EQ(bundle.LoadError(), "");
    EXPECT_EQ(bundle.Info().String("Text"), "hello");
    EXPECT_EQ(bundle.ResourcesPath(), app + "/Contents/Resources");

    // The region part is dropped: "fr_FR" selects "fr", which matches the fr.lproj folder.
    setenv("LANGUAGE", "fr_FR", 1);
    EXPECT_EQ(CF::PreferredLanguage(), "fr");
    EXPECT_EQ(bundle.LocalizedString("LANGUAGE", "?", "VRK"), "French");
    EXPECT_EQ(bundle.LocalizedString("OK", "?", "VRK"), "OK");  // from the development language
    // A key found in no table gives the caller's default, and so does a table that does not exist.
    EXPECT_EQ(bundle.LocalizedString("Nothing", "?", "VRK"), "?");
    EXPECT_EQ(bundle.LocalizedString("LANGUAGE", "?", "NoTable"), "?");
}

// Constructing a bundle does not fail. The problem is kept as text in LoadError, and queries on
// its information give empty values.
TEST(CFBundle, MissingOrMalformedInfoIsReportedNotFatal)
{
    QvTest::TempDir dir;
    CF::Bundle missing(dir / "Y.app");
    EXPECT_NE(missing.LoadError().find("Y.app/Contents/Info.plist: missing"), std::string::npos);
    EXPECT_EQ(missing.Info().String("CFBundleName"), "");

    QvTest::WriteFile(dir / "Z.app/Contents/Info.plist", "not a plist at all");
    CF::Bundle malformed(dir / "Z.app");
    EXPECT_NE(malformed.LoadError().find("Z.app/Contents/Info.plist: malformed"), std::string::npos);

    // A folder without any bundle layout is not an error; it just has no resources path.
    CF::Bundle plainFolder(dir.Path());
    EXPECT_EQ(plainFolder.LoadError(), "");
    EXPECT_EQ(plainFolder.ResourcesPath(), "");
}

TEST(CFFolders, FollowXdgVariables)
{
    QvTest::TempDir dir;
    // Points the home folder at the temporary one, so the expected paths do not depend on the
    // user's own. Clearing the three variables makes the defaults below apply.
    setenv("HOME", dir.Path().c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CACHE_HOME");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(CF::FolderPath(CF::Folder::ApplicationSupport), dir / ".local/share");
    EXPECT_EQ(CF::FolderPath(CF::Folder::Caches), dir / ".cache");
    EXPECT_EQ(CF::FolderPath(CF::Folder::Documents), dir / "Documents");

    // The file is found under the default configuration folder. Its comment line is skipped and
    // $HOME is replaced with the home path, so the result is Docs instead of Documents.
    QvTest::WriteFile(dir / ".config/user-dirs.dirs", "# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n");
    EXPECT_EQ(CF::FolderPath(CF::Folder::Documents), dir / "Docs");

    setenv("XDG_DATA_HOME", "/data/home", 1);
    // A relative path does not count, so the default cache folder is used, while the absolute one
    // above is taken as it stands.
    setenv("XDG_CACHE_HOME", "relative/is/ignored", 1);
    EXPECT_EQ(CF::FolderPath(CF::Folder::ApplicationSupport), "/data/home");
    EXPECT_EQ(CF::FolderPath(CF::Folder::Caches), dir / ".cache");

    // The result ends in a slash even though the variable has none. Without the variable, the
    // answer is "/tmp/".
    setenv("TMPDIR", "/var/tmp", 1);
    EXPECT_EQ(CF::TemporaryDirectory(), "/var/tmp/");
    unsetenv("TMPDIR");
    EXPECT_EQ(CF::TemporaryDirectory(), "/tmp/");
}

}  // namespace
