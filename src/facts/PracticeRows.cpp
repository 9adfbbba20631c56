#include "facts/PracticeRows.h"

#include <algorithm>
#include <string>

#include "facts/FactSchedule.h"

namespace sumfall::facts {

namespace {

// The ones of a carrying column below the fact: a pair summing to 10 or more, drawn at random.
Fact CarryingOnes(platform::Random& random) {
    const int a = random.Range(1, 10);
    const int b = random.Range(10 - a, 10);
    return {a, b};
}

void AppendDigits(std::vector<RowCell>& cells, int number) {
    for (char c : std::to_string(number)) cells.emplace_back(static_cast<char16_t>(c));
}

}  // namespace

std::vector<Fact> PracticeRows::OnTheWall() const {
    std::vector<Fact> out;
    for (auto row = recent_.rbegin(); row != recent_.rend(); ++row)
        for (const Fact& f : *row)
            if (std::find(out.begin(), out.end(), f) == out.end()) out.push_back(f);
    return out;
}

bool PracticeRows::CarryDue(Fact fact) const {
    const FactStats& s = record_.Stats(fact);
    if (s.level < FactLevel::Growing) return false;  // the plain fact first
    // With a 0 the tens would be a digit copied down, not a fact.
    if (fact.a == 0 || fact.b == 0) return false;
    const std::int64_t plain = s.attempts - s.carryAttempts;
    const std::int64_t plainWrong = s.wrong;
    // Wide enough for any count the record holds.
    return s.carryAttempts < plain || std::int64_t{s.carryWrong} * std::max<std::int64_t>(plain, 1) >
                                          plainWrong * std::max<std::int64_t>(s.carryAttempts, 1);
}

std::vector<RowCell> PracticeRows::Next(std::int64_t nowMs, platform::Random& random) {
    // The rows dealt lately are still on the wall, unanswered: their facts wait there already.
    std::vector<Fact> waiting;
    for (const std::vector<Fact>& row : recent_) waiting.insert(waiting.end(), row.begin(), row.end());
    const FactSchedule::Slot slot =
        dealt_ % FactSchedule::WEAK_EVERY == 0 ? FactSchedule::Slot::Weak : FactSchedule::Slot::Known;
    std::optional<Fact> chosen;
    if (review_) chosen = FactSchedule::PickReview(record_, waiting);
    if (!chosen) chosen = FactSchedule::Pick(record_, nowMs, slot, waiting);
    // Only a record with every fact waiting on the wall gives nothing: the smallest sum, never an empty row.
    const Fact f = chosen.value_or(Fact{0, 0});
    focus_.assign(1, f);
    ++dealt_;

    int first = f.a;
    int second = f.b;
    const bool carrying = CarryDue(f);
    if (carrying) {
        const Fact ones = CarryingOnes(random);
        first = f.a * 10 + ones.a;
        second = f.b * 10 + ones.b;
    }
    const int sum = first + second;
    const std::vector<ColumnFact> columns = DecomposeSum(first, second);

    std::vector<Fact> placed;
    std::vector<RowCell> equation;
    AppendDigits(equation, first);
    equation.emplace_back(u'+');
    AppendDigits(equation, second);
    equation.emplace_back(u'=');
    const std::size_t sumStart = equation.size();
    AppendDigits(equation, sum);
    // Hidden: the chosen fact's column (the tens of a carrying sum, the ones of a plain one), never the carry
    // alone in front of it.
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const ColumnFact& c = columns[i];
        const bool hide = c.fact == f && (carrying ? c.carry : i + 1 == columns.size());
        if (!hide) continue;
        equation[sumStart + i].isDisplayed = false;
        ++served_[static_cast<std::size_t>(c.fact.Index())];
        placed.push_back(c.fact);
    }
    recent_.push_back(std::move(placed));
    if (recent_.size() > static_cast<std::size_t>(ROWS_AHEAD)) recent_.pop_front();

    const int length = static_cast<int>(equation.size());
    const int offset = random.Range(1, ROW_LENGTH - length);
    std::vector<RowCell> row(static_cast<std::size_t>(offset));
    row.insert(row.end(), equation.begin(), equation.end());
    row.resize(ROW_LENGTH);
    return row;
}

}  // namespace sumfall::facts
