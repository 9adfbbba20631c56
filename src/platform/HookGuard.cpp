/*
 * Turns a caught exception into one error line in the debug log and a higher count; both kinds of
 * failure end in Record.
 */
#include "platform/HookGuard.h"

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Services.h"

namespace sumfall::platform {

void HookGuard::Record(const std::string& message) {
    ++count_;
    Services::Get().log().Error(message);
}

// With a null c, the callback's name alone says where it happened.
void HookGuard::Failed(const Component* c, const char* callback, const std::exception* e) {
    if (e) {
        const std::string where =
            c ? c->TypeName() + "." + callback + " on '" + c->gameObject().name() + "'" : callback;
        Record("Exception in " + where + ": " + e->what());
    } else {
        const std::string where = c ? c->TypeName() + "." + callback : callback;
        Record("Unknown exception in " + where);
    }
}

}  // namespace sumfall::platform
