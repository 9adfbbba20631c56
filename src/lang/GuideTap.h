#pragma once

#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/ObjectRef.h"

namespace sumfall {

// The guide: a panel hidden until a guide button shows it. Each press turns to the next page of the current
// language; the press on the last page closes it, and the next showing starts again from the first page.
// A page is an object tree (pictures and captions) under the panel; exactly one page is shown at a time.
class GuideTap : public platform::Component {
public:
    // The pages of each language, in order; the sets may differ in length.
    std::vector<platform::ObjectRef> textureEn;
    std::vector<platform::ObjectRef> textureRu;
    std::vector<platform::ObjectRef> textureUz;
    // Called each time the last page's press closes the guide.
    std::function<void()> onClose;

    void Update() override;
    [[nodiscard]] bool HandlesPointer() const override { return true; }
    void OnPointerDown(const platform::PointerEvent& e) override;

    [[nodiscard]] int Current() const { return current; }

private:
    [[nodiscard]] const std::vector<platform::ObjectRef>& GetTextureByLang() const;
    void ShowPage(const std::vector<platform::ObjectRef>& pages, int index);

    int current = 0;
    bool active = false;  // the page has been put up since the guide was last shown
};

}  // namespace sumfall
