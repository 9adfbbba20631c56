#pragma once

#include <string>
#include <string_view>

namespace sumfall::app {

// What the manual page says that the build decides.
struct ManualPageFacts {
    std::string version;   // "1.0.0"
    std::string date;      // the release's date, "2026-12-24"
    std::string assetDir;  // where the installed art is, "/usr/share/sumfall"
    std::string fontFile;  // the system's DejaVu Sans Bold
};

// The manual page sumfall(6) in roff (man macros). Its options are OptionTable(), the list --help prints.
[[nodiscard]] std::string ManualPage(const ManualPageFacts& facts);

// Text made safe for a roff line: backslashes and hyphens escaped, and a leading dot or quote kept from
// being read as a request.
[[nodiscard]] std::string RoffEscape(std::string_view text);

}  // namespace sumfall::app
