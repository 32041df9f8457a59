// Helpers of the application suites: captured diagnostics (an unexpected fatal report fails the
// test), the stand-ins' calls, and a resource folder with a data folder to start from.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/StandIn.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"

namespace AppTest {

struct Report {
    std::string text;
    bool fatal = false;
};

inline std::vector<Report>& Reports()
{
    static std::vector<Report> reports;
    return reports;
}

inline void CaptureReport(const char** pieces, uint32_t count, uint32_t)
{
    Report report;
    report.text = count > 0 ? pieces[0] : "";
    report.fatal = dbIsFatalReport(pieces, count);
    Reports().push_back(report);
}

inline std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

inline void RecordCall(const char* call, uint32_t id) { Calls().push_back(std::string(call) + "(" + std::to_string(id) + ")"); }

// The reports and the stand-ins' calls of one test; fatal reports fail it unless expected.
class Fixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reports().clear();
        Calls().clear();
        dbSilentErrors(true);
        dbOutputHandlerAdd(&CaptureReport);
        StandIn::setSink(&RecordCall);
    }
    void TearDown() override
    {
        StandIn::setSink(nullptr);
        StandIn::setResponder(nullptr);
        dbOutputHandlerRmv(&CaptureReport);
        if (!m_fatalExpected) {
            for (const Report& report : Reports())
                EXPECT_FALSE(report.fatal) << "unexpected fatal report: " << report.text;
        }
    }

    void ExpectFatal()
    {
        m_fatalExpected = true;
        if (!m_expected)
            m_expected = std::make_unique<QvTest::FatalReportsExpected>();
    }
    bool Reported(const std::string& text) const
    {
        for (const Report& report : Reports())
            if (report.text.find(text) != std::string::npos)
                return true;
        return false;
    }
    std::string AllReports() const
    {
        std::string all;
        for (const Report& report : Reports())
            all += report.text + "\n";
        return all;
    }
    // The calls recorded so far whose text begins with `prefix`.
    std::vector<std::string> CallsOf(const std::string& prefix) const
    {
        std::vector<std::string> found;
        for (const std::string& call : Calls())
            if (call.compare(0, prefix.size(), prefix) == 0)
                found.push_back(call);
        return found;
    }

private:
    bool m_fatalExpected = false;
    std::unique_ptr<QvTest::FatalReportsExpected> m_expected;
};

// A copy of the repository's demo data folder as the folder `to`.
inline void CopyDemoData(const std::string& to)
{
    std::filesystem::copy(std::string(QV_SOURCE_DIR) + "/data", to, std::filesystem::copy_options::recursive);
}

// A path with backslashes, as the program's folder aliases take it.
inline std::string WindowsForm(std::string path)
{
    for (char& c : path)
        c = c == '/' ? '\\' : c;
    return path;
}

// name.dat as the program writes it: FF FE and the UTF-16 units, little-endian, no terminator.
inline std::string NameFile(const std::u16string& name)
{
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : name) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

// The achievements a profile reported through its sink, in order.
inline std::vector<std::string>& Achievements()
{
    static std::vector<std::string> earned;
    return earned;
}
inline void RecordAchievement(const char* name) { Achievements().push_back(name); }

}  // namespace AppTest
