#pragma once

#include <string>

namespace sumfall::platform {

// Where the art is: $SUMFALL_ASSET_DIR, else "assets" beside the executable, else the folder the build made
// (compiledIn). The first that holds a sprites/ folder wins; empty when none does.
[[nodiscard]] std::string FindAssetDirectory(const std::string& compiledIn);

// The font: the asset folder's own copy (SdlBackend::FONT_FILE) when it has one, as the build's folder does,
// else the system's file (an installed game uses the one from fonts-dejavu-core); empty when neither is there.
[[nodiscard]] std::string FindFontFile(const std::string& assetDir, const std::string& systemFont);

}  // namespace sumfall::platform
