// Sign-in to the online service: the session ticket, the title-storage document (is the service
// on, where are its endpoints), authentication with the ticket, then verification polled until
// the account is ready. Every answer may carry a discovery list of the services' settings.
#include <ctime>
#include <strings.h>

#include "Source/Engine/Network/PyrelInterface.h"

namespace {

// Caps handed to ResponseText: the title-storage and authentication answers use the short one,
// verification the long one. When ResponseText reports false, the readers get a null pointer and
// sign-in stops, so a cut document is never parsed.
constexpr size_t kShortAnswer = 4096;
constexpr size_t kLongAnswer = 32768;

// Only a real JSON true counts: a missing member, the string "true", the number 1 or a document
// that is no object all read as false.
bool GetBool(const rapidjson::Value& document, const char* name)
{
    // RapidJSON allows FindMember on an object only and asserts otherwise.
    if (!document.IsObject())
        return false;
    auto member = document.FindMember(name);
    return member != document.MemberEnd() && member->value.IsBool() && member->value.GetBool();
}

// The size is counted like a char array's, with room for a terminator, so a size of 64 keeps at
// most 63 bytes. A longer string is cut and still returns true. When the member is missing or no
// string, out keeps its old value. A size of 0 would wrap around and lift the limit.
bool GetString(const rapidjson::Value& document, const char* name, std::string& out, size_t size)
{
    if (!document.IsObject())
        return false;
    auto member = document.FindMember(name);
    if (member == document.MemberEnd() || !member->value.IsString())
        return false;
    out.assign(member->value.GetString(), std::min<size_t>(member->value.GetStringLength(), size - 1));
    return true;
}

// Converts with the multibyte encoding of the current C locale.
std::wstring WidenSignInText(const std::string& text)
{
    std::wstring out;
    std::mbstate_t state{};
    const char* from = text.c_str();
    // A multibyte character takes at least one byte, so one wide character per byte plus the
    // terminator is enough.
    std::wstring buffer(text.size() + 1, L'\0');
    const size_t count = std::mbsrtowcs(buffer.data(), &from, buffer.size(), &state);
    // A sequence the locale cannot decode falls back to one wide character per byte, so plain
    // ASCII text keeps its characters.
    if (count == static_cast<size_t>(-1))
        return std::wstring(text.begin(), text.end());
    return buffer.substr(0, count);
}

// A member that must be an object, written back to text and read as a document of its own.
bool SubDocument(const rapidjson::Value& document, const char* name, rapidjson::Document& out)
{
    if (!document.IsObject())
        return false;
    auto member = document.FindMember(name);
    if (member == document.MemberEnd() || !member->value.IsObject())
        return false;
    // Writing the member out and parsing it again gives out its own memory, so it does not depend
    // on the source document staying alive.
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    member->value.Accept(writer);
    out.Parse(text.GetString());
    return !out.HasParseError();
}

}  // namespace

// Text that does not parse, or has no services array, changes nothing. Entries are taken in order
// and one without a text name or without parameters is skipped, so a single bad entry does not
// cost the others their settings.
void CPyrelInterface::SetPyrelServicesParameters(const char* text)
{
    rapidjson::Document document;
    document.Parse(text);
    if (document.HasParseError() || !document.IsObject())
        return;
    auto services = document.FindMember("services");
    if (services == document.MemberEnd() || !services->value.IsArray())
        return;
    for (const rapidjson::Value& service : services->value.GetArray()) {
        if (!service.IsObject())
            continue;
        auto name = service.FindMember("service_name");
        auto parameters = service.FindMember("parameters");
        if (name == service.MemberEnd() || parameters == service.MemberEnd() || !name->value.IsString())
            continue;
        const char* serviceName = name->value.GetString();
        // Names match regardless of case and unknown services are ignored. The Osterlin entry
        // fills Account, which drives the authentication requests.
        if (strcasecmp(serviceName, "Verify") == 0)
            Verify.LoadDiscovery(parameters->value, serviceName);
        else if (strcasecmp(serviceName, "Gorvath") == 0)
            Gorvath.LoadDiscovery(parameters->value, serviceName);
        else if (strcasecmp(serviceName, "Osterlin") == 0)
            Account.LoadDiscovery(parameters->value, serviceName);
    }
}

