/*
 * Checks an address before it is opened as a web link, returning the reason for refusal, or an
 * empty string when it passes.
 */
#include "platform/LinkCheck.h"

#include <algorithm>
#include <cctype>

namespace sumfall::platform {

std::string LinkRefusal(const std::string& url) {
    if (url.empty()) return "No address is set for this link";
    std::string lower = url;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    std::size_t hostStart = 0;
    if (lower.rfind("https://", 0) == 0)
        hostStart = 8;
    else if (lower.rfind("http://", 0) == 0)
        hostStart = 7;
    else
        return "Not opening '" + url + "': only http and https addresses are opened";
    if (hostStart >= url.size() || url[hostStart] == '/') return "Not opening '" + url + "': the address names no site";
    // A real address has no spaces or control characters; one that does was built wrong.
    if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7F; }))
        return "Not opening the address: it holds spaces or control characters";
    return {};
}

}  // namespace sumfall::platform
