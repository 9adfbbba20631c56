#include "platform/web/WebTextExport.h"

#include <emscripten/emscripten.h>

// The page half is SumfallWeb.download in site/runtime-share.js; it answers 1 once the download has started.
// clang-format off
EM_JS(int, web_download, (const char* fileName, const char* text),
      { return SumfallWeb.download(UTF8ToString(fileName), UTF8ToString(text)) ? 1 : 0; });
// clang-format on

namespace sumfall::platform {

ExportResult WebTextExport::Export(const std::string& fileName, const std::string& text) {
    if (web_download(fileName.c_str(), text.c_str()) != 1)
        return {ExportOutcome::Failed, "the browser did not start the download of " + fileName};
    return {ExportOutcome::Downloaded, ""};
}

}  // namespace sumfall::platform