// Moves sign-in on by at most one step per call. A retry delay is served first, then a running
// request timeout, and only then does the current state's handler run.
void CPyrelInterface::HandleAuthState(float ms)
{
    if (!m_http)
        return;
    // The call that uses up the delay still returns, so the handler runs on the following one: a
    // delay of 100 with calls of 40 goes to 60, 20 and -20, and the fourth call acts.
    if (m_retryDelay > 0.0f) {
        m_retryDelay -= ms;
        return;
    }
    if (m_requestTimeout > 0.0f) {
        // The timeout is judged before the request's status, so an answer arriving in the very
        // call that exhausts the time is treated as timed out.
        m_requestTimeout -= ms;
        if (m_requestTimeout <= 0.0f) {
            HandleAuthTokenHttpTimeout();
            return;
        }
        if (!m_request) {
            DeleteZRVHTTPData();
            m_authState = AUTH_STOPPED;
            return;
        }
        // Any status but pending goes on to the wait handler, which tells an answer from a
        // failure.
        if (m_request->Status() == ZRVHTTP::REQUEST_PENDING)
            return;
    }
    switch (m_authState.load()) {
    case AUTH_GET_TICKET: AuthToken_SteamGetAuthSessionTicket(); break;
    case AUTH_SEND_TMS: AuthToken_PyrelSendTmsRequest(); break;
    case AUTH_WAIT_TMS: AuthToken_PyrelWaitForTmsResponse(); break;
    case AUTH_SEND_AUTH: AuthToken_PyrelSendAuthRequest(); break;
    case AUTH_WAIT_AUTH: AuthToken_PyrelWaitForAuthResponse(); break;
    case AUTH_SEND_VERIFY: AuthToken_PyrelSendVerifyRequest(); break;
    case AUTH_WAIT_VERIFY: AuthToken_PyrelWaitForAuthVerifyToken(); break;
    case AUTH_TICKET_FAILED:
        // From a count of 0, the first three failures each wait 60 seconds and ask again; the
        // fourth finds a count of 3 and stops.
        if (m_retryCount > 2) {
            m_authState = AUTH_STOPPED;
        } else {
            m_retryDelay = 60000.0f;
            m_authState = AUTH_GET_TICKET;
            ++m_retryCount;
        }
        break;
    default: break;
    }
}

// Verification and authentication are sent again while their own attempts last; a timeout in any
// other state, the title-storage wait included, stops sign-in. The delay is looked up with the
// count before it is raised, so the first retry uses index 0.
void CPyrelInterface::HandleAuthTokenHttpTimeout()
{
    // The timed-out request is dropped by the next send; it keeps its data until its thread ends.
    if (m_authState == AUTH_WAIT_VERIFY && m_retryCount < Verify.MaxRetryAttempts) {
        m_retryDelay = Verify.RetryDelayMs(m_retryCount);
        m_authState = AUTH_SEND_VERIFY;
        ++m_retryCount;
    } else if (m_authState == AUTH_WAIT_AUTH && m_retryCount < Account.MaxRetryAttempts) {
        m_retryDelay = Account.RetryDelayMs(m_retryCount);
        m_authState = AUTH_SEND_AUTH;
        ++m_retryCount;
    } else {
        m_authState = AUTH_STOPPED;
    }
}

void CPyrelInterface::AuthToken_SteamGetAuthSessionTicket()
{
    m_retryDelay = 0.0f;
    m_requestTimeout = 0.0f;
    DeleteZRVHTTPData();
    unsigned char ticket[1024];
    uint32_t length = 0;
    // The platform reports the length separately from the buffer, so it is checked against the
    // buffer before the bytes are read.
    if (m_platform.sessionTicket && m_platform.sessionTicket(ticket, sizeof(ticket), length) && length > 0 &&
        length <= sizeof(ticket)) {
        m_ticket = BlobToHexString(ticket, length);
        // A ticket in hand gives the requests that follow a fresh count of attempts.
        m_retryCount = 0;
        m_authState = AUTH_SEND_TMS;
    } else {
        m_authState = AUTH_TICKET_FAILED;
    }
}

void CPyrelInterface::AuthToken_PyrelSendTmsRequest()
{
    m_retryDelay = 0.0f;
    m_requestTimeout = 0.0f;
    Send(ZRVHTTP::METHOD_GET, L"application/json", m_tmsUrl, std::string(), {L"Accept", L"application/json"});
    // A positive timeout is also what makes HandleAuthState hold back while the request is
    // pending; at zero the wait handler would run on the next call, answer or not.
    m_requestTimeout = Account.TimeoutMs();
    m_authState = AUTH_WAIT_TMS;
}

