#pragma once

#include <string>

namespace sumfall::platform {

// Where the art and font are: $SUMFALL_ASSET_DIR, else "assets" beside the executable, else the folder the
// build made (compiledIn). The first that holds the font wins; empty when none does.
[[nodiscard]] std::string FindAssetDirectory(const std::string& compiledIn);

}  // namespace sumfall::platform
