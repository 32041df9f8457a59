// Path conversion of the porting layer, and folder creation and deletion.
//
// The engine names files the Windows way: backslashes, a drive prefix ("C:") and special-folder
// tokens in braces ("{kDocumentsFolderType}\\Profiles"). The converters below turn such names
// into POSIX paths, and every path the porting layer opens or lists is then resolved on disk
// component by component without regard to letter case, as the engine and its data expect.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The reference to an existing file or folder that the file calls keep (its POSIX path).
struct FSRef {
    std::string path;
};

// Status values of the file-reference lookups.
enum : int {
    kFSNoErr = 0,
    kFSFileNotFound = -43,      // the item is missing
    kFSDirNotFound = -120,      // a folder on the way to it is missing
    kFSParamErr = -50,
};

// The POSIX form of `src`, resolved without regard to case, into `dst` (1024 bytes). Writes
// nothing when the pointers are equal or either is null; a result longer than 1023 bytes is not
// written either: `dst` is left empty, so the file call that follows fails.
void DOS2MacPath(const char* src, char* dst);
void DOS2POSIXPath(const char* src, unsigned char* dst);
// Copies `src` into `dst` with every '/' turned into '\\' (the two may be the same buffer).
void POSIX2DOSPath(const unsigned char* src, char* dst);
// A reference to an existing item: kFSNoErr, kFSFileNotFound or kFSDirNotFound.
int DOSPath2FSRef(const char* path, FSRef* ref, unsigned char* isDirectory);
int MacPath2FSRef(const char* path, FSRef* ref, unsigned char* isDirectory);

// Creates `path` and every missing parent; true when the folder exists afterwards.
bool MacCreateDirectories(const char* path);

namespace VRK {

// The longest converted path, terminator included (the file calls' buffers).
constexpr size_t kMaxPathBuffer = 1024;

// The textual conversion alone: special-folder token, drive prefix, separators.
std::string ConvertDOSPath(const char* src, bool* unresolvedToken = nullptr);
// `path` as it exists on disk: each component that does not exist as written is matched without
// regard to (ASCII) letter case; when several names match, the one under which the rest of the
// path exists wins, else the first in listing order. Missing components are kept as written.
std::string ResolvePathCase(const std::string& path);
// Conversion and resolution together. False (errno ENAMETOOLONG) when the result would not fit
// in kMaxPathBuffer, and (errno ENOENT) when a special-folder token names a folder that cannot be
// had, unless `keepUnresolvedTokens` asks for the token to stay in the text.
bool DOSPathToNative(const char* src, std::string& out, bool keepUnresolvedTokens = false);

// Listing order: names compared as upper-case bytes, then as they are (so the order is total).
bool NameLess(const std::string& a, const std::string& b);
// The names in `folder` (without "." and ".."), in listing order. False when it cannot be read.
bool ListFolder(const std::string& folder, std::vector<std::string>& names);
// Forgets what the resolution cache knows of the folder that holds `path`.
void ForgetCachedFolderOf(const std::string& path);

// `relative` (Windows or POSIX separators) inside `folder`. False when it is empty, absolute,
// carries a drive or token, or climbs out of `folder` with "..": such a name never reaches the
// disk. On success `out` is the resolved path.
bool ConfinedPath(const std::string& folder, const std::string& relative, std::string& out);

// Creates a folder with its parents (MacCreateDirectories).
bool VRK_CreateDir(const char* path);
// Deletes a folder tree without following links or crossing into other file systems; true when
// no folder is left at `path` (a missing path or a plain file is left alone and gives true).
bool VRK_DeleteDir(const char* path);

}  // namespace VRK
