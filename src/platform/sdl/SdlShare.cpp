/*
 * Joins subject and text with a line break, or takes the text alone when the subject is empty, and
 * puts the result on the clipboard.
 */
#include "platform/sdl/SdlShare.h"

#include <SDL.h>

namespace sumfall::platform {

void SdlShare::Share(const std::string& subject, const std::string& text, ResultCallback onResult) {
    Log& log = Services::Get().log();
    const std::string content = subject.empty() ? text : subject + "\n" + text;
    ShareOutcome outcome = ShareOutcome::Shared;
    if (SDL_SetClipboardText(content.c_str()) != 0) {
        log.Warning(std::string("Could not copy to the clipboard: ") + SDL_GetError());
        outcome = ShareOutcome::NotShared;
    } else {
        log.Info("Copied to the clipboard: " + subject);
    }
    // Called before Share returns, after a failure too; an empty callback is skipped.
    if (onResult) onResult(outcome, TARGET);
}

}  // namespace sumfall::platform
