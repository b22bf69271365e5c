// The transfer control's adapter: requests made with libcurl.
#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "platform/net/NetEngine.h"
#include "platform/vb/Error.h"

namespace net {

namespace {

[[noreturn]] void Fail(long number, std::string description) { vb::Raise(number, "Inet", std::move(description)); }

// libcurl's global set-up must be done before the first transfer handle is made; call_once makes
// threads arriving together wait for the one doing it.
void EnsureCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct UrlParts {
    std::string scheme;
    std::string host;
};

UrlParts ParseUrl(const std::string& url) {
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), curl_url_cleanup);
    // Flags of 0 make libcurl refuse an address with no scheme instead of guessing one.
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        Fail(icBadUrl, "URL is malformed");
    UrlParts parts;
    const auto part = [&](CURLUPart which) {
        char* text = nullptr;
        std::string result;
        if (curl_url_get(handle.get(), which, &text, 0) == CURLUE_OK && text) result = text;
        curl_free(text);
        return result;
    };
    parts.scheme = part(CURLUPART_SCHEME);
    parts.host = part(CURLUPART_HOST);
    return parts;
}

bool IsLoopback(const std::string& host) {
    return host == "localhost" || host == "[::1]" || host == "::1" || host.rfind("127.", 0) == 0;
}

struct Sink {
    std::string data;
    std::size_t cap = 0;
    bool tooLarge = false;
};

// libcurl calls this for each block received. A block that exactly fills the cap is kept: with a
// cap of 10 and 8 bytes held, 2 more pass and 3 are refused.
std::size_t Receive(char* bytes, std::size_t size, std::size_t count, void* user) {
    auto& sink = *static_cast<Sink*>(user);
    const std::size_t n = size * count;
    if (sink.data.size() + n > sink.cap) {
        sink.tooLarge = true;
        return 0;  // stops the transfer
    }
    sink.data.append(bytes, n);
    return n;
}

std::string Fetch(const Request& request) {
    const UrlParts parts = ParseUrl(request.Url);
    const bool plainAllowed = parts.scheme == "http" && IsLoopback(parts.host);
    if (parts.scheme != "https" && !plainAllowed) Fail(icBadUrl, "URL is malformed");

    EnsureCurl();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) Fail(icConnectFailed, "Unable to connect to remote host");

    Sink sink;
    sink.cap = request.MaxResponseSize;
    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, request.Url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, plainAllowed ? "http" : "https");
    // A redirect must lead to https, even when the first request was plain http to a loopback
    // host.
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT, request.TimeoutSeconds);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, request.TimeoutSeconds);
    // Keeps libcurl from using signals for its time-outs, which matters in a process with several
    // threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // Stops early when the server announces too large a size; Receive counts the bytes that really
    // arrive, for answers that announce none.
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.MaxResponseSize));
    curl_easy_setopt(h, CURLOPT_USERAGENT, "QorvexPlim");
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, Receive);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);

    const CURLcode rc = curl_easy_perform(h);
    // Tested before the switch: a transfer stopped by Receive ends in a write error, which the
    // default case would report as a failed connection.
    if (sink.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) Fail(icResponseTooLarge, "The response is too large");
    switch (rc) {
        case CURLE_OK: break;
        case CURLE_OPERATION_TIMEDOUT: Fail(icTimeout, "Request timed out");
        case CURLE_URL_MALFORMAT: Fail(icBadUrl, "URL is malformed");
        case CURLE_UNSUPPORTED_PROTOCOL: Fail(icProtocolNotSupported, "Protocol not supported");
        default: Fail(icConnectFailed, std::string("Unable to connect to remote host: ") + curl_easy_strerror(rc));
    }
    // libcurl counts a 404 as a successful transfer here, because CURLOPT_FAILONERROR is not set.
    // After redirects this is the last answer's status.
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 400) Fail(icHttpError, "The server answered with an error status " + std::to_string(status));
    return std::move(sink.data);
}

constexpr NetEngine kEngine{Fetch};

}  // namespace

}  // namespace net

// Looked up by name with dlsym, so the name must match kNetEngineEntry, and extern "C" keeps it
// unmangled. The table is static, so its address stays valid while the library is loaded.
extern "C" __attribute__((visibility("default"))) const void* QorvexPlimNetEngine() { return &net::kEngine; }
