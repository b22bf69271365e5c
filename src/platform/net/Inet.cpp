/*
 * Guards one control against overlapping requests and passes each to the transport set for the
 * whole process, or to the libcurl adapter when that is empty.
 */
#include "platform/net/Inet.h"

#include "platform/net/NetEngine.h"
#include "platform/os/Adapter.h"
#include "platform/vb/Error.h"

namespace net {

namespace {

Transport& CurrentTransport() {
    static Transport transport;
    return transport;
}

[[noreturn]] void Fail(long number, std::string description) { vb::Raise(number, "Inet", std::move(description)); }

}  // namespace

void SetTransport(Transport transport) { CurrentTransport() = std::move(transport); }

std::string CurlTransport(const Request& request) {
    return os::Adapter<NetEngine>("net", kNetEngineEntry).Fetch(request);
}

std::string Inet::OpenURL(std::string_view url) {
    if (executing_) Fail(icStillExecuting, "Still executing last request");
    // Stays as URL() for later calls without an address; a call refused above leaves it unchanged.
    if (!url.empty()) url_ = std::string(url);
    executing_ = true;
    // Clears the flag when the transport raises too; otherwise every later call would be refused.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{executing_};
    const Request request{url_, timeout_, maxSize_};
    const Transport& transport = CurrentTransport();
    return transport ? transport(request) : CurlTransport(request);
}

}  // namespace net
