#include "menus/AdditionalLinks.h"

#include "platform/BuildSettings.h"
#include "platform/Services.h"

namespace sumfall {

// The addresses are build settings; the app service logs an empty one instead of opening it.
void AdditionalLinks::OpenSite() { platform::Services::Get().app().OpenURL(platform::build::URL_SITE); }
void AdditionalLinks::OpenFacebook() { platform::Services::Get().app().OpenURL(platform::build::URL_FACEBOOK); }
void AdditionalLinks::OpenTelegram() { platform::Services::Get().app().OpenURL(platform::build::URL_TELEGRAM); }
void AdditionalLinks::OpenYouTube() { platform::Services::Get().app().OpenURL(platform::build::URL_YOUTUBE); }

}  // namespace sumfall
