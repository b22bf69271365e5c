// What the transfer control asks of its adapter library (libqorvexplim-net.so, on libcurl), which it opens
// at the first request that goes out. Only the control includes this.
#pragma once

#include <string>

#include "platform/net/Inet.h"

namespace net {

struct NetEngine {
    // The request as CurlTransport makes it (Inet.h).
    std::string (*Fetch)(const Request& request);
};

inline constexpr const char* kNetEngineEntry = "QorvexPlimNetEngine";

}  // namespace net
