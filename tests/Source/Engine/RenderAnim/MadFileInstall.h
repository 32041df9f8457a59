// Gives a mesh type a mesh animation file for tests: writes it and makes it the animation set of
// the type's mesh model (made when the type has none), read against the type's joint hierarchy.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/RenderAnim/MadHeader.h"
#include "tests/Support/TestSupport.h"
#include "tools/pmxtool/MadWriter.h"

namespace MadFile {

// `diskPath` is where the file is written, `readPath` how the game names it (the same disk path,
// or an alias path that leads there). The set read, or null.
inline MadHeader* Install(EntStatic* record, const File& file, const std::string& diskPath, const std::string& readPath)
{
    auto* mesh = dynamic_cast<EntWithMeshStatic*>(record);
    if (mesh == nullptr)
        return nullptr;
    if (mesh->meshModel == nullptr)
        mesh->meshModel = std::make_shared<EntWithMeshStatic::Model>();
    const std::vector<uint8_t> bytes = Write(file);
    QvTest::WriteFile(diskPath, std::string(bytes.begin(), bytes.end()));
    delete[] mesh->meshModel->madHeader;
    mesh->meshModel->madHeader = MadHeader::import(readPath.c_str(), record->model->hierarchy);
    return mesh->meshModel->madHeader;
}

}  // namespace MadFile
