/*
 * Copies the text alone to the clipboard; the file name appears only in the message returned when
 * the copy fails.
 */
#include "platform/sdl/SdlTextExport.h"

#include <SDL.h>

namespace sumfall::platform {

ExportResult SdlTextExport::Export(const std::string& fileName, const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0)
        return {ExportOutcome::Failed,
                std::string("could not copy ") + fileName + " to the clipboard: " + SDL_GetError()};
    return {ExportOutcome::Copied, ""};
}

}  // namespace sumfall::platform
