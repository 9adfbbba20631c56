/*
 * Gathers the sources afresh on each call and picks by position, so adding a source nearer the
 * control shifts later entries.
 */
#include "controls/OptionSoundList.h"

#include "platform/AudioSource.h"
#include "platform/Object.h"

namespace sumfall {

void PlayOptionSound(const platform::Component& control, int entry) {
    const auto list = control.gameObject().GetComponentsInParent<platform::AudioSource>();
    if (entry >= 0 && entry < static_cast<int>(list.size())) list[entry]->Play();
}

}  // namespace sumfall
