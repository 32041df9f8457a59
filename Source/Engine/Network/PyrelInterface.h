// The online-service client: signs the player in to the maker's online service and posts the
// telemetry events the game raises, in compressed bundles, over the HTTP client. It runs on a
// thread of its own that ticks it every 10 ms; events may be raised from any thread. Telemetry
// is off unless the option "tmsurl" names the title-storage service: there is no built-in
// endpoint. The session ticket, the request id and the bearer token are never traced.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Source/Engine/Network/NetworkServices.h"
#include "src/Foreign/ZRVHTTP/Src/ZRVHTTP.h"

// The settings of one service endpoint; the name is also the prefix of its command-line options.
class CPyrelServiceConfiguration {
public:
    explicit CPyrelServiceConfiguration(const char* name) : m_name(name) {}
    virtual ~CPyrelServiceConfiguration() = default;

    // Reads the endpoint and the retry settings: a command-line option wins over the discovery
    // entry of the service's parameters; a missing or non-text value leaves a field as it is.
    virtual void LoadDiscovery(const rapidjson::Value& parameters, const char* serviceName);

    // Milliseconds to wait after `retries` earlier retries.
    float RetryDelayMs(int retries) const
    {
        return (BaseRetrySeconds + BaseRetrySeconds * RetryMultiplier * static_cast<float>(retries)) * 1000.0f;
    }
    // A request's time-out in milliseconds; a time-out of 0 or less means the default, 120 s.
    float TimeoutMs() const { return (HttpTimeout > 0.0f ? HttpTimeout : 120.0f) * 1000.0f; }
    const std::string& Name() const { return m_name; }

    std::wstring EndpointUrl;
    float FirstAttemptDelay = 0.0f;
    float BaseRetrySeconds = 3.0f;
    int32_t MaxRetryAttempts = 5;
    float RetryMultiplier = 1.2f;
    float HttpTimeout = 120.0f;

protected:
    void GetDiscoveryUrl(const rapidjson::Value& parameters);
    void GetDiscoveryParameter(const rapidjson::Value& parameters, const char* serviceName, const char* key, float& out);
    void GetDiscoveryParameter(const rapidjson::Value& parameters, const char* serviceName, const char* key, int32_t& out);
    // Up to `size` - 1 characters.
    bool GetDiscoveryParameter(const rapidjson::Value& parameters, const char* serviceName, const char* key,
                               std::string& out, size_t size);

private:
    std::string m_name;
};

class CGorvathServiceConfiguration : public CPyrelServiceConfiguration {
public:
    using CPyrelServiceConfiguration::CPyrelServiceConfiguration;
    void LoadDiscovery(const rapidjson::Value& parameters, const char* serviceName) override;
    int32_t CompressionType = 2;  // 1 gzip, 2 deflate
};

// The first element of `parameters` (an array) that is an object whose "key" equals, without
// regard to case, serviceName + "." + key or key alone: its "value"; null without one.
const rapidjson::Value* getParameterValue(const rapidjson::Value& parameters, const char* serviceName, const char* key);

// Two lower-case hexadecimal digits per byte.
std::string BlobToHexString(const unsigned char* bytes, size_t length);

// What the client asks of the platform; tests replace it.
struct PyrelPlatform {
    std::function<bool()> steamReady;
    std::function<uint64_t()> steamId;
    // The user's authentication session ticket into `out` (at most `size` bytes); its length, or
    // false when none can be had.
    std::function<bool(unsigned char* out, uint32_t size, uint32_t& length)> sessionTicket;
    // The Unix time in milliseconds and in seconds (UTC).
    std::function<int64_t()> unixMilliseconds;
    static PyrelPlatform Default();
};

class CPyrelInterface {
public:
    enum AuthState : int32_t {
        AUTH_GET_TICKET = 0,
        AUTH_SEND_TMS = 1,
        AUTH_WAIT_TMS = 2,
        AUTH_SEND_AUTH = 3,
        AUTH_WAIT_AUTH = 4,
        AUTH_SEND_VERIFY = 5,
        AUTH_WAIT_VERIFY = 6,
        AUTH_SIGNED_IN = 7,
        AUTH_TICKET_FAILED = 8,
        AUTH_STOPPED = 9,
    };
    enum GorvathState : int32_t { GORVATH_SEND = 0, GORVATH_WAITING = 1, GORVATH_COLLECTING = 2, GORVATH_STOPPED = 3 };

    // The bearer scheme's prefix of a telemetry post's authorisation (12 characters).
    static constexpr const char* kBearerPrefix = "QvBearerJWT ";
    // A bundle posted once it has grown past this many bytes.
    static constexpr int32_t kBundleLimit = 32768;
    static constexpr float kBundleFlushMs = 300000.0f;

    explicit CPyrelInterface(PyrelPlatform platform = PyrelPlatform::Default());
    ~CPyrelInterface();
    CPyrelInterface(const CPyrelInterface&) = delete;
    CPyrelInterface& operator=(const CPyrelInterface&) = delete;

    // Reads the options, sets up the title storage's configuration and the HTTP system. False when
    // telemetry stays off: no "tmsurl", or the HTTP system does not start.
    bool Initialize();
    // One step of sign-in and of telemetry; `ms` since the previous tick.
    void Tick(float ms);

