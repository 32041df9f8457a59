// The legacy build digest: the MD5 digest of no data on this platform, whether or not the
// program's module files are there, the same from every instance.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "Source/Engine/Network/ChatMsg.h"

namespace {

std::string Hex(const Authenticator& authenticator)
{
    unsigned char digest[16];
    authenticator.GetHash(digest);
    std::string text;
    for (unsigned char byte : digest) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", byte);
        text += pair;
    }
    return text;
}

const Authenticator& Build()
{
    static const Authenticator build;
    return build;
}

TEST(LegacyBuildDigest, IsTheDigestOfNoDataOnEveryPeer)
{
    const std::string empty = "d41d8cd98f00b204e9800998ecf8427e";
    EXPECT_EQ(Hex(Build()), empty);
    EXPECT_EQ(Hex(Authenticator()), empty);
    // With the module files beside it: this platform's image digests feed nothing.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("qv_digest_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path before = std::filesystem::current_path();
    for (const char* name : {"QV2P_Exe", "Quorvane2Prevel"})
        std::ofstream(folder / name) << "MZ a program image";
    std::filesystem::current_path(folder);
    const std::string beside = Hex(Authenticator());
    std::filesystem::current_path(before);
    std::filesystem::remove_all(folder);
    EXPECT_EQ(beside, empty);
}

}  // namespace
