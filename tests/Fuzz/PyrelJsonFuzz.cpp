// libFuzzer target: the online-service client's JSON readers over any text: the title-storage,
// authentication and verification answers and the discovery list. Whatever the text, sign-in
// lands in a state of its machine, the texts it keeps stay within their sizes and no retry count
// or delay goes negative.
#include <cstdint>
#include <string>

#include "Source/Engine/Network/PyrelInterface.h"
#include "tests/Fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    PyrelPlatform platform;
    platform.steamReady = [] { return true; };
    platform.steamId = [] { return uint64_t{1}; };
    platform.sessionTicket = [](unsigned char*, uint32_t, uint32_t&) { return false; };
    platform.unixMilliseconds = [] { return int64_t{1700000000000}; };
    CPyrelInterface client(platform);
    client.SetPyrelServicesParameters(text.c_str());
    client.ReadTmsAnswer(&text);
    client.ReadAuthAnswer(&text);
    client.ReadVerifyAnswer(&text);
    client.ReadVerifyAnswer(&text);
    const int32_t state = client.AuthStateValue();
    FuzzCheck(state >= 0 && state <= 9, "the sign-in state is one of the machine's");
    FuzzCheck(client.ServiceMessage().size() < 256, "the service message fits its buffer");
    FuzzCheck(client.RequestId().size() < 256, "the request id fits its buffer");
    FuzzCheck(client.AccountUid().size() < 64, "the account uid fits its buffer");
    FuzzCheck(client.RetryCount() >= 0 && client.RetryDelay() >= 0.0f, "no negative retries");
    return 0;
}
