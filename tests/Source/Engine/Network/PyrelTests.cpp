// The online-service client against the local HTTP fixture: sign-in through its states with the
// retries, polling and discovery options, and the telemetry bundles (inflated and read back),
// events raised from several threads, the flush at shut-down. The client is ticked directly with
// the milliseconds each case chooses; only the requests run on threads of their own.
#include <gtest/gtest.h>

#include <zlib.h>

#include <atomic>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include <rapidjson/document.h>

#include "Source/Engine/Network/PyrelInterface.h"
#include "Source/Platform/CmdLine.h"
#include "tests/Support/HttpFixture.h"
#include "tests/Support/PyrelKit.h"
#include "tests/Support/Waiting.h"

namespace {

using namespace QvTest::PyrelKit;

// Drives a client through sign-in and telemetry against canned answers from a local server. Two
// clocks are at work: retry delays and time-outs pass only in the milliseconds given to Tick,
// while answers arrive in real time on request threads, so the helpers tick inside a polling loop
// until a condition holds. Options and routes are set first, then Make builds and initializes the
// client, then a test ticks it and compares states, delays and the requests the server recorded.
// Sign-in ends in state 7 when it succeeds and in 9 when the client is off. PyrelTelemetryTest
// signs in on top of this and reads back the posted bundles.
class PyrelTest : public ::testing::Test {
protected:
    // Set before a test calls Make, because Initialize fails without this address.
    void SetUp() override { CmdLine::Add("tmsurl", server.Base().c_str()); }
    void TearDown() override
    {
        // The client goes first so that it starts no more requests, then the server lets go of the
        // answers it holds. The wait keeps a request thread from running on into the next test.
        client.reset();
        server.Release();
        EXPECT_TRUE(QvTest::Eventually([] { return ZRVHTTP::LiveRequestThreads() == 0; }));
        // Options outlive a test, so all three are removed whether or not this one set them.
        for (const char* option : {"tmsurl", "VerifyBaseRetrySeconds", "PyrelTag"})
            CmdLine::Remove(option);
    }

    // Each argument holds Param entries for the discovery document, joined with commas: the first
    // for verification, the second for telemetry.
    void RouteSignIn(const std::string& verify = "", const std::string& gorvath = "")
    {
        QvTest::PyrelKit::RouteSignIn(server, verify, gorvath);
    }
    void RouteVerify(const std::string& body) { QvTest::PyrelKit::RouteVerify(server, body); }
    CPyrelInterface& Make()
    {
        // Assigning here also destroys an earlier client. The check below is an EXPECT because an
        // ASSERT cannot be used in a function that returns a value.
        client = std::make_unique<CPyrelInterface>(platform.Make());
        EXPECT_TRUE(client->Initialize());
        return *client;
    }
    // Ticks `ms` at a time until `done` holds (requests answer on their own threads); the states
    // passed through, each once.
    std::vector<int> TickUntil(const std::function<bool()>& done, float ms = 1.0f)
    {
        // Begins with the state before the first tick. A state is added when it differs from the
        // last one recorded, so one that is left and entered again appears twice, and one passed
        // within a single tick does not appear.
        std::vector<int> states{client->AuthStateValue()};
        EXPECT_TRUE(QvTest::Eventually([&] {
            // The number of ticks depends on how soon an answer comes, so the total ticked time is
            // not fixed. A larger step gets through a time-out in fewer rounds.
            client->Tick(ms);
            if (states.back() != client->AuthStateValue())
                states.push_back(client->AuthStateValue());
            return done();
        })) << "state " << client->AuthStateValue();
        return states;
    }
    std::vector<int> TickToEnd()
    {
        return TickUntil([this] { return client->AuthStateValue() == 7 || client->AuthStateValue() == 9; });
    }
    // Ticks 1 ms at a time until `done` holds; a retry delay, once set, is recorded and burnt in
    // one tick. The delays seen.
    std::vector<float> Run(const std::function<bool()>& done)
    {
        std::vector<float> delays;
        // The condition is tested before the first tick as well, so a client that is already at
        // its end is not ticked further.
        EXPECT_TRUE(QvTest::Eventually([&] {
            if (done())
                return true;
            client->Tick(1.0f);
            if (client->RetryDelay() > 0.0f) {
                delays.push_back(client->RetryDelay());
                // The whole delay goes in one tick, so a wait of 30000 ms costs no real time. If
                // the loop went on by 1 ms, it would find the same delay still above 0 and record
                // it again.
                client->Tick(client->RetryDelay());
            }
            return done();
        })) << "state " << client->AuthStateValue();
        return delays;
    }
    std::vector<float> RunToEnd()
    {
        return Run([this] { return client->AuthStateValue() == 7 || client->AuthStateValue() == 9; });
    }

