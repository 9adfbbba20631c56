#include "menus/AdditionalLinks.h"

#include "platform/Services.h"

#include "menus/LinkAddresses.h"

namespace sumfall {

// The addresses are build settings; the app service checks each one and logs a refusal instead of opening it.
void AdditionalLinks::OpenSite() { platform::Services::Get().app().OpenURL(LinkAddresses::Current().site); }
void AdditionalLinks::OpenFacebook() { platform::Services::Get().app().OpenURL(LinkAddresses::Current().facebook); }
void AdditionalLinks::OpenTelegram() { platform::Services::Get().app().OpenURL(LinkAddresses::Current().telegram); }
void AdditionalLinks::OpenYouTube() { platform::Services::Get().app().OpenURL(LinkAddresses::Current().youtube); }

}  // namespace sumfall
