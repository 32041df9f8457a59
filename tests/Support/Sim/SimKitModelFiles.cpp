// The kit's model files: while a ModelFiles lives, "data:" is a temporary folder, and the kit's
// plain records of mesh kinds get their models written as box model files and loaded from them.
#include <gtest/gtest.h>

#include <string>

#include "Source/FileIO/FilePathHD.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestSupport.h"
#include "tools/pmxtool/PMXWriter.h"

namespace SimKit {

struct ModelFiles::Data {
    QvTest::TempDir dir;
};

namespace {

ModelFiles::Data* gModelFiles = nullptr;

bool LoadFromFile(EntStatic* record, const vector3& halfExtents)
{
    if (gModelFiles == nullptr || !EntStatic::HasMeshKind(record->type))
        return false;
    std::string folder = gModelFiles->dir.Path() + "/" + EntTypePath[toIndex(record->type)] + "/" + record->name;
    for (char& c : folder)
        c = c == '\\' ? '/' : c;
    QvTest::MakeFolders(folder);
    std::string error;
    const bool written = PMXWrite::WriteModelFile(PMXWrite::BoxModel(halfExtents, true, false),
                                                  folder + "/" + record->name + ".pmx", &error);
    EXPECT_TRUE(written) << error;
    record->model.reset();
    record->LoadModel("");
    EXPECT_NE(record->model, nullptr) << "the kit's model file of " << record->name << " loads";
    return record->model != nullptr;
}

}  // namespace

ModelFiles::ModelFiles() : m_data(new Data)
{
    gModelFiles = m_data;
    std::string windows = m_data->dir.Path();
    for (char& c : windows)
        c = c == '/' ? '\\' : c;
    FilePath::AddAlias("data", "sim kit models", 100, FilePathHD::Create(windows.c_str(), SM_Read), false);
    setModelFileLoader(&LoadFromFile);
}

ModelFiles::~ModelFiles()
{
    setModelFileLoader(nullptr);
    FilePath::RemoveAlias("data", "sim kit models");
    gModelFiles = nullptr;
    delete m_data;
}

const std::string& ModelFiles::folder() const { return m_data->dir.Path(); }

}  // namespace SimKit
