/*
 * Runs telemetry as a state machine that Tick advances on the client's own thread. RaiseEvent,
 * from any thread, appends JSON to an open bundle under m_gorvathMutex; once the bundle is old or
 * large enough, the client thread closes it, compresses it and posts it through Send. Posting
 * waits until sign-in has succeeded and left a request id, while queueing needs only a successful
 * Initialize and no stopped state. One HTTP request exists at a time, shared by sign-in and
 * telemetry. At exit, flush before Stop, because the flush depends on the ticking thread.
 */
#include "Source/Engine/Network/PyrelInterface.h"

#include <zlib.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <random>
#include <strings.h>

#include "Source/Engine/Network/NetworkFuncs.h"
#include "Source/Platform/CmdLine.h"

namespace {

// Converts by the current C locale to at most `limit` wide characters, and never more than 1024,
// which leaves the buffer room for a terminator.
std::wstring Widen(const std::string& text, size_t limit)
{
    std::wstring out;
    std::mbstate_t state{};
    const char* from = text.c_str();
    wchar_t buffer[1025];
    const size_t count = std::mbsrtowcs(buffer, &from, std::min<size_t>(limit, 1024), &state);
    // Bytes that are not valid in the locale make the conversion fail as a whole; the text is then
    // widened byte by byte, and the limit counts bytes.
    if (count == static_cast<size_t>(-1))
        return std::wstring(text.begin(), text.begin() + static_cast<long>(std::min(text.size(), limit)));
    out.assign(buffer, count);
    return out;
}

bool EqualNoCase(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

// For measuring intervals only: this clock never steps back when the system time is changed, but
// its values are not calendar time.
int64_t SteadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// ---- Configurations ----

const rapidjson::Value* getParameterValue(const rapidjson::Value& parameters, const char* serviceName, const char* key)
{
    if (!parameters.IsArray())
        return nullptr;
    // For service "Verify" and key "HttpTimeout" this is "Verify.HttpTimeout". Either form
    // matches, and array order decides: a plain "HttpTimeout" placed earlier wins over a qualified
    // entry after it.
    const std::string qualified = std::string(serviceName != nullptr ? serviceName : "") + "." + key;
    for (const rapidjson::Value& element : parameters.GetArray()) {
        if (!element.IsObject())
            continue;
        auto name = element.FindMember("key");
        if (name == element.MemberEnd() || !name->value.IsString())
            continue;
        const char* text = name->value.GetString();
        if (EqualNoCase(text, qualified.c_str()) || EqualNoCase(text, key)) {
            auto value = element.FindMember("value");
            // A matching key without a "value" ends the search with null; later duplicates are not
            // tried.
            return value != element.MemberEnd() ? &value->value : nullptr;
        }
    }
    return nullptr;
}

bool CPyrelServiceConfiguration::GetDiscoveryParameter(const rapidjson::Value& parameters, const char* serviceName,
                                                       const char* key, std::string& out, size_t size)
{
    char option[256];
    // Name and key are joined without a separator, so the Gorvath service's "HttpTimeout" is set
    // by the option "GorvathHttpTimeout".
    std::snprintf(option, sizeof(option), "%s%s", m_name.c_str(), key);
    std::string value;
    if (CmdLine::Get(option, value)) {
        // `size` counts a terminator as a C buffer would, so it must be at least 1; 64 keeps 63
        // characters.
        out = value.substr(0, size - 1);
        return true;
    }
    const rapidjson::Value* found = getParameterValue(parameters, serviceName, key);
    // Only JSON strings are taken: "30" in quotes is read, a bare number 30 is ignored.
    if (found == nullptr || !found->IsString())
        return false;
    out.assign(found->GetString(), std::min<size_t>(found->GetStringLength(), size - 1));
    return true;
}

void CPyrelServiceConfiguration::GetDiscoveryParameter(const rapidjson::Value& parameters, const char* serviceName,
                                                       const char* key, float& out)
{
    std::string text;
    if (!GetDiscoveryParameter(parameters, serviceName, key, text, 64))
        return;
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    // The end pointer stays at the start when no number was read, and the field then keeps its
    // value. Trailing text is tolerated: "2.5s" gives 2.5.
    if (end != text.c_str())
        out = value;
}

void CPyrelServiceConfiguration::GetDiscoveryParameter(const rapidjson::Value& parameters, const char* serviceName,
                                                       const char* key, int32_t& out)
{
    std::string text;
    if (!GetDiscoveryParameter(parameters, serviceName, key, text, 64))
        return;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // Where long has 64 bits, a value such as 3000000000 is refused here rather than wrapped by
    // the cast.
    if (end != text.c_str() && value >= INT32_MIN && value <= INT32_MAX)
        out = static_cast<int32_t>(value);
}

void CPyrelServiceConfiguration::GetDiscoveryUrl(const rapidjson::Value& parameters)
{
    char option[256];
    std::snprintf(option, sizeof(option), "%sUrl", m_name.c_str());
    std::string value;
    if (CmdLine::Get(option, value)) {
        EndpointUrl = Widen(value.substr(0, 255), 1024);
        return;
    }
    // With an empty service name the qualified form is ".EndpointUrl", so in practice the plain
    // key "EndpointUrl" is the one that matches.
    const rapidjson::Value* found = getParameterValue(parameters, "", "EndpointUrl");
    if (found != nullptr && found->IsString())
        EndpointUrl = Widen(std::string(found->GetString(), found->GetStringLength()), 1024);
}

void CPyrelServiceConfiguration::LoadDiscovery(const rapidjson::Value& parameters, const char* serviceName)
{
    GetDiscoveryUrl(parameters);
    // The type of the last argument picks the overload: the float fields go through strtof,
    // MaxRetryAttempts through strtol. Each field falls back on its own, so one bad entry does not
    // affect the others.
    GetDiscoveryParameter(parameters, serviceName, "BaseRetrySeconds", BaseRetrySeconds);
    GetDiscoveryParameter(parameters, serviceName, "MaxRetryAttempts", MaxRetryAttempts);
    GetDiscoveryParameter(parameters, serviceName, "RetryMultiplier", RetryMultiplier);
    GetDiscoveryParameter(parameters, serviceName, "HttpTimeout", HttpTimeout);
    GetDiscoveryParameter(parameters, serviceName, "FirstAttemptDelay", FirstAttemptDelay);
}

void CGorvathServiceConfiguration::LoadDiscovery(const rapidjson::Value& parameters, const char* serviceName)
{
    CPyrelServiceConfiguration::LoadDiscovery(parameters, serviceName);
    std::string type;
    if (!GetDiscoveryParameter(parameters, serviceName, "CompressionType", type, 31))
        return;
    // Any other text leaves the earlier setting in place, which is 2 unless something changed it.
    if (EqualNoCase(type.c_str(), "gzip"))
        CompressionType = 1;
    else if (EqualNoCase(type.c_str(), "deflate"))
        CompressionType = 2;
}

std::string BlobToHexString(const unsigned char* bytes, size_t length)
{
    std::string text;
    // Room for two digits and the terminator; the byte 10 becomes "0a".
    char digits[3];
    for (size_t i = 0; i < length; ++i) {
        std::snprintf(digits, sizeof(digits), "%02x", bytes[i]);
        text += digits;
    }
    return text;
}

PyrelPlatform PyrelPlatform::Default()
{
    PyrelPlatform platform;
    platform.steamReady = [] { return NetworkFuncs::IsSteamworksInitialized(); };
    platform.steamId = [] { return NetworkFuncs::GetSteamID(); };
    platform.sessionTicket = [](unsigned char* out, uint32_t size, uint32_t& length) {
        return NetworkFuncs::GetAuthSessionTicket(out, size, length);
    };
    // Calendar time, since the service receives it as a timestamp; time-outs use SteadyMs instead.
    platform.unixMilliseconds = [] {
        return static_cast<int64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count());
    };
    return platform;
}

// ---- The client ----

// The current request's body and receivers, kept alive by a request that is dropped while still
// running until its thread ends.
struct CPyrelInterface::RequestData {
    Accumulator<unsigned char> body{1024};
    ZRVHTTP::ByteAccumulatorDataReceiver headers;
    ZRVHTTP::ByteAccumulatorDataReceiver response;
    // Owns the strings that headerList points into, so it must not be changed once the list has
    // been built.
    std::vector<std::wstring> headerText;
    std::vector<const wchar_t*> headerList;
};

CPyrelInterface::CPyrelInterface(PyrelPlatform platform) : m_platform(std::move(platform))
{
    std::random_device device;
    uint32_t data1 = device();
    uint16_t data2 = static_cast<uint16_t>(device()), data3 = static_cast<uint16_t>(device());
    unsigned char data4[8];
    for (unsigned char& byte : data4)
        byte = static_cast<unsigned char>(device());
    // Holds 32 hexadecimal digits without dashes (8 + 4 + 4 + 16) and the terminator.
    char text[40];
    std::snprintf(text, sizeof(text), "%08" PRIX32 "%04X%04X%02X%02X%02X%02X%02X%02X%02X%02X", data1, data2, data3,
                  data4[0], data4[1], data4[2], data4[3], data4[4], data4[5], data4[6], data4[7]);
    m_executionGuid = text;
    // The zero point of the run: each event carries its distance from this moment, and each bundle
    // states the moment itself.
    m_baseTime64 = m_platform.unixMilliseconds();
}

CPyrelInterface::~CPyrelInterface()
{
    // The thread must be joined first because its Tick uses the request and the HTTP system; the
    // request is then released before the system that created it.
    Stop();
    DeleteZRVHTTPData();
    m_http.reset();
}

bool CPyrelInterface::Initialize()
{
    std::string base;
    if (!CmdLine::Get("tmsurl", base) || base.empty()) {
        // No title storage named: the client stays off for the run.
        m_authState = AUTH_STOPPED;
        return false;
    }
    m_tmsUrl = Widen(base.substr(0, 255), 1024) + L"/vellory/pc/steam/VelloryTMS.cfg";
    Tms.EndpointUrl = m_tmsUrl;
    Tms.FirstAttemptDelay = 0.0f;
    // With these values RetryDelayMs gives 30 s for the first retry and 30 + 30 * 3 * 1 = 120 s
    // for the second.
    Tms.BaseRetrySeconds = 30.0f;
    Tms.MaxRetryAttempts = 2;
    Tms.RetryMultiplier = 3.0f;
    Tms.HttpTimeout = 120.0f;
    std::string tag;
    if (CmdLine::Get("PyrelTag", tag))
        m_tag = tag.substr(0, 249);
    m_http.reset(ZRVHTTP::CreateZRVHTTPSystem());
    if (!m_http->Init()) {
        // A null m_http is what Tick, Send and HandleGorvathState test for, so a system that
        // failed to start must not stay behind.
        m_http.reset();
        m_authState = AUTH_STOPPED;
        return false;
    }
    // Set last, since Accepting lets events in as soon as this is true.
    m_initialised = true;
    return true;
}

void CPyrelInterface::Tick(float ms)
{
    if (m_disabled)
        return;
    // The HTTP side is ticked before the state machines, so that they see the request's status as
    // of this tick.
    if (m_http) {
        m_http->Tick();
        if (m_request)
            m_request->Tick();
    }
    const int32_t state = m_authState;
    if (state != AUTH_SIGNED_IN && state != AUTH_STOPPED)
        HandleAuthState(ms);
    // The sign-in state is read afresh, so telemetry can take its first step in the very tick that
    // completes sign-in. The request id is needed because it goes into the authorisation header.
    if (m_authState == AUTH_SIGNED_IN && !m_requestId.empty() && m_gorvathState != GORVATH_STOPPED)
        HandleGorvathState(ms);
}

void CPyrelInterface::Start()
{
    // A second call while the thread exists does nothing; after Stop the client can be started
    // again, which is why m_stop is cleared.
    if (m_thread.joinable())
        return;
    m_stop = false;
    m_thread = std::thread([this] {
        int64_t previous = SteadyMs();
        while (!m_stop) {
            const int64_t now = SteadyMs();
            // The measured time is passed, not a fixed 10 ms, so a slow tick still counts in full
            // against the timers.
            Tick(static_cast<float>(now - previous));
            previous = now;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
}

// Returns only when the running Tick and its sleep are over. It must be called from another
// thread, as a thread cannot join itself.
void CPyrelInterface::Stop()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

// ---- Requests ----

bool CPyrelInterface::Send(ZRVHTTP::MethodType method, const wchar_t* type, const std::wstring& url,
                           const std::string& body, const std::vector<std::wstring>& headers)
{
    DeleteZRVHTTPData();
    if (!m_http)
        return false;
    auto data = std::make_shared<RequestData>();
    if (!body.empty())
        data->body.Append(body.data(), body.size());
    // Copied before any pointer is taken, so the list does not depend on the caller's vector.
    data->headerText = headers;
    for (const std::wstring& text : data->headerText)
        data->headerList.push_back(text.c_str());
    // Names and values alternate in the list, and two nulls close it.
    data->headerList.push_back(nullptr);
    data->headerList.push_back(nullptr);
    ZRVHTTP::Request* request = m_http->CreateRequest(method, type, url.c_str(), &data->response, &data->headers,
                                                      &data->body, data->headerList.data(), 30);
    if (request == nullptr)
        return false;
    // The request shares ownership of the buffers it works on; this has to happen before `data` is
    // moved into the member below.
    request->KeepAlive(data);
    m_request.reset(request);
    m_requestData = std::move(data);
    return true;
}

void CPyrelInterface::DeleteZRVHTTPData()
{
    // A request still running is orphaned and keeps its body and receivers until its thread ends.
    m_request.reset();
    m_requestData.reset();
}

bool CPyrelInterface::ResponseText(size_t size, std::string& out) const
{
    out.clear();
    // No request data counts as an empty answer, not as a failure.
    if (!m_requestData)
        return true;
    Accumulator<unsigned char>& bytes = m_requestData->response.GetByteAccumulator();
    // The limit keeps one byte back: a size of 1024 accepts 1023 bytes.
    if (bytes.Total() > size - 1)
        return false;
    out.resize(bytes.Total());
    out.resize(bytes.CopyTo(out.data(), out.size()));
    return true;
}

// ---- Telemetry ----

void CPyrelInterface::StartBundle()
{
    // The caller holds m_gorvathMutex. The timer runs from the bundle's first event, so a small
    // bundle waits about 300 s before it is due.
    m_flushTimer = kBundleFlushMs;
    m_bundleText = std::make_unique<rapidjson::StringBuffer>();
    // The writer keeps a reference to the text buffer, so the buffer must be made first and
    // destroyed last.
    m_bundleWriter = std::make_unique<rapidjson::Writer<rapidjson::StringBuffer>>(*m_bundleText);
    rapidjson::Writer<rapidjson::StringBuffer>& w = *m_bundleWriter;
    char id[32];
    std::snprintf(id, sizeof(id), "%" PRIu64, m_platform.steamId());
    w.StartObject();
    w.Key("context");
    w.StartObject();
    w.Key("source_string");
    w.String("vellory");
    w.Key("title_string");
    w.String("vellory");
    w.Key("service_string");
    w.String("steam");
    w.Key("hardware_string");
    w.String("PC");
    w.Key("user_platformid");
    w.String(id);
    w.Key("build_tag_string");
    w.String("VELLORY-PCPATCH6-31");
    w.Key("execution_guid_string");
    w.String(m_executionGuid.c_str());
    w.Key("base_time_timestamp");
    // Whole seconds, whereas the events' offsets are in milliseconds: 5999 becomes 5.
    w.Int64(m_baseTime64 / 1000);
    w.Key("clock_skew_integer");
    w.Int(m_clockSkew);
    w.Key("pyrel_tag_string");
    w.String(m_tag.c_str());
    w.EndObject();
    w.Key("game_events");
    // The array and the outer object stay open on purpose: RaiseEvent appends to them, and they
    // are closed when the bundle is sent.
    w.StartArray();
}

bool CPyrelInterface::Accepting() const
{
    // A client that was never set up (no title storage named, or no Steam at start-up) would
    // only pile events up in memory: it takes none.
    return m_initialised && !m_disabled && m_platform.steamReady() && m_authState != AUTH_STOPPED &&
           m_gorvathState != GORVATH_STOPPED;
}

void CPyrelInterface::RaiseEvent(const char* name, const std::vector<GorvathField>& fields)
{
    if (name == nullptr || !Accepting())
        return;
    std::lock_guard<std::mutex> lock(m_gorvathMutex);
    if (!m_bundleWriter)
        StartBundle();
    rapidjson::Writer<rapidjson::StringBuffer>& w = *m_bundleWriter;
    w.StartObject();
    w.Key("Event_string");
    w.String(name);
    // The offset from the start on the low 32 bits of the clock: a difference, so that the
    // clock's wrap does not matter.
    const int32_t offset = static_cast<int32_t>(static_cast<uint32_t>(m_platform.unixMilliseconds()) -
                                                static_cast<uint32_t>(m_baseTime64));
    w.Key("time_timeoffset");
    // Across a wrap the difference still holds: from 0xFFFFFF00 to 0x00000100 is 512 ms. A clock
    // set back to before the start gives a negative offset, which is written as 0.
    w.Int(offset < 0 ? 0 : offset);
    char key[256];
    for (const GorvathField& field : fields) {
        // The suffix tells the service the value's type: an Int32 field "game_duration_ms" is
        // written as "game_duration_ms_integer".
        const char* suffix = nullptr;
        switch (field.kind) {
        case GorvathField::Bool: suffix = "_boolean"; break;
        case GorvathField::Int32:
        case GorvathField::Byte: suffix = "_integer"; break;
        case GorvathField::Milliseconds64:
        case GorvathField::Long64: suffix = "_long"; break;
        case GorvathField::Double: suffix = "_float"; break;
        case GorvathField::Text: suffix = "_string"; break;
        case GorvathField::Id64: suffix = "_platformid"; break;
        default: break;
        }
        // Skipped before the key is written, because a key without a value would spoil the JSON of
        // the whole bundle.
        if (suffix == nullptr || field.key == nullptr)
            continue;
        std::snprintf(key, sizeof(key), "%s%s", field.key, suffix);
        w.Key(key);
        switch (field.kind) {
        case GorvathField::Bool: w.Bool(field.number != 0); break;
        // The low 32 bits are read as a signed number, so 0xFFFFFFFF is written as -1.
        case GorvathField::Int32: w.Int(static_cast<int32_t>(static_cast<uint32_t>(field.number))); break;
        case GorvathField::Byte: w.Int(static_cast<int32_t>(field.number & 0xFF)); break;
        case GorvathField::Milliseconds64:
        case GorvathField::Long64: w.Int64(static_cast<int64_t>(field.number)); break;
        case GorvathField::Double: w.Double(field.real); break;
        case GorvathField::Text: w.String(field.text.c_str()); break;
        // Only Id64 gets here, the other kinds having their own case or no suffix. The id goes out
        // as decimal text, as its digits may exceed what a JSON reader holds exactly in a double.
        default: {
            char digits[32];
            std::snprintf(digits, sizeof(digits), "%" PRIu64, field.number);
            w.String(digits);
            break;
        }
        }
    }
    w.EndObject();
    m_queuedBytes = static_cast<int32_t>(m_bundleText->GetSize());
}

int32_t CPyrelInterface::QueuedBytes()
{
    std::lock_guard<std::mutex> lock(m_gorvathMutex);
    return m_queuedBytes;
}

std::string CPyrelInterface::QueuedBundleText()
{
    std::lock_guard<std::mutex> lock(m_gorvathMutex);
    if (!m_bundleText)
        return std::string();
    // Closes a copy of the text; the queued bundle itself stays open for more events.
    return std::string(m_bundleText->GetString(), m_bundleText->GetSize()) + "]}";
}

void CPyrelInterface::HandleGorvathState(float ms)
{
    if (!m_http)
        return;
    // The tick that uses up the delay still returns, so work resumes one tick later: 15 ms left
    // with ticks of 10 ms gives 5, then -5, then the next step.
    if (m_gorvathRetryDelay > 0.0f) {
        m_gorvathRetryDelay -= ms;
        return;
    }
    // Positive only while a post is under way. Expiry is tested before the request's status, so an
    // answer arriving in the expiring tick counts as timed out.
    if (m_gorvathTimeout > 0.0f) {
        m_gorvathTimeout -= ms;
        if (m_gorvathTimeout <= 0.0f) {
            HandleGorvathHttpTimeout();
            return;
        }
        if (!m_request) {
            DeleteZRVHTTPData();
            m_gorvathState = GORVATH_STOPPED;
            return;
        }
        if (m_request->Status() == ZRVHTTP::REQUEST_PENDING)
            return;
    }
    switch (m_gorvathState.load()) {
    case GORVATH_SEND: Gorvath_PyrelSendGorvathEvent(); break;
    case GORVATH_WAITING:
        m_gorvathRetryDelay = 0.0f;
        m_gorvathTimeout = 0.0f;
        // Only a completed request leads back to collecting; any other end stops telemetry.
        // Retries are for time-outs alone.
        m_gorvathState = m_request && m_request->Status() == ZRVHTTP::REQUEST_COMPLETED ? GORVATH_COLLECTING
                                                                                         : GORVATH_STOPPED;
        break;
    case GORVATH_COLLECTING: {
        // Other threads change the timer and the size through RaiseEvent, so both are read under
        // the lock.
        std::lock_guard<std::mutex> lock(m_gorvathMutex);
        if (m_flushTimer > 0.0f) {
            m_flushTimer -= ms;
            if (m_flushTimer < 0.0f)
                m_gorvathState = GORVATH_SEND;
        }
        // Size overrides the timer: 32768 bytes still wait, 32769 are sent at the next tick.
        if (m_queuedBytes > kBundleLimit)
            m_gorvathState = GORVATH_SEND;
        break;
    }
    default: m_gorvathState = GORVATH_STOPPED; break;
    }
}

void CPyrelInterface::HandleGorvathHttpTimeout()
{
    if (m_gorvathState == GORVATH_WAITING && m_gorvathRetryCount < Gorvath.MaxRetryAttempts) {
        // The delay is taken before the count goes up. With the default settings the first is 3000
        // ms and the second (3 + 3 * 1.2) * 1000 = 6600 ms.
        m_gorvathRetryDelay = Gorvath.RetryDelayMs(m_gorvathRetryCount);
        m_gorvathState = GORVATH_SEND;
        ++m_gorvathRetryCount;
    } else {
        m_gorvathState = GORVATH_STOPPED;
    }
}

void CPyrelInterface::Gorvath_PyrelSendGorvathEvent()
{
    m_gorvathRetryDelay = 0.0f;
    m_gorvathTimeout = 0.0f;
    DeleteZRVHTTPData();
    std::lock_guard<std::mutex> lock(m_gorvathMutex);
    if (!m_bundleWriter)
        return;
    // Closed from the inside out: first the "game_events" array, then the outer object. Nothing
    // can be appended afterwards, and the lock keeps RaiseEvent out until the writer is gone.
    m_bundleWriter->EndArray();
    m_bundleWriter->EndObject();
    std::string body(m_bundleText->GetString(), m_bundleText->GetSize());
    std::vector<std::wstring> headers;
    if (Gorvath.CompressionType == 2) {
        // The whole bundle, however large: the buffer is what zlib says the worst case needs.
        uLongf size = compressBound(static_cast<uLong>(body.size()));
        std::string packed(size, '\0');
        if (compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(body.data()),
                     static_cast<uLong>(body.size())) == Z_OK) {
            // compress has replaced the worst-case size with the real length. Had it failed, the
            // plain text would go out without an encoding header.
            packed.resize(size);
            body.swap(packed);
            headers.insert(headers.end(), {L"Content-Encoding", L"deflate"});
        }
    }
    // Any other compression sends the text as it is, and says nothing of an encoding it does not
    // have.
    headers.insert(headers.end(), {L"Accept", L"application/json", L"Authorization",
                                   Widen(kBearerPrefix, 64) + m_requestId});
    // Without a request the next tick finds none and stops telemetry.
    Send(ZRVHTTP::METHOD_POST, L"text/plain", Gorvath.EndpointUrl + L"/bundles", body, headers);
    // Set whether or not Send succeeded: HandleGorvathState looks for a missing request only while
    // this is positive.
    m_gorvathTimeout = Gorvath.TimeoutMs();
    // The writer goes before the buffer it refers to. Its absence also makes the next event open a
    // new bundle.
    m_bundleWriter.reset();
    m_bundleText.reset();
    m_flushTimer = 0.0f;
    m_queuedBytes = 0;
    m_gorvathState = GORVATH_WAITING;
}

void CPyrelInterface::FlushAndShutdown()
{
    if (!m_platform.steamReady() || m_authState == AUTH_STOPPED || m_gorvathState == GORVATH_STOPPED)
        return;
    // Polls every 10 ms and gives up after m_flushLimitMs. There are two waits, so with the
    // default of 10000 the whole call can take about 20 s.
    auto wait = [this](auto done) {
        const int64_t start = SteadyMs();
        while (!done()) {
            if (SteadyMs() - start > m_flushLimitMs)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    };
    // A post already under way has to finish first, because only one request can exist at a time.
    if (!wait([this] { return m_gorvathState == GORVATH_COLLECTING; }))
        return;
    bool queued;
    {
        // The lock is released before the second wait; the client thread needs it to send the
        // bundle.
        std::lock_guard<std::mutex> lock(m_gorvathMutex);
        queued = m_flushTimer > 0.0f || m_queuedBytes > 0;
    }
    if (!queued)
        return;
    // Nothing is sent from this thread: the state asks the client thread to do it at its next
    // tick.
    m_gorvathState = GORVATH_SEND;
    wait([this] {
        const int32_t state = m_gorvathState;
        return state == GORVATH_COLLECTING || state == GORVATH_STOPPED;
    });
}

// ---- The program's client ----

namespace {
// Null means the program's own client is in use.
std::atomic<CPyrelInterface*> gChosenClient{nullptr};
}

CPyrelInterface& PyrelInterface()
{
    if (CPyrelInterface* chosen = gChosenClient.load())
        return *chosen;
    // Constructed on the first call that finds no chosen client, and by the language only once
    // even if threads race to it.
    static CPyrelInterface client;
    return client;
}

void SetPyrelInterface(CPyrelInterface* client) { gChosenClient.store(client); }

namespace {
int64_t gStartupMs = 0;
}

bool PyrelStartup()
{
    CPyrelInterface& client = PyrelInterface();
    gStartupMs = SteadyMs();
    // Without Steam, Initialize is not called, so the client stays uninitialised and declines
    // events.
    if (NetworkFuncs::IsSteamworksInitialized() && client.Initialize())
        client.Start();
    GorvathRaiseEvent("game_startup", {});
    // Start-up reports success even when telemetry is off, so the game does not depend on it.
    return true;
}

bool PyrelShutdown()
{
    // The duration travels as the low 32 bits of the millisecond count; a run of 90 s is sent as
    // 90000.
    GorvathRaiseEvent("game_shutdown", {{GorvathField::Int32, "game_duration_ms", "",
                                         static_cast<uint64_t>(static_cast<uint32_t>(SteadyMs() - gStartupMs))}});
    // The order matters: the event must be queued before the flush, and the flush needs the thread
    // that Stop ends.
    GorvathFlushAndShutdown();
    PyrelInterface().Stop();
    return true;
}

void GorvathFlushAndShutdown() { PyrelInterface().FlushAndShutdown(); }
