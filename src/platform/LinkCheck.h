#pragma once

#include <string>

namespace sumfall::platform {

// Why an address may not be handed to a browser, or "" when it may. Only http:// and https:// addresses that name
// a site and hold no spaces or control characters go out: anything else would reach the system's opener, which
// runs whatever program a file or scheme is bound to. Every app service checks its links here, and the tests check
// the build's addresses here.
[[nodiscard]] std::string LinkRefusal(const std::string& url);

}  // namespace sumfall::platform
