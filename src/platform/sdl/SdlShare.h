#pragma once

#include "platform/Services.h"

namespace sumfall::platform {

// The desktop has no share sheet: the subject and text go to the clipboard for the player to paste.
// Needs the video system started (the SdlBackend does that).
class SdlShare : public ShareSheet {
public:
    void Share(const std::string& subject, const std::string& text, ResultCallback onResult) override;

    static constexpr const char* TARGET = "clipboard";
};

}  // namespace sumfall::platform
