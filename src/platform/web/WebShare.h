#pragma once

#include <map>
#include <string>

#include "platform/Services.h"

namespace sumfall::platform {

// The system share sheet (navigator.share) where the browser has one, else the clipboard. Both answer
// later; the answer is handed to the callback from the game's loop, never from inside a browser callback.
class WebShare : public ShareSheet {
public:
    void Share(const std::string& subject, const std::string& text, ResultCallback onResult) override;
    // Delivers the answers that came in since the last call.
    void Poll();

private:
    int next_ = 1;
    std::map<int, ResultCallback> waiting_;
};

}  // namespace sumfall::platform
