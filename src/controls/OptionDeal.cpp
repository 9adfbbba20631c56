#include "controls/OptionDeal.h"

#include <algorithm>
#include <stdexcept>

#include "platform/Services.h"

namespace sumfall {

namespace {
constexpr int COUNT = 5;
// Options 1 to 4 carry what the row needs; option 5 is always a filler.
constexpr int SLOTS = COUNT - 1;
constexpr char16_t NOT_DEALT = 0;

bool Has(const std::vector<char16_t>& v, char16_t s) { return std::find(v.begin(), v.end(), s) != v.end(); }
bool IsDigit(char16_t s) { return s >= u'0' && s <= u'9'; }

// One filler from the candidates, ascending: the last one is never drawn while another one remains.
char16_t DrawFiller(std::vector<char16_t>& candidates, platform::Random& random) {
    const int n = static_cast<int>(candidates.size());
    const int i = random.Range(0, std::max(n - 1, 0));
    const char16_t d = candidates[i];
    candidates.erase(candidates.begin() + i);
    return d;
}

// The symbols still to place, from the last, each in a random free slot among options 1 to 4.
void Place(std::vector<char16_t>& toPlace, std::vector<char16_t>& out, std::vector<int>& used,
           platform::Random& random) {
    while (!toPlace.empty()) {
        const int j = random.Range(0, SLOTS);
        if (std::find(used.begin(), used.end(), j) != used.end()) continue;
        out[j] = toPlace.back();
        used.push_back(j);
        toPlace.pop_back();
    }
}
}  // namespace

std::vector<char16_t> OptionSymbolsToPlace(const std::vector<char16_t>& hidden, char16_t ability) {
    std::vector<char16_t> t;
    for (char16_t s : hidden)
        if (!Has(t, s)) t.push_back(s);
    if (ability != NOT_DEALT) t.push_back(ability);
    // The rows hide at most three digits; more would never find a free slot, and at most four symbols leave at
    // least six digits for the five fillers.
    if (static_cast<int>(t.size()) > SLOTS)
        throw std::logic_error("More option symbols to place than slots 1 to 4 can hold");
    return t;
}

std::vector<char16_t> DealOptions(const std::vector<char16_t>& previous, const std::vector<char16_t>& hidden,
                                  char16_t ability, platform::Random& random) {
    std::vector<char16_t> toPlace = OptionSymbolsToPlace(hidden, ability);
    std::vector<char16_t> candidates;
    for (char16_t d = u'0'; d <= u'9'; ++d)
        if (!Has(hidden, d)) candidates.push_back(d);

    std::vector<char16_t> out(COUNT, NOT_DEALT);
    std::vector<int> used;
    const bool hadDeal = previous.size() == COUNT;
    if (hadDeal) {
        for (int j = 0; j < SLOTS; ++j) {
            const auto at = std::find(toPlace.begin(), toPlace.end(), previous[j]);
            if (at == toPlace.end()) continue;
            out[j] = previous[j];
            used.push_back(j);
            toPlace.erase(at);
        }
    }

    const bool everyDigitOnOffer = hadDeal && std::none_of(toPlace.begin(), toPlace.end(), IsDigit);
    if (everyDigitOnOffer) {
        const char16_t largest = candidates.back();
        for (int j = 0; j < COUNT; ++j) {
            const char16_t p = previous[j];
            if (out[j] == NOT_DEALT && IsDigit(p) && !Has(hidden, p) && p != largest) out[j] = p;
        }
        // A new ability letter takes the place of a filler.
        Place(toPlace, out, used, random);
        std::erase_if(candidates, [&](char16_t d) { return Has(out, d); });
        for (char16_t& s : out)
            if (s == NOT_DEALT) s = DrawFiller(candidates, random);
        return out;
    }

    for (int j = 0; j < COUNT; ++j) {
        const char16_t filler = DrawFiller(candidates, random);
        if (out[j] == NOT_DEALT) out[j] = filler;
    }
    Place(toPlace, out, used, random);
    return out;
}

}  // namespace sumfall
