// The project's archive tool: packs folders into a .big archive, lists an archive, extracts one.
//
//   bigtool pack <archive> [<folder>] [--alias A] [--toc NAME] [--add ALIAS NAME FOLDER]...
//                [--storage stored|stream|whole|auto] [--title TEXT] [--key LENGTH] [--seed N]
//   bigtool list <archive>
//   bigtool extract <archive> <folder>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "Source/FileIO/Archive.h"
#include "Source/FileIO/ByteStream.h"
#include "VRK3/Public/Emu/Win/VRK.WinDef.h"
#include "tools/bigtool/BigWriter.h"
#include "src/Shared/Cross/Debug/Debug.h"

// The porting layer's process entry calls the engine's WinMain; this tool has a main of its own and
// never starts it.
int WinMain(HINSTANCE, HINSTANCE, char*, int) { return 0; }

namespace {

// Every caller returns this function's result directly, so a bad command line ends the program
// with exit code 2. Code 1 is used for work that was started and failed, and 0 for success. The
// text goes to stderr, which leaves stdout to the listing.
int Usage()
{
    std::fprintf(stderr,
                 "usage:\n"
                 "  bigtool pack <archive> [<folder>] [--alias ALIAS] [--toc NAME] [--add ALIAS NAME FOLDER]...\n"
                 "               [--storage stored|stream|whole|auto] [--title TEXT] [--key LENGTH] [--seed N]\n"
                 "  bigtool list <archive>\n"
                 "  bigtool extract <archive> <folder>\n");
    return 2;
}

// The engine reports why an archive does not load through its diagnostics.
void PrintDiagnostic(const char** pieces, uint32_t count, uint32_t)
{
    // The count is tested first because pieces[0] may only be read when there is at least one
    // piece. Only the first piece is printed, and an empty one prints nothing.
    if (count > 0 && pieces[0][0] != '\0')
        std::fprintf(stderr, "bigtool: %s\n", pieces[0]);
}

// Trailing slashes are dropped first, so "assets/data/" gives "data" and not an empty name. A lone
// "/" is kept by the size test and then gives an empty string. Only '/' counts as a separator.
std::string BaseName(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Parses all options before touching the writer, so an option holds wherever it stands on the
// line. --alias and --toc describe only the positional folder, while --storage applies to that
// folder and to each --add folder alike.
int Pack(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    const std::string archivePath = argv[2];
    std::string folder, alias = "data", tocName;
    std::vector<std::vector<std::string>> extra;
    BigTool::Storage storage = BigTool::Storage::Auto;
    BigTool::WriteOptions options;
    bool titled = false;
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        // True when `count` more arguments follow the current one. With argc 5 and "--alias" at
        // index 4, 4 + 1 < 5 fails, the option's branch is skipped and the last branch prints the
        // usage.
        auto value = [&](int count) { return i + count < argc; };
        if (arg == "--alias" && value(1)) {
            alias = argv[++i];
        } else if (arg == "--toc" && value(1)) {
            tocName = argv[++i];
        } else if (arg == "--add" && value(3)) {
            extra.push_back({argv[i + 1], argv[i + 2], argv[i + 3]});
            // Steps over the three values just taken; the loop's own ++i then moves to the next
            // argument.
            i += 3;
        } else if (arg == "--storage" && value(1)) {
            if (!BigTool::ParseStorage(argv[++i], storage))
                return Usage();
        } else if (arg == "--title" && value(1)) {
            options.displayName = argv[++i];
            titled = true;
        } else if (arg == "--key" && value(1)) {
            options.keyLength = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
            // Text that is not a number parses as 0 and is turned away here too. An archive
            // without a key block is made by leaving --key out, not by "--key 0".
            if (options.keyLength < 1 || options.keyLength > 1024) {
                std::fprintf(stderr, "bigtool: a key is 1 to 1024 bytes long\n");
                return 2;
            }
        } else if (arg == "--seed" && value(1)) {
            options.keySeed = std::strtoull(argv[++i], nullptr, 10);
        } else if (!arg.empty() && arg[0] != '-' && folder.empty()) {
            folder = arg;
        } else {
            return Usage();
        }
    }
    if (folder.empty() && extra.empty())
        return Usage();

    BigTool::BigWriter writer;
    std::string error;
    if (!folder.empty()) {
        // The positional folder is added before the --add ones, so its table gets the first index.
        const int toc = writer.AddTOC(alias, tocName.empty() ? BaseName(folder) : tocName);
        if (!writer.AddFolder(toc, folder, storage, &error)) {
            std::fprintf(stderr, "bigtool: %s\n", error.c_str());
            return 1;
        }
    }
    for (const auto& add : extra) {
        const int toc = writer.AddTOC(add[0], add[1]);
        if (!writer.AddFolder(toc, add[2], storage, &error)) {
            std::fprintf(stderr, "bigtool: %s\n", error.c_str());
            return 1;
        }
    }
    // A flag and not a test for an empty string, so that --title "" keeps the empty title.
    if (!titled)
        options.displayName = BaseName(archivePath);
    if (!writer.Write(archivePath, options, &error)) {
        std::fprintf(stderr, "bigtool: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

// Any value other than 0 and 1 is shown as "whole".
const char* KindName(uint8_t kind) { return kind == 0 ? "stored" : kind == 1 ? "stream" : "whole"; }

// Prints one line per table and, indented below it, one per file: storage kind, raw size, file
// size, then the path. The file size is the number of bytes Extract reads for the entry.
int List(int argc, char** argv)
{
    if (argc != 3)
        return Usage();
    std::unique_ptr<Archive> archive(Archive::NewArchive(argv[2]));
    if (!archive) {
        std::fprintf(stderr, "bigtool: '%s' is not a readable archive\n", argv[2]);
        return 1;
    }
    for (auto toc = archive->TOC_begin(); toc != archive->TOC_end(); ++toc) {
        std::printf("toc %s %s\n", (*toc).GetTOCAlias(), (*toc).GetTOCName());
        for (auto folder = (*toc).Folder_begin(); folder != (*toc).Folder_end(); ++folder) {
            const std::string prefix = (*folder).GetFolderName();
            for (auto file = (*folder).File_begin(); file != (*folder).File_end(); ++file) {
                const Archive::FileProxy entry = *file;
                // The root folder has an empty name, so its files are printed without a leading
                // backslash.
                std::printf("  %-6s %10u %10u %s%s%s\n", KindName(entry.GetStorageKind()), entry.GetRawFileSize(),
                            entry.GetFileSize(), prefix.c_str(), prefix.empty() ? "" : "\\", entry.GetFileName());
            }
        }
    }
    return 0;
}

// A name from the archive that stays inside the extraction folder.
bool SafeComponent(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/:") == std::string::npos;
}

// Creates each missing level from the left: "out/data/ui" is tried as "out", "out/data" and
// "out/data/ui". Starting at 1 keeps the empty text before a leading '/' from being tried. A level
// that exists must be a directory.
bool MakeFolders(const std::string& path)
{
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            const std::string part = path.substr(0, i);
            struct stat st;
            if (stat(part.c_str(), &st) == 0 ? !S_ISDIR(st.st_mode) : mkdir(part.c_str(), 0777) != 0)
                return false;
        }
    }
    return true;
}

// Writes each table below a folder of its own, named after the table and not its alias. The first
// failure stops the run, and files already written stay on disk.
int Extract(int argc, char** argv)
{
    if (argc != 4)
        return Usage();
    const std::string archivePath = argv[2];
    std::unique_ptr<Archive> archive(Archive::NewArchive(archivePath.c_str()));
    if (!archive) {
        std::fprintf(stderr, "bigtool: '%s' is not a readable archive\n", archivePath.c_str());
        return 1;
    }
    for (auto toc = archive->TOC_begin(); toc != archive->TOC_end(); ++toc) {
        const std::string tocName = (*toc).GetTOCName();
        if (!SafeComponent(tocName)) {
            std::fprintf(stderr, "bigtool: '%s': the table of contents name '%s' would leave the folder\n",
                         archivePath.c_str(), tocName.c_str());
            return 1;
        }
        for (auto folder = (*toc).Folder_begin(); folder != (*toc).Folder_end(); ++folder) {
            std::string relative = tocName;
            std::string part;
            const std::string folderName = (*folder).GetFolderName();
            // Runs one step past the end so that the last part is handled like the others:
            // "ui\fonts" in table "data" becomes "data/ui/fonts".
            for (size_t i = 0; i <= folderName.size(); ++i) {
                if (i == folderName.size() || folderName[i] == '\\') {
                    // Only a wholly empty name, the root folder, skips the check. A leading,
                    // doubled or trailing backslash yields an empty part, which is refused.
                    if (i != 0 || !folderName.empty()) {
                        if (!SafeComponent(part)) {
                            std::fprintf(stderr, "bigtool: '%s': the folder name '%s' would leave the folder\n",
                                         archivePath.c_str(), folderName.c_str());
                            return 1;
                        }
                        relative += "/" + part;
                    }
                    part.clear();
                } else {
                    part += folderName[i];
                }
            }
            const std::string outFolder = std::string(argv[3]) + "/" + relative;
            if (!MakeFolders(outFolder)) {
                std::fprintf(stderr, "bigtool: cannot create the folder '%s'\n", outFolder.c_str());
                return 1;
            }
            for (auto file = (*folder).File_begin(); file != (*folder).File_end(); ++file) {
                const Archive::FileProxy entry = *file;
                const std::string name = entry.GetFileName();
                if (!SafeComponent(name)) {
                    std::fprintf(stderr, "bigtool: '%s': the file name '%s' would leave the folder\n",
                                 archivePath.c_str(), name.c_str());
                    return 1;
                }
                std::unique_ptr<ByteStream> stream(archive->FileOpenPrivate(entry));
                const uint32_t size = entry.GetFileSize();
                std::vector<uint8_t> data(size);
                const uint32_t got = size == 0 ? 0 : stream->Read(data.data(), size);
                // Checked before the output is opened, so a short entry neither creates nor
                // truncates its file.
                if (got != size) {
                    std::fprintf(stderr, "bigtool: '%s': the entry '%s' is damaged (%u of %u bytes)\n",
                                 archivePath.c_str(), name.c_str(), got, size);
                    return 1;
                }
                const std::string outPath = outFolder + "/" + name;
                FILE* out = std::fopen(outPath.c_str(), "wb");
                const bool written = out != nullptr && (size == 0 || std::fwrite(data.data(), 1, size, out) == size);
                // fwrite may only have filled a buffer, so a full disk can first show up when
                // fclose flushes it.
                if (out != nullptr && std::fclose(out) != 0) {
                    std::fprintf(stderr, "bigtool: cannot write '%s'\n", outPath.c_str());
                    return 1;
                }
                // Reached with false when the file did not open or fwrite came up short; an empty
                // entry needs only the open.
                if (!written) {
                    std::fprintf(stderr, "bigtool: cannot write '%s'\n", outPath.c_str());
                    return 1;
                }
            }
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    dbSilentErrors(true);
    // Registered before a command runs, so that the reasons for a failed load reach stderr.
    dbOutputHandlerAdd(PrintDiagnostic);
    if (argc < 2)
        return Usage();
    const std::string command = argv[1];
    if (command == "pack")
        return Pack(argc, argv);
    if (command == "list")
        return List(argc, argv);
    if (command == "extract")
        return Extract(argc, argv);
    return Usage();
}
