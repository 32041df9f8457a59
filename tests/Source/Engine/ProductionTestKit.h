// The production suites' data folder: while one lives, "data:" also serves a temporary folder that
// the test writes its build and research files into.
#pragma once

#include <string>

#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "tests/Support/TestSupport.h"

namespace ProductionTest {

class DataFolder {
public:
    DataFolder()
    {
        std::string windows = m_dir.Path();
        for (char& c : windows)
            c = c == '/' ? '\\' : c;
        FilePath::AddAlias("data", "production files", 100, FilePathHD::Create(windows.c_str(), SM_Read), false);
    }
    ~DataFolder() { FilePath::RemoveAlias("data", "production files"); }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    // Writes the file and returns its "data:" path.
    std::string write(const std::string& name, const std::string& text) const
    {
        QvTest::WriteFile(m_dir / name, text);
        return "data:" + name;
    }

private:
    QvTest::TempDir m_dir;
};

}  // namespace ProductionTest
