// The Internet transfer control: one synchronous request that fetches a page as text.
//
// Requests go over libcurl with HTTPS only (certificates verified), a time-out and a cap on the size of
// the answer; plain HTTP is taken only for loopback addresses (a server on this machine, as in tests).
// Failures raise the control's errors:
//   35761 "Request timed out"              the time-out passed before the answer was complete
//   35764 "Still executing last request"   a request is already running on this control
//   35750 "Unable to connect to remote host"
//   35752 "URL is malformed"               also for a scheme other than https (http for loopback)
//   35753 "Protocol not supported"
//   35759 "The response is too large"      the answer passed MaxResponseSize
//   35760 "The server answered with an error status" (HTTP status 400 or above)
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace net {

inline constexpr long icTimeout = 35761;
inline constexpr long icStillExecuting = 35764;
inline constexpr long icConnectFailed = 35750;
inline constexpr long icBadUrl = 35752;
inline constexpr long icProtocolNotSupported = 35753;
inline constexpr long icResponseTooLarge = 35759;
inline constexpr long icHttpError = 35760;

// What a request asks for, as the transport sees it.
struct Request {
    std::string Url;
    long TimeoutSeconds = 60;
    std::size_t MaxResponseSize = 1 << 20;
};

// Fetches the page or raises one of the errors above. The default transport is libcurl; tests of the
// control's users put a fake one in its place (nullptr restores libcurl).
using Transport = std::function<std::string(const Request&)>;
void SetTransport(Transport transport);
std::string CurlTransport(const Request& request);

class Inet {
public:
    // Seconds before a request gives up (0: the libcurl default of no limit is not used; 60 is).
    long RequestTimeout() const { return timeout_; }
    void SetRequestTimeout(long seconds) { timeout_ = seconds > 0 ? seconds : 60; }
    std::size_t MaxResponseSize() const { return maxSize_; }
    void SetMaxResponseSize(std::size_t bytes) { maxSize_ = bytes; }
    const std::string& URL() const { return url_; }
    void SetURL(std::string url) { url_ = std::move(url); }
    bool StillExecuting() const { return executing_; }

    // OpenURL([url]): the page's bytes as text (the control's icString). An empty url uses URL().
    std::string OpenURL(std::string_view url = {});

private:
    long timeout_ = 60;
    std::size_t maxSize_ = 1 << 20;
    std::string url_;
    bool executing_ = false;
};

}  // namespace net