    // Queues an event; what GorvathRaiseEvent does once its checks pass. Any thread.
    void RaiseEvent(const char* name, const std::vector<GorvathField>& fields);
    // True when an event would be queued now.
    bool Accepting() const;
    // Sends what is queued and waits for it (the client's thread must be ticking), giving up after
    // the flush limit per wait.
    void FlushAndShutdown();

    // The client's own thread: ticks every 10 ms until Stop.
    void Start();
    void Stop();

    // Discovery: reads the "services" list of a JSON document into the configurations.
    void SetPyrelServicesParameters(const char* text);

    // The answer readers of the title storage, authentication and verification (their requests
    // done, the text taken): null stands for an answer too long for its buffer, which fails as
    // bad JSON does. The sign-in state moves on as the answer says.
    void ReadTmsAnswer(const std::string* text);
    void ReadAuthAnswer(const std::string* text);
    void ReadVerifyAnswer(const std::string* text);

    int32_t AuthStateValue() const { return m_authState.load(); }
    int32_t GorvathStateValue() const { return m_gorvathState.load(); }
    bool Disabled() const { return m_disabled.load(); }
    bool AgreementsToSign() const { return m_agreements; }
    const std::wstring& AccountUid() const { return m_accountUid; }
    const std::string& ServiceMessage() const { return m_message; }
    const std::wstring& RequestId() const { return m_requestId; }
    int32_t RetryCount() const { return m_retryCount; }
    float RetryDelay() const { return m_retryDelay; }
    int32_t QueuedBytes();
    // The text of the queued bundle as it would be posted (closed); empty when none is queued.
    std::string QueuedBundleText();
    const std::string& ExecutionGuidString() const { return m_executionGuid; }
    int64_t BaseTime64() const { return m_baseTime64; }
    int32_t ClockSkew() const { return m_clockSkew; }
    const std::wstring& TitleStorageUrl() const { return m_tmsUrl; }
    void SetFlushLimitMs(int milliseconds) { m_flushLimitMs = milliseconds; }

    CPyrelServiceConfiguration Tms{"Tms"};
    CPyrelServiceConfiguration Account{"Account"};
    CPyrelServiceConfiguration Verify{"Verify"};
    CGorvathServiceConfiguration Gorvath{"Gorvath"};

private:
    struct RequestData;

    void HandleAuthState(float ms);
    void HandleAuthTokenHttpTimeout();
    void HandleGorvathState(float ms);
    void HandleGorvathHttpTimeout();

    void AuthToken_SteamGetAuthSessionTicket();
    void AuthToken_PyrelSendTmsRequest();
    void AuthToken_PyrelWaitForTmsResponse();
    void AuthToken_PyrelSendAuthRequest();
    void AuthToken_PyrelWaitForAuthResponse();
    void AuthToken_PyrelSendVerifyRequest();
    void AuthToken_PyrelWaitForAuthVerifyToken();
    void Gorvath_PyrelSendGorvathEvent();

    // Sends a request with a fresh body and receivers; false (and no request) on failure.
    bool Send(ZRVHTTP::MethodType method, const wchar_t* type, const std::wstring& url, const std::string& body,
              const std::vector<std::wstring>& headers);
    void DeleteZRVHTTPData();
    // The answer's text when it fits `size` - 1 bytes; false for a longer answer, which then fails
    // as JSON would.
    bool ResponseText(size_t size, std::string& out) const;
    void StartBundle();

    PyrelPlatform m_platform;
    std::unique_ptr<ZRVHTTP::System> m_http;
    std::unique_ptr<ZRVHTTP::Request> m_request;
    std::shared_ptr<RequestData> m_requestData;
    std::atomic<bool> m_disabled{false};
    std::string m_ticket;
    std::wstring m_requestId;
    std::atomic<int32_t> m_authState{AUTH_GET_TICKET};
    std::wstring m_accountUid;
    bool m_success = false;
    bool m_agreements = true;
    std::string m_tag;
    std::string m_message;
    std::wstring m_tmsUrl;
    float m_retryDelay = 0.0f;
    float m_requestTimeout = 0.0f;
    int32_t m_retryCount = 0;

    std::atomic<int32_t> m_gorvathState{GORVATH_COLLECTING};
    std::mutex m_gorvathMutex;  // the queued bundle: text, size, flush timer
    int32_t m_queuedBytes = 0;
    float m_flushTimer = 0.0f;
    std::unique_ptr<rapidjson::StringBuffer> m_bundleText;
    std::unique_ptr<rapidjson::Writer<rapidjson::StringBuffer>> m_bundleWriter;
    float m_gorvathRetryDelay = 0.0f;
    float m_gorvathTimeout = 0.0f;
    int32_t m_gorvathRetryCount = 0;

    std::string m_executionGuid;
    int64_t m_baseTime64 = 0;
    int32_t m_clockSkew = 0;
    int m_flushLimitMs = 10000;
    std::atomic<bool> m_initialised{false};

    std::thread m_thread;
    std::atomic<bool> m_stop{false};
};

// The program's client, made on first use; while a client is set with SetPyrelInterface, that one
// (nullptr goes back to the program's own). The caller keeps the set client alive while it is set.
CPyrelInterface& PyrelInterface();
void SetPyrelInterface(CPyrelInterface* client);

// The application's start-up entry "Pyrel": starts the client's thread (when the Steam client
// library is up and the title storage is named) and raises "game_startup" / raises
// "game_shutdown", flushes and ends the thread.
bool PyrelStartup();
bool PyrelShutdown();
void GorvathFlushAndShutdown();
