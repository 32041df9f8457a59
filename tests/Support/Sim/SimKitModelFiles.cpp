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
    ModelFiles::Look look = ModelFiles::Look::Plain;
};

namespace {

ModelFiles::Data* gModelFiles = nullptr;

bool LoadFromFile(EntStatic* record, const vector3& halfExtents)
{
    if (gModelFiles == nullptr || !EntStatic::HasMeshKind(record->type))
        return false;
    std::string error;
    const PMXWrite::Model model = gModelFiles->look == ModelFiles::Look::Lit
                                      ? PMXWrite::RockModel(halfExtents, true, false)
                                      : PMXWrite::BoxModel(halfExtents, true, false);
    const bool loaded = writeAndLoadModel(gModelFiles->dir.Path(), record, model, error);
    EXPECT_TRUE(loaded) << error;
    return loaded;
}

}  // namespace

ModelFiles::ModelFiles(Look look) : m_data(new Data)
{
    m_data->look = look;
    gModelFiles = m_data;
    mountModelFolder(m_data->dir.Path());
    setModelFileLoader(&LoadFromFile);
}

ModelFiles::~ModelFiles()
{
    setModelFileLoader(nullptr);
    unmountModelFolder();
    gModelFiles = nullptr;
    delete m_data;
}

const std::string& ModelFiles::folder() const { return m_data->dir.Path(); }

}  // namespace SimKit
