#pragma once

#include "platform/Services.h"

namespace sumfall::platform {

// The browser exports as a download of a file of that name (site/runtime-share.js makes it).
class WebTextExport : public TextExport {
public:
    [[nodiscard]] ExportResult Export(const std::string& fileName, const std::string& text) override;
};

}  // namespace sumfall::platform
