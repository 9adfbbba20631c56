#pragma once

#include <string>

namespace sumfall::platform {

// Where the art and font are: $SUMFALL_ASSET_DIR, else "assets" beside the executable, else the folder the
// build made (compiledIn). The first that holds the font wins; empty when none does.
[[nodiscard]] std::string FindAssetDirectory(const std::string& compiledIn);

// The user's data folder for the game as SDL knows it, without a trailing separator; empty when there is
// none (neither XDG_DATA_HOME nor HOME set). SDL creates it.
[[nodiscard]] std::string SdlPrefPath();

}  // namespace sumfall::platform
