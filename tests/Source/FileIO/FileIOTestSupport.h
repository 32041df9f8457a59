// Helpers of the file-layer tests: a fixture that captures diagnostics, and small fixture
// builders. (An unexpected fatal report fails the test in every test program.)
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/FilePath.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Support/TestProgram.h"

namespace FileIOTest {

struct Report {
    std::vector<std::string> pieces;
    bool Fatal() const { return pieces.size() >= 2 && (pieces[1] == kFatalBanner || pieces[1] == kFatalExitBanner); }
};

inline std::vector<Report>& Reports()
{
    static std::vector<Report> reports;
    return reports;
}

inline void Capture(const char** pieces, uint32_t count, uint32_t)
{
    Report report;
    for (uint32_t i = 0; i < count; ++i)
        report.pieces.emplace_back(pieces[i]);
    Reports().push_back(report);
}

// Captures every report of the test.
class Fixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reports().clear();
        dbSilentErrors(true);
        dbOutputHandlerAdd(&Capture);
        FilePath::RemoveAllAliases();
    }
    void TearDown() override
    {
        dbOutputHandlerRmv(&Capture);
        FilePath::RemoveAllAliases();
    }

    // From here on the test expects fatal reports.
    void ExpectFatal()
    {
        if (!m_fatalExpected)
            m_fatalExpected.emplace();
    }
    int FatalCount() const
    {
        int count = 0;
        for (const Report& report : Reports())
            count += report.Fatal() ? 1 : 0;
        return count;
    }
    // True when some report's first piece contains `text`.
    bool Reported(const std::string& text) const
    {
        for (const Report& report : Reports())
            if (!report.pieces.empty() && report.pieces[0].find(text) != std::string::npos)
                return true;
        return false;
    }
    std::string AllReports() const
    {
        std::string all;
        for (const Report& report : Reports())
            all += (report.pieces.empty() ? std::string() : report.pieces[0]) + "\n";
        return all;
    }

private:
    std::optional<QvTest::FatalReportsExpected> m_fatalExpected;
};

inline std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// Reads what is left of a stream, in pieces of `piece` bytes.
inline std::vector<uint8_t> ReadAll(ByteStream& stream, uint32_t piece = 4096)
{
    std::vector<uint8_t> out;
    std::vector<uint8_t> buffer(piece);
    for (;;) {
        const uint32_t got = stream.Read(buffer.data(), piece);
        if (got == 0)
            break;
        out.insert(out.end(), buffer.begin(), buffer.begin() + got);
    }
    return out;
}

// Pseudo-random bytes that compress a little (text-like), reproducible by seed.
inline std::vector<uint8_t> TextLike(size_t size, uint32_t seed)
{
    std::vector<uint8_t> out(size);
    uint32_t state = seed * 2654435761u + 1;
    static const char kWords[] = "fleet carrier frigate salvage ion beam nebula dust hyperspace ";
    for (size_t i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        out[i] = (state >> 28) < 3 ? static_cast<uint8_t>(state >> 16) : static_cast<uint8_t>(kWords[(i + (state >> 20)) % (sizeof kWords - 1)]);
    }
    return out;
}

}  // namespace FileIOTest
