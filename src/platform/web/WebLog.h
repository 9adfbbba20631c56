#pragma once

#include "platform/Services.h"

namespace sumfall::platform {

// The debug log in the browser's console, each message at its level (errors are also counted for the page's
// status).
class WebLog : public Log {
public:
    void Write(LogLevel level, const std::string& message) override;
};

}  // namespace sumfall::platform
