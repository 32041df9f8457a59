// The online-service client's pieces shared by tests that run it against the local HTTP fixture:
// the platform a test client is made with, the sign-in routes (title storage, auth, verify,
// discovery of the three services at the fixture), the posted telemetry bundles read back, and a
// client signed in there standing for the program's.
#pragma once

#include <zlib.h>

#include <atomic>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Source/Engine/Network/PyrelInterface.h"
#include "Source/Platform/CmdLine.h"
#include "src/Foreign/ZRVHTTP/Src/ZRVHTTP.h"
#include "tests/Support/HttpFixture.h"
#include "tests/Support/Waiting.h"

namespace QvTest {
namespace PyrelKit {

constexpr uint64_t kSteamId = 76561198000000042ull;
constexpr const char* kTmsPath = "GET /vellory/pc/steam/VelloryTMS.cfg";
constexpr const char* kAuthPath = "POST /auth/vellory/pc/steam/int";
constexpr const char* kVerifyPath = "GET /verify/vellory/pc/steam/int/req-123";
constexpr const char* kBundlePath = "POST /bundles";

// The Unix time of the fixture's Date header, Mon, 14 Dec 2026 10:00:00 GMT.
inline int64_t DateSeconds()
{
    std::tm calendar{};
    calendar.tm_year = 126;
    calendar.tm_mon = 11;
    calendar.tm_mday = 14;
    calendar.tm_hour = 10;
    return static_cast<int64_t>(timegm(&calendar));
}

// The Steam side of a test client: ready, a fixed id, a ticket while `ticketOk`, and a clock
// 90 seconds behind the fixture's date unless a case moves it.
struct Platform {
    std::atomic<bool> ticketOk{true};
    std::atomic<int> ticketCalls{0};
    std::atomic<int64_t> nowMs{(DateSeconds() - 90) * 1000};

    PyrelPlatform Make()
    {
        PyrelPlatform platform;
        platform.steamReady = [] { return true; };
        platform.steamId = [] { return kSteamId; };
        platform.sessionTicket = [this](unsigned char* out, uint32_t size, uint32_t& length) {
            ++ticketCalls;
            if (!ticketOk || size < 3)
                return false;
            out[0] = 0xDE;
            out[1] = 0xAD;
            out[2] = 0x01;
            length = 3;
            return true;
        };
        platform.unixMilliseconds = [this] { return nowMs.load(); };
        return platform;
    }
};

inline std::string Param(const char* key, const std::string& value)
{
    return "{\"key\":\"" + std::string(key) + "\",\"value\":\"" + value + "\"}";
}

// Discovery of the three services at the fixture; `verify` and `gorvath` add parameters.
inline std::string Services(HttpFixture& server, const std::string& verify = "", const std::string& gorvath = "")
{
    const std::string url = Param("EndpointUrl", server.Base());
    // The first entry of a key wins: the cases' own come first.
    return "\"services\":[{\"service_name\":\"Osterlin\",\"parameters\":[" + url +
           "]},{\"service_name\":\"verify\",\"parameters\":[" + (verify.empty() ? "" : verify + ",") + url +
           "]},{\"service_name\":\"Gorvath\",\"parameters\":[" + (gorvath.empty() ? "" : gorvath + ",") + url + "]}]";
}

inline void RouteVerify(HttpFixture& server, const std::string& body)
{
    HttpAnswer answer;
    answer.body = body;
    answer.headers = {{"Date", "Mon, 14 Dec 2026 10:00:00 GMT"}};
    server.Route(kVerifyPath, answer);
}

// A sign-in that succeeds: enabled title storage, a request id, a verified account "acct-9".
inline void RouteSignIn(HttpFixture& server, const std::string& verify = "", const std::string& gorvath = "")
{
    server.Route(kTmsPath, 200, "{\"pyrel_enabled\":true,\"message\":\"welcome\"," + Services(server, verify, gorvath) + "}");
    server.Route(kAuthPath, 200, "{\"success\":true,\"osterlin\":{\"request_id\":\"req-123\"}}");
    RouteVerify(server, "{\"success\":true,\"sign_agreements\":\"no_agreements_to_sign\",\"osterlin\":{\"account_uid\":\"acct-9\"}}");
}

// The telemetry bundles posted so far, in order.
inline std::vector<HttpRecord> Bundles(HttpFixture& server)
{
    std::vector<HttpRecord> bundles;
    for (const auto& record : server.Requests())
        if (record.method + " " + record.path == kBundlePath)
            bundles.push_back(record);
    return bundles;
}

// A deflated body's text; empty when it does not inflate.
inline std::string Inflate(const std::string& packed)
{
    std::string out(1 << 22, '\0');
    uLongf size = out.size();
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(packed.data()),
                   packed.size()) != Z_OK)
        return std::string();
    out.resize(size);
    return out;
}

inline std::vector<std::string> Keys(const rapidjson::Value& object)
{
    std::vector<std::string> keys;
    for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it)
        keys.emplace_back(it->name.GetString());
    return keys;
}

// A client signed in at the fixture (title storage named on the command line, the sign-in and
// bundle routes) put in place as the program's, so that what the game raises reaches it; taken
// away again, the fixture's held answers released and the client's request threads finished, when
// it goes.
class SignedInClient {
public:
    explicit SignedInClient(HttpFixture& server) : m_server(server)
    {
        CmdLine::Add("tmsurl", server.Base().c_str());
        RouteSignIn(server);
        server.Route(kBundlePath, 200, "{}");
        client = std::make_unique<CPyrelInterface>(platform.Make());
    }
    ~SignedInClient()
    {
        SetPyrelInterface(nullptr);
        client.reset();
        m_server.Release();
        Eventually([] { return ZRVHTTP::LiveRequestThreads() == 0; });
        CmdLine::Remove("tmsurl");
    }
    SignedInClient(const SignedInClient&) = delete;
    SignedInClient& operator=(const SignedInClient&) = delete;

    // Signs in and puts the client in place; false when the sign-in did not end signed in.
    bool SignIn()
    {
        if (!client->Initialize())
            return false;
        Eventually([&] {
            client->Tick(1.0f);
            return client->AuthStateValue() == 7 || client->AuthStateValue() == 9;
        });
        if (client->AuthStateValue() != 7)
            return false;
        SetPyrelInterface(client.get());
        return true;
    }
    // Moves the client's clock past its send time and waits for the bundle it then posts; the
    // bundles posted so far (empty when none came).
    std::vector<HttpRecord> Send()
    {
        client->Tick(300001.0f);
        Eventually([&] {
            client->Tick(1.0f);
            return !Bundles(m_server).empty() && client->GorvathStateValue() == 2;
        });
        return Bundles(m_server);
    }

    Platform platform;
    std::unique_ptr<CPyrelInterface> client;

private:
    HttpFixture& m_server;
};

}  // namespace PyrelKit
}  // namespace QvTest
