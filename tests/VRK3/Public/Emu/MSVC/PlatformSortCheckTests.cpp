// Engine code sorts only with VRK::StdLib::Sort: the platform library's sorts order equal elements
// their own way, and peers and saved games would disagree. This suite fails when engine code under
// Source/, src/, VRK3/ or Port/ calls std::sort, std::stable_sort or qsort (comments and string
// literals do not count; tests may use them freely).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/Support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// FindPlatformSorts joins each name to the root and passes over a folder that is not there, so a
// small tree with only some of them can be checked too. Anything outside these folders is not
// walked, which is why tests/Any.cpp in the self-check below gives no finding.
const std::vector<std::string> kEngineFolders = {"Source", "src", "VRK3", "Port"};
// The compatible sort's own header is the one place that may name the platform's sorts.
const std::vector<std::string> kExcluded = {"VRK3/Public/Emu/MSVC/Override/algorithm"};

// One reported line: the path relative to the root with forward slashes, the line counted from 1,
// and the matched text as written, spaces included, such as "std :: stable_sort".
struct Finding {
    std::string file;
    int line;
    std::string text;
};

// A name without an extension counts as source, because headers such as Override/algorithm have
// none. The comparison respects case, and Port/notes.txt is turned away here.
bool IsSourceFile(const fs::path& path)
{
    static const std::vector<std::string> kExtensions = {".h", ".hh", ".hpp", ".hxx", ".inl", ".ipp", ".c",
                                                         ".cc", ".cpp", ".cxx", ".m", ".mm"};
    const std::string ext = path.extension().string();
    return ext.empty() || std::find(kExtensions.begin(), kExtensions.end(), ext) != kExtensions.end();
}