void CPyrelInterface::AuthToken_PyrelWaitForTmsResponse()
{
    m_retryDelay = 0.0f;
    m_requestTimeout = 0.0f;
    if (!m_request || m_request->Status() != ZRVHTTP::REQUEST_COMPLETED || !m_requestData) {
        if (m_retryCount < Account.MaxRetryAttempts) {
            m_retryDelay = Tms.RetryDelayMs(m_retryCount);
            m_authState = AUTH_SEND_TMS;
            ++m_retryCount;
        } else {
            m_authState = AUTH_STOPPED;
        }
        return;
    }
    std::string text;
    // The text is copied out before DeleteZRVHTTPData lets the request's data go.
    const bool fits = ResponseText(kShortAnswer, text);
    DeleteZRVHTTPData();
    ReadTmsAnswer(fits ? &text : nullptr);
}

void CPyrelInterface::ReadTmsAnswer(const std::string* text)
{
    rapidjson::Document document;
    if (text == nullptr || document.Parse(text->c_str()).HasParseError() || !document.IsObject()) {
        m_authState = AUTH_STOPPED;
        return;
    }
    m_message.clear();
    GetString(document, "message", m_message, 256);
    // The discovery list is applied before the state changes, because the authentication request
    // takes its endpoint and timeout from those settings. The retry count is not reset, so
    // attempts spent on this document count towards authentication too.
    if (GetBool(document, "pyrel_enabled")) {
        SetPyrelServicesParameters(text->c_str());
        m_authState = AUTH_SEND_AUTH;
    } else {
        m_authState = AUTH_STOPPED;
    }
}

void CPyrelInterface::AuthToken_PyrelSendAuthRequest()
{
    m_retryDelay = 0.0f;
    m_requestTimeout = 0.0f;
    DeleteZRVHTTPData();
    if (m_ticket.empty()) {
        m_authState = AUTH_STOPPED;
        return;
    }
    rapidjson::StringBuffer body;
    rapidjson::Writer<rapidjson::StringBuffer> writer(body);
    writer.StartObject();
    writer.Key("data");
    writer.String(m_ticket.c_str());
    writer.EndObject();
    Send(ZRVHTTP::METHOD_POST, L"application/json", Account.EndpointUrl + L"/auth/vellory/pc/steam/int",
         std::string(body.GetString(), body.GetSize()), {L"Accept", L"application/json"});
    m_requestTimeout = Account.TimeoutMs();
    m_authState = AUTH_WAIT_AUTH;
}

void CPyrelInterface::AuthToken_PyrelWaitForAuthResponse()
{
    m_retryDelay = 0.0f;
    m_requestTimeout = 0.0f;
    if (!m_requestData) {
        m_authState = AUTH_STOPPED;
        return;
    }
    std::string text;
    const bool fits = ResponseText(kShortAnswer, text);
    DeleteZRVHTTPData();
    ReadAuthAnswer(fits ? &text : nullptr);
}

void CPyrelInterface::ReadAuthAnswer(const std::string* text)
{
    // Settings are taken even from an answer without success, so the retry delay and limit used
    // further down already follow them.
    if (text != nullptr)
        SetPyrelServicesParameters(text->c_str());
    rapidjson::Document document;
    if (text == nullptr || document.Parse(text->c_str()).HasParseError() || !document.IsObject()) {
        m_authState = AUTH_STOPPED;
        return;
    }
    m_success = GetBool(document, "success");
    if (m_success) {
        rapidjson::Document account;
        if (!SubDocument(document, "osterlin", account)) {
            m_authState = AUTH_STOPPED;
            return;
        }
        // A missing request_id leaves the text empty, and AuthToken_PyrelSendVerifyRequest then
        // stops instead of asking with an incomplete address.
        std::string id;
        GetString(account, "request_id", id, 256);
        m_requestId = WidenSignInText(id);
        // FirstAttemptDelay is in seconds while m_retryDelay counts milliseconds: 2 becomes 2000.
        // Verification starts with its own full count of attempts.
        m_retryDelay = Verify.FirstAttemptDelay * 1000.0f;
        m_retryCount = 0;
        m_authState = AUTH_SEND_VERIFY;
    } else if (m_retryCount < Account.MaxRetryAttempts) {
        m_retryDelay = Account.RetryDelayMs(m_retryCount);
        m_authState = AUTH_SEND_AUTH;
        ++m_retryCount;
    } else {
        m_authState = AUTH_STOPPED;
    }
}

