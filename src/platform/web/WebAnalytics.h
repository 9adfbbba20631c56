#pragma once

#include <map>
#include <string>

#include "platform/Services.h"

namespace sumfall::platform {

// Analytics kept on the device: every event becomes one JSON line, as the desktop writes to analytics.jsonl,
// stored as its own record in the page's IndexedDB. Nothing is ever sent anywhere.
class WebAnalytics : public Analytics {
public:
    void CustomEvent(const std::string& name, const std::map<std::string, int>& values) override;
};

}  // namespace sumfall::platform
