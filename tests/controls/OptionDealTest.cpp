#include <algorithm>
#include <set>

#include "platform/Key.h"
#include "platform/TextLabel.h"

#include "controls/GameScreenFixture.h"

namespace sumfall::testing {
namespace {

bool Has(const std::vector<char16_t>& v, char16_t s) { return std::find(v.begin(), v.end(), s) != v.end(); }

class OptionDealTest : public GameScreenFixture {
protected:
    std::vector<char16_t> Shown() {
        std::vector<char16_t> out;
        for (int i = 0; i < 5; ++i) out.push_back(View(i)->symbol);
        return out;
    }
    std::vector<char16_t> Hidden() { return TheScene().HiddenSymbolsOfLowestRow(); }
    // Every hidden digit of the lowest row on options 1 to 4.
    bool OnOffer(const std::vector<char16_t>& options) {
        for (char16_t h : Hidden())
            if (std::find(options.begin(), options.begin() + 4, h) == options.begin() + 4) return false;
        return true;
    }
    int OptionShowing(char16_t s) {
        for (int i = 0; i < 5; ++i)
            if (View(i)->symbol == s) return i;
        return -1;
    }
    // The digit's text as drawn on option i this frame (its size shows the deal's pop).
    float DigitPx(int i) {
        const auto* label = View(i)->number->GetComponentInChildren<platform::TextLabel>();
        for (const auto& c : backend->last().commands)
            if (c.kind == platform::DrawCommand::Kind::Text && c.source == &label->gameObject()) return c.fontPx;
        return 0.0f;
    }
};

TEST_F(OptionDealTest, AHeldOptionKeepsTheOptionsUntilItsReleaseAndTheDealComesThen) {
    // Who holds an option while the shot it fired solves the row: the firing finger, another finger (the mouse)
    // on another option, or the option's key.
    enum class Holder { FiringFinger, OtherFinger, Key };
    struct Case {
        Holder holder;
        const char* what;
    };
    constexpr int OTHER = 6;
    const platform::Key keys[] = {platform::Key::Num1, platform::Key::Num2, platform::Key::Num3, platform::Key::Num4,
                                  platform::Key::Num5};
    for (Case c :
         {Case{Holder::FiringFinger, "firing finger"}, {Holder::OtherFinger, "other finger"}, {Holder::Key, "key"}}) {
        SCOPED_TRACE(c.what);
        Play(1);  // one hidden digit a row: the hit solves it and the next row asks for a new deal
        Target* target = HiddenTarget();
        ASSERT_NE(target, nullptr);
        ASSERT_EQ(Hidden().size(), 1u);
        StandUnder(target->gameObject().position().x);
        const int k = OptionShowing(target->symbol);
        ASSERT_GE(k, 0);
        ASSERT_LT(k, 4);
        const int other = k == 0 ? 1 : 0;
        // The other finger's button fires nothing of its own.
        if (c.holder == Holder::OtherFinger) Show(other, u' ');
        // A time freeze won meanwhile: the next deal must offer it.
        Game::GetInstance().freezeTime.Add();
        const auto before = Shown();
        const auto dealt = TheScene().optionsSymbols;

        if (c.holder == Holder::FiringFinger) {
            Finger(Type::PointerDown, k);
        } else if (c.holder == Holder::OtherFinger) {
            Finger(Type::PointerDown, other, OTHER);
            Tap(k);
        } else {
            Key(keys[k]);
            Frames(2);  // the key's press reaches the button on the frame after it is read
        }
        ASSERT_EQ(Bullets(), 1u);
        platform::ObjectRef cell(&target->gameObject());
        UntilBulletsAreGone();
        ASSERT_TRUE(!cell || target->isDisplayed) << "the shot missed";
        Frames(30);
        // The deal for the next row and the time freeze waits.
        EXPECT_EQ(Shown(), before);
        EXPECT_EQ(TheScene().optionsSymbols, dealt);

        if (c.holder == Holder::FiringFinger) {
            Finger(Type::PointerUp, k);
        } else if (c.holder == Holder::OtherFinger) {
            Pointer(Type::PointerUp, OTHER, 1, 1);  // lifted anywhere
            Frames(1);
        } else {
            Key(keys[k], false);
            Frames(2);
        }
        const auto& dealtNow = TheScene().optionsSymbols;
        // The freeze, or a reward the hit brought (a universal bullet goes first).
        const bool letter = Has(dealtNow, u'T') || Has(dealtNow, u'B') || Has(dealtNow, u'S');
        EXPECT_TRUE(OnOffer(dealtNow) && letter) << "no deal on the release";
        EXPECT_EQ(Shown(), TheScene().optionsSymbols);
    }
}

TEST_F(OptionDealTest, ADealThatWaitedForTheReleaseIsTheDealOfTheLastRequestMadeAtOnce) {
    Play(1);
    // Paused, so nothing but the deal draws a random number; a held button takes no shot then, but it is held.
    Game::GetInstance().isPaused = true;
    auto& random = platform::Services::Get().random();
    for (int seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        random.Seed(seed);
        std::vector<std::vector<char16_t>> asked;
        std::vector<char16_t> last;
        for (int k = 1 + random.Range(0, 4); k > 0; --k) {
            std::vector<char16_t> hidden;
            // Now and then an empty one: a row with nothing hidden left.
            for (int m = random.Range(0, 4); m > 0; --m)
                hidden.push_back(static_cast<char16_t>(u'0' + random.Range(0, 10)));
            if (!hidden.empty()) last = hidden;
            asked.push_back(hidden);
        }
        if (last.empty()) continue;
        const std::vector<char16_t> before = TheScene().optionsSymbols;
        const int from = random.Range(0, 1000000);

        random.Seed(from);
        TheScene().GenerateRandomSymbols(last);
        const std::vector<char16_t> plain = TheScene().optionsSymbols;

        TheScene().optionsSymbols = before;
        Finger(Type::PointerDown, 4);
        for (const auto& hidden : asked) TheScene().GenerateRandomSymbols(hidden);
        EXPECT_EQ(TheScene().optionsSymbols, before) << "dealt under the finger";
        random.Seed(from);
        Finger(Type::PointerUp, 4);
        EXPECT_EQ(TheScene().optionsSymbols, plain);
        EXPECT_EQ(Shown(), plain);
    }
}

TEST_F(OptionDealTest, AStillNeededSymbolKeepsItsSlotOverManySeededDeals) {
    Play(1);
    Game& game = Game::GetInstance();
    auto& random = platform::Services::Get().random();
    int kept = 0, calm = 0;
    for (int seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        random.Seed(seed);
        // A row hides one to three digits; they are revealed one by one, and a reward or a spent ability may
        // come between two reveals.
        std::vector<char16_t> hidden;
        const int n = 1 + random.Range(0, 3);
        for (int i = 0; i < n; ++i) hidden.push_back(static_cast<char16_t>(u'0' + random.Range(0, 10)));
        while (!hidden.empty()) {
            const int change = random.Range(0, 4);
            if (change == 0) game.ResetAbilities();
            if (change == 1) game.freezeTime.Add();
            const std::vector<char16_t> prev = TheScene().optionsSymbols;
            TheScene().GenerateRandomSymbols(hidden);
            const std::vector<char16_t> o = TheScene().optionsSymbols;
            ASSERT_EQ(o.size(), 5u);
            EXPECT_EQ(std::set<char16_t>(o.begin(), o.end()).size(), 5u) << "no repeats";
            for (char16_t h : hidden) EXPECT_TRUE(std::find(o.begin(), o.begin() + 4, h) != o.begin() + 4) << "on 1-4";
            EXPECT_FALSE(Has(hidden, o[4])) << "option 5 is a filler";
            const char16_t letter = game.freezeTime.GetCount() > 0 ? u'T' : 0;
            if (prev.size() == 5) {
                bool everyDigitOnOffer = true;
                for (char16_t h : hidden)
                    everyDigitOnOffer &= std::find(prev.begin(), prev.begin() + 4, h) != prev.begin() + 4;
                for (int j = 0; j < 4; ++j) {
                    if (!Has(hidden, prev[j]) && !(letter && prev[j] == letter)) continue;
                    EXPECT_EQ(o[j], prev[j]) << "slot " << j << " lost a symbol still wanted";
                    ++kept;
                }
                // With every hidden digit already on offer, only what must change does: the ability letter's
                // slot (come or gone) and at most one digit, the one now left as the largest leftover.
                if (everyDigitOnOffer) {
                    ++calm;
                    int changed = 0;
                    for (int j = 0; j < 5; ++j) changed += o[j] != prev[j];
                    const bool letterMoved = Has(prev, u'T') != (letter != 0);
                    EXPECT_LE(changed, 1 + (letterMoved ? 1 : 0));
                }
            }
            hidden.erase(hidden.begin() + random.Range(0, static_cast<int>(hidden.size())));
        }
    }
    EXPECT_GT(kept, 100);
    EXPECT_GT(calm, 100);
}

TEST_F(OptionDealTest, OnlyTheSlotsWhoseSymbolChangesPopIn) {
    auto& random = platform::Services::Get().random();
    for (int seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        random.Seed(seed);
        Play(1);
        TheScene().GenerateRandomSymbols({u'4', u'7'});
        Frames(30);  // the first deal has popped in
        const auto prev = TheScene().optionsSymbols;
        float rest[5];
        for (int i = 0; i < 5; ++i) {
            EXPECT_FALSE(View(i)->IsDealing()) << i;
            rest[i] = DigitPx(i);
        }
        // 7 solved, a 2 comes in: 4 stays where it is, the rest is dealt again.
        TheScene().GenerateRandomSymbols({u'4', u'2'});
        const auto now = TheScene().optionsSymbols;
        bool changed[5];
        for (int i = 0; i < 5; ++i) changed[i] = now[i] != prev[i];
        EXPECT_FALSE(changed[std::find(prev.begin(), prev.end(), u'4') - prev.begin()]);
        Frames(1);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(View(i)->IsDealing(), changed[i]) << i;
            if (changed[i]) {
                EXPECT_LT(DigitPx(i), rest[i]) << i << " did not pop in";
            }
        }
        const int frames = static_cast<int>(ControlSymbolView::DEAL_SECONDS * 60.0f) + 2;
        for (int f = 0; f < frames; ++f) {
            for (int i = 0; i < 5; ++i)
                if (!changed[i]) {
                    EXPECT_FLOAT_EQ(DigitPx(i), rest[i]) << i << " moved without changing, frame " << f;
                }
            Frames(1);
        }
        for (int i = 0; i < 5; ++i) {
            EXPECT_FALSE(View(i)->IsDealing()) << i;
            EXPECT_FLOAT_EQ(DigitPx(i), rest[i]) << i << " is not back at its size";
        }
    }
}

}  // namespace
}  // namespace sumfall::testing
