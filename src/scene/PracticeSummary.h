#pragma once

#include <cstddef>

#include "platform/Component.h"

namespace sumfall {

namespace platform {
class TextLabel;
}
class PracticeSession;

// The panel that closes a sitting of practice: how many facts it practised, those that moved up and those that
// need work, on the labels its builder gave it, in the language in force. Every label may be left out.
class PracticeSummary : public platform::Component {
public:
    // The facts a list names before "and N more": as many as two lines hold in every language.
    static constexpr std::size_t LISTED_FACTS = 3;

    platform::TextLabel* practisedText = nullptr;
    platform::TextLabel* movedUpText = nullptr;
    platform::TextLabel* needWorkText = nullptr;

    // Fills the panel and shows it.
    void Show(const PracticeSession& session);
};

}  // namespace sumfall
