// Folder creation and deletion of the porting layer.
#pragma once

// Creates `path` and every missing parent; true when the folder exists afterwards.
bool MacCreateDirectories(const char* path);

namespace VRK {

// Creates a folder with its parents (MacCreateDirectories).
bool VRK_CreateDir(const char* path);
// Deletes a folder tree without following links or crossing into other file systems; true when
// no folder is left at `path` (a missing path or a plain file is left alone and gives true).
bool VRK_DeleteDir(const char* path);

}  // namespace VRK