// Blanks out comments and the contents of string and character literals (raw strings included),
// keeping every line break so that line numbers stay right.
std::string StripCommentsAndLiterals(const std::string& in)
{
    std::string out;
    out.reserve(in.size());
    size_t i = 0;
    // Writes exactly one character for each input character in [from, to), so the output keeps the
    // input's length and line breaks. Callers must then move i to the same end, or text would be
    // doubled or lost.
    auto keepBreaks = [&](size_t from, size_t to) {
        for (size_t k = from; k < to && k < in.size(); ++k)
            out += in[k] == '\n' ? '\n' : ' ';
    };
    while (i < in.size()) {
        const char c = in[i];
        const char next = i + 1 < in.size() ? in[i + 1] : '\0';
        if (c == '/' && next == '/') {
            // The range stops before the newline, which the next round copies through the last
            // branch.
            const size_t end = in.find('\n', i);
            keepBreaks(i, end == std::string::npos ? in.size() : end);
            i = end == std::string::npos ? in.size() : end;
        } else if (c == '/' && next == '*') {
            const size_t end = in.find("*/", i + 2);
            const size_t stop = end == std::string::npos ? in.size() : end + 2;
            keepBreaks(i, stop);
            i = stop;
        } else if (c == 'R' && next == '"' && (i == 0 || !(std::isalnum(static_cast<unsigned char>(in[i - 1])) || in[i - 1] == '_'))) {
            // Raw literals have to be handled before ordinary ones, since quotes and backslashes
            // inside them mean nothing. The delimiter lies between the quote and the parenthesis:
            // for R"x( the closing text built below is )x".
            const size_t open = in.find('(', i + 2);
            if (open == std::string::npos) {
                // Without a parenthesis only the R is copied; the quote after it goes to the
                // ordinary literal branch in the next round.
                out += c;
                ++i;
                continue;
            }
            const std::string close = ")" + in.substr(i + 2, open - i - 2) + "\"";
            const size_t end = in.find(close, open);
            const size_t stop = end == std::string::npos ? in.size() : end + close.size();
            keepBreaks(i, stop);
            i = stop;
        } else if (c == '"' || c == '\'') {
            // A backslash skips two characters, so an escaped quote does not end the literal. The
            // walk also ends at a line break, which limits an unpaired quote to its own line.
            size_t k = i + 1;
            while (k < in.size() && in[k] != c && in[k] != '\n')
                k += in[k] == '\\' ? 2 : 1;
            // The skip can carry k past the end of the text, hence the limit.
            const size_t stop = std::min(in.size(), k + 1);
            keepBreaks(i, stop);
            i = stop;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

std::vector<Finding> FindPlatformSorts(const fs::path& root)
{
    // An underscore is a word character, so the closing \b keeps std::sort_heap out, and the
    // opening one keeps mysort out. Sort::sort of the engine does not match because no std::
    // stands directly before it.
    static const std::regex kCall(R"(\bstd\s*::\s*(ranges\s*::\s*)?(stable_sort|sort)\b|\bqsort(_r|_s)?\b)");
    std::vector<Finding> findings;
    for (const std::string& folder : kEngineFolders) {
        const fs::path base = root / folder;
        if (!fs::is_directory(base))
            continue;
        for (auto it = fs::recursive_directory_iterator(base); it != fs::recursive_directory_iterator(); ++it) {
            if (!it->is_regular_file() || !IsSourceFile(it->path()))
                continue;
            // The generic form has forward slashes on every platform, as the entries of kExcluded
            // and the expected reports do.
            const std::string relative = fs::relative(it->path(), root).generic_string();
            if (std::find(kExcluded.begin(), kExcluded.end(), relative) != kExcluded.end())
                continue;
            std::ifstream file(it->path(), std::ios::binary);
            std::stringstream text;
            text << file.rdbuf();
            // The whole text is stripped before it is split, because a block comment or raw
            // literal can run over several lines.
            std::istringstream lines(StripCommentsAndLiterals(text.str()));
            std::string line;
            for (int number = 1; std::getline(lines, line); ++number) {
                std::smatch match;
                // Only the first match is taken, so a line with two calls gives one finding.
                if (std::regex_search(line, match, kCall))
                    findings.push_back({relative, number, match.str()});
            }
        }
    }
    // Directory iteration has no fixed order; sorting makes the report repeatable.
    std::sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
        return a.file != b.file ? a.file < b.file : a.line < b.line;
    });
    return findings;
}

std::string Describe(const std::vector<Finding>& findings)
{
    std::string out;
    for (const Finding& f : findings)
        out += "  " + f.file + ":" + std::to_string(f.line) + ": " + f.text + "\n";
    return out;
}

TEST(PlatformSortCheck, EngineCodeUsesOnlyTheCompatibleSort)
{
    const std::vector<Finding> findings = FindPlatformSorts(QV_SOURCE_ROOT);
    EXPECT_TRUE(findings.empty()) << "engine code must sort with VRK::StdLib::Sort::sort "
                                     "(VRK3/Public/Emu/MSVC/Override/algorithm):\n"
                                  << Describe(findings);
}

// The check itself, on a small tree of its own.
TEST(PlatformSortCheck, FindsCallsButNotCommentsOrLiterals)
{
    QvTest::TempDir root;
    QvTest::WriteFile(root / "Source/Game/Fleet.cpp",
                      "#include <algorithm>\n"
                      "void a(std::vector<int>& v) { std::sort(v.begin(), v.end()); }\n"
                      "// std::sort in a comment\n"
                      "/* qsort\n   std::stable_sort */\n"
                      "const char* s = \"std::sort\";\n"
                      "const char* r = R\"x(qsort(\n)x\";\n"
                      "void b(std::vector<int>& v) { std :: stable_sort(v.begin(), v.end()); }\n"
                      "void c(int* p) { qsort(p, 4, 4, cmp); }\n"
                      "void d(std::vector<int>& v) { VRK::StdLib::Sort::sort(v.begin(), v.end(), less); }\n"
                      "void e(std::vector<int>& v) { std::sort_heap(v.begin(), v.end()); mysort(); }\n");
    QvTest::WriteFile(root / "src/Shared/List.h", "inline void f(int* p) { std::ranges::sort(p, p + 3); }\n");
    QvTest::WriteFile(root / "Port/notes.txt", "std::sort\n");
    QvTest::WriteFile(root / "tests/Any.cpp", "void t(std::vector<int>& v) { std::sort(v.begin(), v.end()); }\n");
    // The using declaration is real code that the pattern matches, so only the exclusion by path
    // keeps it out of the result.
    QvTest::WriteFile(root / "VRK3/Public/Emu/MSVC/Override/algorithm", "// unlike std::sort\nusing std::sort;\n");
    const std::vector<Finding> findings = FindPlatformSorts(root.Path());
    // Upper case sorts before lower case, so Source comes before src, and lines compare as
    // numbers, which puts 9 before 10.
    EXPECT_EQ(Describe(findings),
              "  Source/Game/Fleet.cpp:2: std::sort\n"
              "  Source/Game/Fleet.cpp:9: std :: stable_sort\n"
              "  Source/Game/Fleet.cpp:10: qsort\n"
              "  src/Shared/List.h:1: std::ranges::sort\n");
}

}  // namespace
