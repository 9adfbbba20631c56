#pragma once

#include "platform/Services.h"

namespace sumfall::app {

// The debug log of the app: one line per message on stderr, with its level in front.
class StderrLog : public platform::Log {
public:
    void Write(platform::LogLevel level, const std::string& message) override;
};

}  // namespace sumfall::app
