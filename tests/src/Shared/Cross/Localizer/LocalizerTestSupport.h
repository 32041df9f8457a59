// Helpers of the localisation tests: a localiser started for each test, the folder of the alias
// "locale" for string tables, and builders of the two table formats.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/Localizer/LocalizerImp.h"
#include "tests/Source/FileIO/FileIOTestSupport.h"
#include "tests/Support/TestSupport.h"

namespace LocalizerTest {

// A UCS table: the byte-order mark FF FE, then `text` as UTF-16 little-endian (characters beyond
// the Basic Multilingual Plane as surrogate pairs).
inline std::string Ucs(const std::u32string& text)
{
    std::string bytes = "\xFF\xFE";
    const auto unit = [&](char16_t u) {
        bytes += static_cast<char>(u & 0xFF);
        bytes += static_cast<char>(u >> 8);
    };
    for (const char32_t c : text) {
        if (c >= 0x10000) {
            unit(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            unit(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            unit(static_cast<char16_t>(c));
        }
    }
    return bytes;
}

class Fixture : public FileIOTest::Fixture {
protected:
    void SetUp() override
    {
        FileIOTest::Fixture::SetUp();
        Localizer::Initialize();
        std::string windows = m_dir.Path() + "/locale";
        QvTest::MakeFolders(windows);
        for (char& c : windows)
            c = c == '/' ? '\\' : c;
        FilePath::AddAlias("locale", "hd locale", 100, FilePathHD::Create(windows.c_str(), SM_ReadWrite), false);
    }
    void TearDown() override
    {
        while (LocalizerImp::s_instanceCount > 0)
            Localizer::Shutdown();
        FileIOTest::Fixture::TearDown();
    }
    // Writes `content` as locale:<name> and returns that path.
    std::string Table(const std::string& name, const std::string& content)
    {
        QvTest::WriteFile(m_dir.Path() + "/locale/" + name, content);
        return "LOCALE:" + name;
    }
    // The text of `id` and whether it was found.
    static std::pair<bool, std::wstring> Text(int32_t id, uint32_t size = 256)
    {
        std::vector<wchar_t> buffer(size + 1, L'#');
        const bool found = Localizer::GetString(buffer.data(), size, id);
        return {found, buffer.data()};
    }
    int TraceCount(const std::string& text) const
    {
        int count = 0;
        for (const FileIOTest::Report& report : FileIOTest::Reports())
            count += !report.pieces.empty() && report.pieces[0].find(text) != std::string::npos ? 1 : 0;
        return count;
    }
    QvTest::TempDir m_dir;
};

}  // namespace LocalizerTest
