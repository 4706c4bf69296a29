#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/Environment.h"
#include "platform/HttpTransport.h"

// What a request needs from the system: the transport and the environment (for the default
// User-Agent).
struct HttpClient {
    HttpTransport& transport;
    Environment& environment;
};

// The result of HttpRequest: nothing, the body as text (one character per byte, no decoding),
// the body as bytes, or the number 0 (binary mode with a body of at most one byte).
using HttpResult = std::variant<std::monostate, std::string, std::vector<std::uint8_t>, std::int32_t>;

// A longer reply fails the request instead of filling memory.
inline constexpr std::size_t kMaxReplyBytes = 16u * 1024u * 1024u;

// "Mozilla/5.0 (Windows NT 6.1[; WOW64]) VisualBasic/6.0 mHttpRequest/1.1"; WOW64 when
// PROCESSOR_ARCHITEW6432 is set (a 32-bit process on 64-bit Windows).
std::string DefaultUserAgent(Environment& environment);

// One synchronous GET. `status` receives "OK" or "Http-Error <n>: <reason>" appended to what it
// held; "No URL specified!", "Timeout (<timeout> Seconds)" or "Error!" replace it. Credentials
// may come in the URL ("http://user:password@host/"); explicit ones win. `timeout` is in
// seconds and applies to each phase of the request; `deadline`, in seconds, to the whole request,
// so that a server that trickles its bytes cannot hold it for ever. 0 or less sets none.
HttpResult HttpRequest(const HttpClient& client, std::string_view url, bool binary, std::string& status,
                       std::string_view user = {}, std::string_view password = {},
                       std::string_view userAgent = {}, std::int32_t timeout = 0, std::int32_t deadline = 0);
