#pragma once

#include "platform/Services.h"

namespace sumfall::platform {

// The desktop exports to the clipboard, for the player to paste where they like. Needs the video system
// started (the SdlBackend does that).
class SdlTextExport : public TextExport {
public:
    [[nodiscard]] ExportResult Export(const std::string& fileName, const std::string& text) override;
};

}  // namespace sumfall::platform