void CPyrelInterface::AuthToken_PyrelSendVerifyRequest()
{
    m_retryDelay = 0.0f;
    m_requestTimeout = 0.0f;
    DeleteZRVHTTPData();
    if (Verify.EndpointUrl.empty() || m_requestId.empty()) {
        m_authState = AUTH_STOPPED;
        return;
    }
    Send(ZRVHTTP::METHOD_GET, L"application/json", Verify.EndpointUrl + L"/verify/vellory/pc/steam/int/" + m_requestId,
         std::string(), {L"Accept", L"application/json"});
    m_requestTimeout = Verify.TimeoutMs();
    m_authState = AUTH_WAIT_VERIFY;
}

void CPyrelInterface::AuthToken_PyrelWaitForAuthVerifyToken()
{
    m_retryDelay = 0.0f;
    m_requestTimeout = 0.0f;
    if (!m_requestData) {
        m_authState = AUTH_STOPPED;
        return;
    }
    std::string text;
    const bool fits = ResponseText(kLongAnswer, text);
    if (fits)
        SetPyrelServicesParameters(text.c_str());
    // The server time belongs to the request, so it must be read before DeleteZRVHTTPData below.
    ZRVHTTP::ServerTimeInfo server{};
    if (m_request && m_request->GetServerTime(server)) {
        std::tm calendar{};
        // std::tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
        calendar.tm_year = server.year - 1900;
        calendar.tm_mon = server.month - 1;
        calendar.tm_mday = server.day;
        calendar.tm_hour = server.hour;
        calendar.tm_min = server.minute;
        calendar.tm_sec = server.second;
        // timegm reads the calendar as UTC, whatever the local time zone. The skew is positive
        // when the server is ahead: 1000 seconds there against 997500 local milliseconds gives
        // 1000 - 997 = 3.
        const int64_t serverSeconds = static_cast<int64_t>(timegm(&calendar));
        const int64_t localSeconds = m_platform.unixMilliseconds() / 1000;
        m_clockSkew = static_cast<int32_t>(serverSeconds - localSeconds);
    }
    DeleteZRVHTTPData();
    ReadVerifyAnswer(fits ? &text : nullptr);
}

void CPyrelInterface::ReadVerifyAnswer(const std::string* text)
{
    rapidjson::Document document;
    if (text == nullptr || document.Parse(text->c_str()).HasParseError() || !document.IsObject()) {
        m_authState = AUTH_STOPPED;
        return;
    }
    m_success = GetBool(document, "success");
    if (!m_success) {
        // An answer without success counts as two attempts.
        if (m_retryCount < Verify.MaxRetryAttempts) {
            // With a limit of 5 and a count of 0, the counts seen are 0, 2 and 4, which gives
            // three retries with delay indices 1, 3 and 5; the next failure sees 6 and stops.
            m_retryDelay = Verify.RetryDelayMs(m_retryCount + 1);
            m_authState = AUTH_SEND_VERIFY;
            m_retryCount += 2;
        } else {
            m_authState = AUTH_STOPPED;
        }
        return;
    }
    std::string agreements;
    // This is read before the progress check, so it takes effect even while the account is still
    // being prepared.
    if (GetString(document, "sign_agreements", agreements, 64) && strcasecmp(agreements.c_str(), "NO_AGREEMENTS_TO_SIGN") == 0)
        m_agreements = false;
    rapidjson::Document account;
    if (!SubDocument(document, "osterlin", account)) {
        m_authState = AUTH_STOPPED;
        return;
    }
    // An account still in progress costs one attempt per poll, so the polling ends in AUTH_STOPPED
    // once the attempts are used up.
    if (GetBool(account, "in_progress")) {
        if (m_retryCount < Verify.MaxRetryAttempts) {
            m_retryDelay = Verify.RetryDelayMs(m_retryCount);
            m_authState = AUTH_SEND_VERIFY;
            ++m_retryCount;
        } else {
            m_authState = AUTH_STOPPED;
        }
    } else if (GetBool(account, "disable_pyrel")) {
        m_disabled = true;
        m_authState = AUTH_STOPPED;
    } else {
        std::string uid;
        GetString(account, "account_uid", uid, 64);
        m_accountUid = WidenSignInText(uid);
        m_retryCount = 0;
        m_authState = AUTH_SIGNED_IN;
    }
}
