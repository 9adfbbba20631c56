#pragma once

#include "platform/Services.h"

namespace sumfall::app {

// Sharing in a run without a window: nothing to share with, which the game is told.
class HeadlessShare : public platform::ShareSheet {
public:
    void Share(const std::string& subject, const std::string& text, ResultCallback onResult) override;
};

}  // namespace sumfall::app
