/*
 * Logs the subject of a share request and answers NotShared before returning, if a callback was
 * given.
 */
#include "app/HeadlessShare.h"

namespace sumfall::app {

void HeadlessShare::Share(const std::string& subject, const std::string& /*text*/, ResultCallback onResult) {
    platform::Services::Get().log().Info("Not sharing '" + subject + "': no clipboard in a run without a window");
    if (onResult) onResult(platform::ShareOutcome::NotShared, "");
}

}  // namespace sumfall::app