    // Members are destroyed in reverse order, so the client goes before the platform and the
    // server it works with, even without the reset in TearDown.
    QvTest::HttpFixture server;
    Platform platform;
    std::unique_ptr<CPyrelInterface> client;
};

// ---- Sign-in ----

TEST_F(PyrelTest, SignsInThroughEveryStateSendingWhatTheServiceExpects)
{
    RouteSignIn();
    Make();
    const std::vector<int> states = TickToEnd();
    // The client moves at most one state per tick here, so the list is the full path and shows
    // that none was skipped or repeated.
    EXPECT_EQ(states, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(client->AccountUid(), L"acct-9");
    EXPECT_FALSE(client->AgreementsToSign()) << "the answer is compared without regard to case";
    EXPECT_EQ(client->ServiceMessage(), "welcome");
    EXPECT_EQ(client->ClockSkew(), 90) << "server date minus the local clock";
    EXPECT_EQ(client->RetryCount(), 0);

    const auto records = server.Requests();
    // One request each for title storage, authentication and verification. A fourth would mean a
    // retry or an early bundle. Each is sent after the answer to the one before, so the order of
    // the records is fixed.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].method + " " + records[0].path, kTmsPath);
    EXPECT_EQ(records[0].Header("Accept"), "application/json");
    EXPECT_EQ(records[1].method + " " + records[1].path, kAuthPath);
    EXPECT_EQ(records[1].Header("Content-Type"), "application/json");
    EXPECT_EQ(records[1].body, "{\"data\":\"dead01\"}");
    EXPECT_EQ(records[2].method + " " + records[2].path, kVerifyPath);
}

TEST_F(PyrelTest, TitleStorageDocumentsThatStopSignIn)
{
    // The padded document is valid JSON with the feature enabled, so its length alone makes it
    // fail.
    const std::string padding(4100, ' ');
    struct Case {
        std::string document;
        int state;  // where sign-in is once the document is read
    };
    const Case cases[] = {
        {"{\"pyrel_enabled\":false}", 9},
        {"{}", 9},
        {"{\"pyrel_enabled\":\"true\"}", 9},
        {"not json", 9},
        {"", 9},
        {"[true]", 9},
        {"{\"pyrel_enabled\":true," + padding + "\"x\":1}", 9},  // beyond the answer buffer: cut, fails
        {"{\"pyrel_enabled\":true}", 3},
    };
    for (const Case& c : cases) {
        server.ClearRoute(kTmsPath);
        server.Route(kTmsPath, 200, c.document);
        Make();
        // The condition is tested after each single tick, so the enabled document is caught at
        // state 3 before sign-in moves on.
        TickUntil([&] { return client->AuthStateValue() == 9 || client->AuthStateValue() >= 3; });
        EXPECT_EQ(client->AuthStateValue(), c.state) << c.document.substr(0, 40);
        client.reset();
    }
}

TEST_F(PyrelTest, AnUnreachableTitleStorageIsRetriedAfter30_120_210Seconds)
{
    // Nothing listens at a port that was just free.
    std::string closed;
    {
        QvTest::HttpFixture gone;
        closed = gone.Base();
    }
    // Takes the place of the fixture's address from SetUp, and has to do so before Make.
    CmdLine::Add("tmsurl", closed.c_str());
    Make();
    const std::vector<float> delays = RunToEnd();
    // Account's MaxRetryAttempts (5) bounds the retries.
    EXPECT_EQ(delays, (std::vector<float>{30000, 120000, 210000, 300000, 390000}));
    // The delay is 30 s x (1 + 3 x retries so far): 30, 120, 210, 300 and 390 s for 0 to 4
    // retries. The failure after the fifth retry ends in state 9 with no further delay.
    EXPECT_EQ(client->AuthStateValue(), 9);
}

TEST_F(PyrelTest, WithoutASessionTicketItTriesFourTimesSixtySecondsApart)
{
    platform.ticketOk = false;
    Make();
    std::vector<float> delays;
    // The condition itself records and uses up the delay, then looks at the state, so a delay set
    // by the latest tick is not missed.
    TickUntil([&] {
        if (client->RetryDelay() > 0.0f) {
            delays.push_back(client->RetryDelay());
            client->Tick(client->RetryDelay());
        }
        return client->AuthStateValue() == 9;
    });
    EXPECT_EQ(platform.ticketCalls.load(), 4);
    // Four attempts have three waits between them, as the last failure ends sign-in at once.
    // Unlike the delays of the requests, this one does not grow.
    EXPECT_EQ(delays, (std::vector<float>{60000, 60000, 60000}));
    // The ticket is needed before the first request, so the server hears nothing.
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(PyrelTest, VerificationAnswersAndTheAttemptsTheyCost)
{
    // Verify: 1 s base, multiplier 1, at most 3 attempts; each row is the answer repeated.
    const std::string retry = Param("BaseRetrySeconds", "1") + "," + Param("RetryMultiplier", "1") + "," +
                              Param("Verify.MaxRetryAttempts", "3");
    struct Case {
        const char* answer;
        size_t requests;
        std::vector<float> delays;
        int state;
    };
    // The delay is base x (1 + multiplier x attempts counted), here 1 s x (1 + n). Polling counts
    // one attempt after the delay is set: n is 0, 1, 2, giving 1000, 2000, 3000, and the fourth
    // answer finds all 3 used. A failure counts one before and one after: n is 1 and then 3,
    // giving 2000 and 4000, and the third answer ends it.
    const Case cases[] = {
        // polling: one attempt each, delays after 0, 1, 2 retries
        {"{\"success\":true,\"osterlin\":{\"in_progress\":true}}", 4, {1000, 2000, 3000}, 9},
        // no success: two attempts each, the delay of the retry after
        {"{\"osterlin\":{}}", 3, {2000, 4000}, 9},
        {"{\"success\":false}", 3, {2000, 4000}, 9},
        {"{\"success\":true,\"osterlin\":{\"disable_pyrel\":true}}", 1, {}, 9},
        {"{\"success\":true,\"osterlin\":\"not an object\"}", 1, {}, 9},
        {"{\"success\":true,\"sign_agreements\":\"SIGN_THESE\",\"osterlin\":{\"account_uid\":\"u\"}}", 1, {}, 7},
    };
    for (const Case& c : cases) {
        server.ClearRoute(kVerifyPath);
        RouteSignIn(retry);
        // RouteSignIn sets its own answer for verification, which has to go before the row's
        // answer takes its place.
        server.ClearRoute(kVerifyPath);
        RouteVerify(c.answer);
        // The server's count runs on over the rows, so each row is judged by the difference.
        const size_t before = server.Count(kVerifyPath);
        Make();
        // State 5 is where verification waits its turn, so the delays recorded from here on belong
        // to verification alone.
        TickUntil([&] { return client->AuthStateValue() == 5; });
        const std::vector<float> delays = RunToEnd();
        EXPECT_EQ(server.Count(kVerifyPath) - before, c.requests) << c.answer;
        EXPECT_EQ(delays, c.delays) << c.answer;
        EXPECT_EQ(client->AuthStateValue(), c.state) << c.answer;
        // Being switched off by the service goes further than a failed sign-in: Disabled is set,
        // and an event raised afterwards is dropped without being queued.
        if (std::string(c.answer).find("disable_pyrel") != std::string::npos) {
            EXPECT_TRUE(client->Disabled());
            client->RaiseEvent("after", {});
            EXPECT_EQ(client->QueuedBytes(), 0);
        }
        // Agreements still to be signed do not stop sign-in. The client reaches state 7 and only
        // raises the flag.
        if (c.state == 7) {
            EXPECT_TRUE(client->AgreementsToSign());
        }
        client.reset();
    }
}

TEST_F(PyrelTest, AnOptionBeatsDiscoveryAndANumberInDiscoveryIsIgnored)
{
    struct Case {
        const char* option;  // VerifyBaseRetrySeconds, or null
        std::string discovered;
        float delay;  // of the first poll
    };
    // Values are given in seconds and delays come out in milliseconds. The rows expecting 3000
    // show the default of 3 s, which stays when discovery offers nothing usable for this service.
    const Case cases[] = {
        {nullptr, Param("BaseRetrySeconds", "2"), 2000},
        {"10", Param("BaseRetrySeconds", "2"), 10000},
        {nullptr, "{\"key\":\"BaseRetrySeconds\",\"value\":5}", 3000},  // a number: the default stays
        {nullptr, Param("Osterlin.BaseRetrySeconds", "7"), 3000},        // another service's key
    };
    for (const Case& c : cases) {
        // An option left from the row before would hide what discovery says, so it is removed
        // where the row has none.
        if (c.option != nullptr)
            CmdLine::Add("VerifyBaseRetrySeconds", c.option);
        else
            CmdLine::Remove("VerifyBaseRetrySeconds");
        server.ClearRoute(kTmsPath);
        server.ClearRoute(kVerifyPath);
        // A multiplier of 0 makes the delay equal to the base whatever the number of retries, so
        // the row shows which base was used.
        RouteSignIn(c.discovered + "," + Param("RetryMultiplier", "0"));
        server.ClearRoute(kVerifyPath);
        RouteVerify("{\"success\":true,\"osterlin\":{\"in_progress\":true}}");
        Make();
        // State 5 alone is not enough: the client also stands there before its first request, when
        // no delay is set.
        TickUntil([&] { return client->AuthStateValue() == 5 && client->RetryDelay() > 0.0f; });
        EXPECT_EQ(client->RetryDelay(), c.delay) << c.discovered;
        client.reset();
    }
}

TEST_F(PyrelTest, ATimedOutVerificationIsRetriedAndATimeOutOfZeroMeansTheDefault)
{
    // The server takes the request and sends no answer, so only the client's own time-out can end
    // the wait.
    QvTest::HttpAnswer silent;
    silent.hold = true;
    // 50 ms, one retry.
    RouteSignIn(Param("HttpTimeout", "0.05") + "," + Param("MaxRetryAttempts", "1") + "," +
                Param("BaseRetrySeconds", "1"));
    server.ClearRoute(kVerifyPath);
    server.Route(kVerifyPath, silent);
    // The client's clock is ticked here while the requests run on threads of their own: each
    // request is let time out only once it has reached the server.
    Make();
    TickUntil([&] { return client->AuthStateValue() == 6; });
    ASSERT_TRUE(QvTest::Eventually([&] { return server.Count(kVerifyPath) == 1u; }));
    // The time-out of 0.05 s passes after about five ticks of 10 ms.
    TickUntil([&] { return client->AuthStateValue() != 6; }, 10.0f);
    EXPECT_EQ(client->AuthStateValue(), 5);
    // With no retry counted yet, the delay is the bare base of 1 s.
    EXPECT_EQ(client->RetryDelay(), 1000.0f);
    TickUntil([&] { return client->AuthStateValue() == 6; });
    ASSERT_TRUE(QvTest::Eventually([&] { return server.Count(kVerifyPath) == 2u; })) << server.Count(kVerifyPath);
    RunToEnd();
    EXPECT_EQ(client->AuthStateValue(), 9) << "the retry timed out as well";
    // The one retry allowed was the second request, so there is no third.
    EXPECT_EQ(server.Count(kVerifyPath), 2u);
    client.reset();  // both requests may still be running: they end on their own

    // 0 (or less) is no time-out of zero: the answer is awaited for the default 120 s.
    server.ClearRoute(kTmsPath);
    RouteSignIn(Param("HttpTimeout", "0"));
    server.ClearRoute(kVerifyPath);
    server.Route(kVerifyPath, silent);
    Make();
    TickUntil([&] { return client->AuthStateValue() == 6; });
    // 119 ticks of 1 s leave the wait just short of 120 s. The tick of 1.5 s after them takes it
    // to about 120.5 s and over the limit.
    for (int i = 0; i < 119; ++i)
        client->Tick(1000.0f);
    EXPECT_EQ(client->AuthStateValue(), 6) << "still waiting";
    client->Tick(1500.0f);
    EXPECT_EQ(client->AuthStateValue(), 5);
}

TEST_F(PyrelTest, WithoutATitleStorageUrlTheClientStaysOff)
{
    CmdLine::Remove("tmsurl");
    // Built here by hand, since Make expects Initialize to succeed.
    client = std::make_unique<CPyrelInterface>(platform.Make());
    EXPECT_FALSE(client->Initialize());
    EXPECT_EQ(client->AuthStateValue(), 9);
    client->RaiseEvent("game_startup", {});
    EXPECT_EQ(client->QueuedBytes(), 0);
    // Ticking a client that never started must not wake it: ten seconds pass and no request is
    // sent.
    for (int i = 0; i < 10; ++i)
        client->Tick(1000.0f);
    EXPECT_TRUE(server.Requests().empty());
}

// ---- Telemetry ----

class PyrelTelemetryTest : public PyrelTest {
protected:
    // The bundle route is in place before the client exists. A test that wants another answer for
    // its bundles replaces the route after this call.
    void SignIn(const std::string& gorvath = "")
    {
        RouteSignIn("", gorvath);
        server.Route(kBundlePath, 200, "{}");
        Make();
        TickToEnd();
        ASSERT_EQ(client->AuthStateValue(), 7);
    }
    std::vector<QvTest::HttpRecord> Bundles() { return QvTest::PyrelKit::Bundles(server); }
    void WaitPosted(size_t count)
    {
        // Both parts are needed. The server records a post before the client has its answer, and
        // state 2 shows that the client has taken it.
        TickUntil([&] { return Bundles().size() >= count && client->GorvathStateValue() == 2; });
    }
};

TEST_F(PyrelTelemetryTest, ABundleHoldsItsContextAndTypedEventsAndIsPostedDeflated300SecondsAfterSignIn)
{
    CmdLine::Add("PyrelTag", "nightly");
    RouteSignIn();
    server.Route(kBundlePath, 200, "{}");
    // Withholding the ticket keeps the client short of sign-in, so that the event below is queued
    // before verification has given a clock skew.
    platform.ticketOk = false;
    Make();
    platform.nowMs = platform.nowMs.load() + 1500;
    // Raised before sign-in: queued, its timer waiting for sign-in.
    client->RaiseEvent("match_start", {{GorvathField::Bool, "cpu", "", 1},
                                       {GorvathField::Int32, "players", "", static_cast<uint32_t>(-3)},
                                       {GorvathField::Byte, "team", "", 0x102},
                                       {GorvathField::Milliseconds64, "duration", "", 5000000000ull},
                                       {GorvathField::Double, "rate", "", 0, 0.0},
                                       {GorvathField::Double, "ratio", "", 0, 0.1},
                                       {GorvathField::Text, "level", "Two \"Fleets\"", 0},
                                       {static_cast<GorvathField::Kind>(9), "unknown", "", 1},
                                       {GorvathField::Id64, "playerid", "", 18446744073709551615ull}});
    // Two minutes without a ticket, then sign-in.
    for (int i = 0; i < 4; ++i) {
        // A round in which no delay is set passes no time in its second tick. Four rounds come to
        // two ticket attempts, fewer than the four after which the client gives up.
        client->Tick(1.0f);
        client->Tick(client->RetryDelay());
    }
    EXPECT_EQ(platform.ticketCalls.load(), 2);
    platform.ticketOk = true;
    TickToEnd();
    ASSERT_EQ(client->AuthStateValue(), 7);
    // The 300 s count from sign-in, not from the event. 299000 and 500 ms stay below the limit,
    // and the next 1000 ms bring the total to 300500 and send the bundle.
    client->Tick(299000.0f);
    client->Tick(500.0f);
    EXPECT_TRUE(Bundles().empty());
    client->Tick(1000.0f);
    WaitPosted(1);
    const auto bundles = Bundles();
    ASSERT_EQ(bundles.size(), 1u);
    const QvTest::HttpRecord& post = bundles[0];
    EXPECT_EQ(post.Header("Content-Encoding"), "deflate");
    EXPECT_EQ(post.Header("Content-Type"), "text/plain");
    EXPECT_EQ(post.Header("Accept"), "application/json");
    EXPECT_EQ(post.Header("Authorization"), "QvBearerJWT req-123");

    const std::string text = Inflate(post.body);
    rapidjson::Document bundle;
    ASSERT_FALSE(bundle.Parse(text.c_str()).HasParseError()) << text;
    EXPECT_EQ(Keys(bundle), (std::vector<std::string>{"context", "game_events"}));
    const rapidjson::Value& context = bundle["context"];
    EXPECT_EQ(Keys(context), (std::vector<std::string>{"source_string", "title_string", "service_string",
                                                       "hardware_string", "user_platformid", "build_tag_string",
                                                       "execution_guid_string", "base_time_timestamp",
                                                       "clock_skew_integer", "pyrel_tag_string"}));
    EXPECT_STREQ(context["user_platformid"].GetString(), "76561198000000042");
    // The platform's clock runs 90 s behind the server's date, and the base time was taken before
    // the test moved the clock on by 1500 ms. Those 1500 ms therefore appear as the event's offset
    // and not in the base time.
    EXPECT_EQ(context["base_time_timestamp"].GetInt64(), DateSeconds() - 90);
    EXPECT_EQ(context["clock_skew_integer"].GetInt(), 0) << "the bundle began before verification";
    EXPECT_STREQ(context["pyrel_tag_string"].GetString(), "nightly");
    EXPECT_EQ(std::string(context["execution_guid_string"].GetString()).size(), 32u);
    ASSERT_TRUE(bundle["game_events"].IsArray());
    ASSERT_EQ(bundle["game_events"].Size(), 1u);
    const rapidjson::Value& event = bundle["game_events"][0];
    // Each name gets a suffix for its type, in the order the fields were given. The field of the
    // unknown kind 9 is missing from the list: it is left out, and the fields around it are kept.
    EXPECT_EQ(Keys(event), (std::vector<std::string>{"Event_string", "time_timeoffset", "cpu_boolean",
                                                     "players_integer", "team_integer", "duration_long",
                                                     "rate_float", "ratio_float", "level_string",
                                                     "playerid_platformid"}));
    EXPECT_STREQ(event["Event_string"].GetString(), "match_start");
    EXPECT_EQ(event["time_timeoffset"].GetInt(), 1500);
    EXPECT_TRUE(event["cpu_boolean"].GetBool());
    // The field carried -3 as the unsigned value 4294967293, which has to be written as a signed
    // number again.
    EXPECT_EQ(event["players_integer"].GetInt(), -3);
    // Only the low byte of 0x102 counts: 258 - 256 = 2.
    EXPECT_EQ(event["team_integer"].GetInt(), 2);
    EXPECT_EQ(event["duration_long"].GetInt64(), 5000000000ll);
    // Looked up in the text, because the parsed value would not tell 0.0 from 0.
    EXPECT_NE(text.find("\"rate_float\":0.0"), std::string::npos) << text;
    EXPECT_EQ(event["ratio_float"].GetDouble(), 0.1);
    EXPECT_STREQ(event["level_string"].GetString(), "Two \"Fleets\"");
    // The largest 64-bit id is sent as a string: a reader that keeps numbers as doubles would
    // round it.
    EXPECT_STREQ(event["playerid_platformid"].GetString(), "18446744073709551615");
    EXPECT_EQ(client->QueuedBytes(), 0);
}

TEST_F(PyrelTelemetryTest, ClockOffsetsAreTakenByDifferenceAcrossTheWrapAndNeverNegative)
{
    // Base time just below a multiple of 2^32 ms: the low 32 bits wrap between base and now.
    platform.nowMs = (int64_t{1} << 32) * 400 - 10;
    // The clock is set first because the client takes its base time from it.
    SignIn();
    struct Case {
        int64_t delta;
        int offset;
    };
    for (const Case& c : {Case{25, 25}, Case{-5, 0}, Case{70000, 70000}}) {
        // With a delta of 25 the low 32 bits go from 2^32 - 10 to 15, and their difference modulo
        // 2^32 is still 25. A clock that went back by 5 ms gives 0. 70000 shows that the offset is
        // not held to 16 bits.
        platform.nowMs = client->BaseTime64() + c.delta;
        client->RaiseEvent("tick", {});
        const std::string text = client->QueuedBundleText();
        rapidjson::Document bundle;
        ASSERT_FALSE(bundle.Parse(text.c_str()).HasParseError());
        const rapidjson::Value& events = bundle["game_events"];
        // The events of all rows gather in one bundle, so the last one belongs to this row.
        EXPECT_EQ(events[events.Size() - 1]["time_timeoffset"].GetInt(), c.offset) << c.delta;
    }
}

TEST_F(PyrelTelemetryTest, ABundlePast32768BytesIsPostedAtTheNextTickWhateverItsSize)
{
    SignIn();
    const std::string big(1000, 'x');
    // Each event adds more than 1000 bytes, so the limit is passed after some thirty events. No
    // tick happens in between, so nothing is posted yet.
    while (client->QueuedBytes() <= 32768)
        client->RaiseEvent("chat", {{GorvathField::Text, "text", big, 0}});
    // Far more than one fixed buffer of 32768 bytes would have held once packed.
    for (int i = 0; i < 100; ++i)
        client->RaiseEvent("chat", {{GorvathField::Text, "text", std::to_string(i * 7919) + big, 0}});
    // Taken before the tick, since posting empties the queue. The tick is only 1 ms long, so the
    // size and not the 300 s timer must cause the post.
    const std::string expected = client->QueuedBundleText();
    client->Tick(1.0f);
    WaitPosted(1);
    ASSERT_EQ(Bundles().size(), 1u);
    EXPECT_EQ(Inflate(Bundles()[0].body), expected);
}

TEST_F(PyrelTelemetryTest, WithGzipConfiguredTheBodyIsPlainTextWithoutAnEncodingHeader)
{
    SignIn(Param("CompressionType", "GZIP"));
    client->RaiseEvent("game_startup", {});
    const std::string expected = client->QueuedBundleText();
    client->Tick(300001.0f);
    WaitPosted(1);
    ASSERT_EQ(Bundles().size(), 1u);
    // The body equals the queued text itself, without going through Inflate.
    EXPECT_EQ(Bundles()[0].body, expected);
    EXPECT_FALSE(Bundles()[0].HasHeader("Content-Encoding"));
}

TEST_F(PyrelTelemetryTest, OneFailedPostStopsTelemetryForTheRun)
{
    std::string closed;
    {
        QvTest::HttpFixture gone;
        closed = gone.Base();
    }
    // Only the telemetry address leads nowhere, so sign-in still succeeds on the running server.
    SignIn(Param("EndpointUrl", closed));
    client->RaiseEvent("game_startup", {});
    client->Tick(300001.0f);
    // A refused connection leads to state 3 without a retry, unlike the time-out in the next test.
    // From then on events are dropped.
    TickUntil([&] { return client->GorvathStateValue() == 3; });
    client->RaiseEvent("game_shutdown", {});
    EXPECT_EQ(client->QueuedBytes(), 0);
    EXPECT_FALSE(client->Accepting());
}

TEST_F(PyrelTelemetryTest, ATimedOutPostIsRetriedWithoutItsBundleThenStops)
{
    QvTest::HttpAnswer silent;
    silent.hold = true;
    SignIn(Param("HttpTimeout", "0.05") + "," + Param("MaxRetryAttempts", "1"));
    // SignIn set up a normal answer for bundles, so the silent one can only take over after it.
    server.ClearRoute(kBundlePath);
    server.Route(kBundlePath, silent);
    client->RaiseEvent("game_startup", {});
    client->Tick(300001.0f);
    // State 1 means that the post is under way.
    TickUntil([&] { return client->GorvathStateValue() == 1; });
    // The post times out (on the client's ticked clock) only once its thread has reached the server.
    ASSERT_TRUE(QvTest::Eventually([&] { return server.Count(kBundlePath) == 1; }));
    TickUntil([&] { return client->GorvathStateValue() != 1; }, 10.0f);
    EXPECT_EQ(client->GorvathStateValue(), 0) << "retry";
    // The large tick uses up the retry delay, so the two short ones after it would send a bundle
    // if there were one.
    client->Tick(100000.0f);
    client->Tick(1.0f);
    EXPECT_EQ(client->GorvathStateValue(), 0) << "nothing queued: nothing sent";
    client->Tick(1.0f);
    EXPECT_EQ(server.Count(kBundlePath), 1u) << "the timed-out bundle is not sent again";
}

TEST_F(PyrelTelemetryTest, EventsFromEightThreadsAllArriveWhileTheClientTicksOnItsOwnThread)
{
    SignIn();
    // From here the client is ticked by its own thread, and the test no longer calls Tick.
    client->Start();
    // 1200 events of more than 60 bytes each make over 72000 bytes, so the limit of 32768 is
    // passed while events are still being raised, and the queue is emptied under load.
    constexpr int kThreads = 8, kEach = 150;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([this, t] {
            for (int i = 0; i < kEach; ++i)
                client->RaiseEvent("net_stats", {{GorvathField::Int32, "thread", "", static_cast<uint32_t>(t)},
                                                 {GorvathField::Text, "pad", std::string(60, 'p'), 0}});
        });
    for (std::thread& thread : threads)
        thread.join();
    // The order matters: the raising threads are joined first so that no event comes after the
    // flush, and Stop comes last because the client's thread does the posting the flush waits for.
    // The limit of 20 s leaves room for a slow machine.
    client->SetFlushLimitMs(20000);
    client->FlushAndShutdown();
    client->Stop();
    // State 2 shows that the flush finished; a flush that gives up leaves 0, as the next test
    // shows.
    EXPECT_EQ(client->GorvathStateValue(), 2);
    std::vector<int> perThread(kThreads, 0);
    for (const auto& post : Bundles()) {
        rapidjson::Document bundle;
        ASSERT_FALSE(bundle.Parse(Inflate(post.body).c_str()).HasParseError());
        for (const rapidjson::Value& event : bundle["game_events"].GetArray())
            ++perThread[event["thread_integer"].GetInt()];
    }
    // Exactly 150 per thread over all bundles, so neither a lost event nor one sent twice goes
    // unnoticed.
    EXPECT_EQ(perThread, std::vector<int>(kThreads, kEach));
}

TEST_F(PyrelTelemetryTest, FlushAndShutdownReturnsAtOnceWithNothingQueuedAndGivesUpWithoutATicker)
{
    SignIn();
    const auto start = std::chrono::steady_clock::now();
    // With an empty queue the flush ends in state 2 without a post.
    client->FlushAndShutdown();
    EXPECT_EQ(client->GorvathStateValue(), 2);
    client->RaiseEvent("game_shutdown", {});
    // This limit passes in real time, not in ticks, as Start was not called and nothing moves the
    // client's clock.
    client->SetFlushLimitMs(200);
    client->FlushAndShutdown();  // nobody ticks: it gives up
    // The event was never posted, so the state stays at 0.
    EXPECT_EQ(client->GorvathStateValue(), 0);
    EXPECT_TRUE(Bundles().empty());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
}

}  // namespace
