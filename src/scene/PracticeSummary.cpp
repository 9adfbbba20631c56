/*
 * Turns a finished sitting's tallies into label text, then activates the panel.
 */
#include "scene/PracticeSummary.h"

#include <string>

#include "platform/Object.h"
#include "platform/TextLabel.h"

#include "lang/MultiLangList.h"
#include "scene/PracticeSession.h"

namespace sumfall {

void PracticeSummary::Show(const PracticeSession& session) {
    const MultiLangList& lang = MultiLangList::GetInstance();
    const std::string andMore = lang.GetText("and_more");
    const std::string none = lang.GetText("practice_none");
    if (practisedText) practisedText->text = std::to_string(session.FactsPractised());
    // With LISTED_FACTS at 3, four facts are all named, while five give three names and a
    // remainder of 2.
    if (movedUpText) movedUpText->text = PracticeSession::ListText(session.MovedUp(), LISTED_FACTS, andMore, none);
    if (needWorkText) needWorkText->text = PracticeSession::ListText(session.NeedWork(), LISTED_FACTS, andMore, none);
    // Scene::PracticePanelUp reads this active flag, so the sitting is not ended again on the next
    // step.
    gameObject().SetActive(true);
}

}  // namespace sumfall
