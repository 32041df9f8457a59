// Writes .big archives in exactly the layout the engine's archive reader reads: one or more tables
// of contents, each a tree of folders and files, stored or zlib-compressed, with or without the
// key block that scrambles the file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace BigTool {

enum class Storage {
    Stored,  // the bytes as they are
    Stream,  // one zlib stream, expanded while it is read
    Whole,   // one zlib stream, expanded whole when the entry is opened
    Auto,    // Stream, unless compressing does not make the entry smaller
};

// "stored", "stream", "whole" or "auto".
bool ParseStorage(const std::string& text, Storage& storage);

struct WriteOptions {
    std::string displayName;  // UTF-8; at most 64 UTF-16 units are kept
    uint32_t keyLength = 0;   // 0: no key block; else 1 to 1024 bytes of key material
    uint64_t keySeed = 0;     // 0: fresh random key material; else a reproducible one
};

class BigWriter {
public:
    BigWriter();
    ~BigWriter();
    BigWriter(const BigWriter&) = delete;
    BigWriter& operator=(const BigWriter&) = delete;

    // A table of contents serving `alias` (e.g. "data"), named `name`; returns its index.
    int AddTOC(const std::string& alias, const std::string& name);
    // `path` below the TOC's root, with '\' or '/' separators; names are stored in lower case.
    bool AddFile(int toc, const std::string& path, std::vector<uint8_t> data, Storage storage, std::string* error);
    bool AddDiskFile(int toc, const std::string& path, const std::string& diskPath, Storage storage,
                     std::string* error);
    // Every regular file below `folder`, in sorted order.
    bool AddFolder(int toc, const std::string& folder, Storage storage, std::string* error);

    bool Write(const std::string& outPath, const WriteOptions& options, std::string* error);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace BigTool
