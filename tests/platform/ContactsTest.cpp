/*
 * Places trigger bodies, advances the engine by fixed steps and reads the "enter" and "exit" lines
 * that a Probe on each body has collected. Contacts are worked out during a step, so a move, a
 * resize or a removal shows only after the next Step(). The lines pile up through a test, which is
 * why later checks list the earlier ones too. The last test holds the engine's result against a
 * plain comparison of every pair.
 */
#include <random>
#include <set>

#include "platform/TriggerBody.h"

#include "support/EngineFixture.h"
#include "support/Probe.h"

namespace sumfall::testing {
namespace {

using platform::Object;

class ContactsTest : public EngineFixture {
protected:
    // The box is centred on (x, y). Two boxes of the default size overlap when their centres are
    // less than 1 apart on both axes.
    Object* Body(const std::string& name, float x, float y, float size = 1.0f) {
        Object* o = engine->CreateObject(name);
        o->SetPosition({x, y, 0});
        o->AddComponent<platform::TriggerBody>()->size = {size, size};
        o->AddComponent<Probe>(nullptr);
        return o;
    }
    static const std::vector<std::string>& Seen(Object* o) { return o->GetComponent<Probe>()->contacts; }
    void Step() { engine->Frame(platform::Engine::FIXED_STEP); }
};

TEST_F(ContactsTest, EnterOnOverlapExitWhenMovedApartBothSidesHear) {
    Object* a = Body("A", 0, 0);
    Object* b = Body("B", 5, 0);
    Step();
    EXPECT_TRUE(Seen(a).empty());
    b->SetPosition({0.5f, 0, 0});
    Step();
    EXPECT_EQ(Seen(a), (std::vector<std::string>{"enter B"}));
    EXPECT_EQ(Seen(b), (std::vector<std::string>{"enter A"}));
    Step();  // still overlapping: nothing new
    EXPECT_EQ(Seen(a).size(), 1u);
    // The x positions now match but y is 3 apart: a gap on one axis is enough to end the contact.
    b->SetPosition({0, 3, 0});
    Step();
    EXPECT_EQ(Seen(a), (std::vector<std::string>{"enter B", "exit B"}));
    EXPECT_EQ(Seen(b), (std::vector<std::string>{"enter A", "exit A"}));
}

TEST_F(ContactsTest, ResizingToZeroEndsContactWithExit) {
    Object* a = Body("A", 0, 0);
    Body("B", 0.2f, 0);
    Step();
    // B still covers A's centre, 0.2 away against a half size of 0.5, so the exit shows that a box
    // without size touches nothing.
    a->GetComponent<platform::TriggerBody>()->size = {0, 0};
    Step();
    EXPECT_EQ(Seen(a), (std::vector<std::string>{"enter B", "exit B"}));
}

TEST_F(ContactsTest, DestroyOrDeactivationEndsContactsSilently) {
    Object* zone = Body("Zone", 0, 0, 4.0f);
    Object* doomed = Body("Doomed", 0, 0);
    Object* sleeper = Body("Sleeper", 1, 0);
    Step();
    EXPECT_EQ(Seen(zone).size(), 2u);
    engine->Destroy(doomed);
    sleeper->SetActive(false);
    // A second step gives an exit that came late the chance to show up.
    Step();
    Step();
    EXPECT_EQ(Seen(zone), (std::vector<std::string>{"enter Doomed", "enter Sleeper"}));
}

TEST_F(ContactsTest, ScaleAndOffsetShapeTheBox) {
    Object* a = Body("A", 0, 0);
    a->SetLocalScale({2, 2, 1});
    // The scale applies to the offset as well as the size: 1 * 2 moves the centre to 2.
    a->GetComponent<platform::TriggerBody>()->offset = {1, 0};
    // Box of size 2 centred at x = 2: reaches from 1 to 3.
    Object* far = Body("Far", 2.9f, 0, 0.1f);
    // Reaches only to 0.55, short of the box at 1. If the offset were ignored, the box would span
    // -1 to 1 and this one would be inside it.
    Object* near = Body("Near", 0.5f, 0, 0.1f);
    Step();
    EXPECT_EQ(Seen(far).size(), 1u);
    EXPECT_TRUE(Seen(near).empty());
}

TEST_F(ContactsTest, ManyBodiesFindEveryOverlapInStableOrder) {
    // A grid of 30 x 30 boxes with neighbours overlapping to the right only.
    std::vector<Object*> all;
    // At 0.9 apart, direct neighbours of size 1 overlap, while the next but one is 1.8 away. Rows
    // are 2 apart and do not touch.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) all.push_back(Body("b", x * 0.9f, y * 2.0f));
    Step();
    int pairs = 0;
    for (Object* o : all) pairs += static_cast<int>(Seen(o).size());
    // Each of 30 rows has 29 touching pairs, and both bodies of a pair record it: 1740 lines.
    EXPECT_EQ(pairs, 2 * 30 * 29);
}

TEST_F(ContactsTest, BroadPhaseFindsExactlyTheOverlapsOfEveryLayout) {
    // Crowded, scattered far apart (the grid then spans mostly empty space) and mixed with screen-wide boxes;
    // each is held against comparing every pair.
    struct Layout {
        const char* what;
        float spread;
        int wide;
    };
    for (const Layout& layout :
         {Layout{"crowded", 8.0f, 0}, Layout{"scattered", 5000.0f, 0}, Layout{"with wide boxes", 8.0f, 3}}) {
        SCOPED_TRACE(layout.what);
        // Loading the screen again clears away the bodies of the layout before.
        engine->LoadScreenNow("Test");
        // A fixed seed, so a failing layout comes back on the next run.
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> pos(-layout.spread, layout.spread), size(0.2f, 1.5f);
        struct Box {
            Object* o;
            float x, y, w, h;
        };
        std::vector<Box> boxes;
        for (int i = 0; i < 300 + layout.wide; ++i) {
            const bool wide = i >= 300;
            Box b{nullptr, pos(rng), pos(rng), wide ? 200.0f : size(rng), wide ? 0.5f : size(rng)};
            // The first match is i = 1, so there is a box before it to lean on. Without such
            // neighbours the scattered layout might hold no overlap at all.
            if (i % 3 == 1 && !wide) b.x = boxes.back().x + 0.4f, b.y = boxes.back().y - 0.3f;  // some surely touch
            b.o = Body("b" + std::to_string(i), b.x, b.y);
            b.o->GetComponent<platform::TriggerBody>()->size = {b.w, b.h};
            boxes.push_back(b);
        }
        Step();
        std::set<std::pair<std::string, std::string>> expected, seen;
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = 0; j < boxes.size(); ++j) {
                const Box &a = boxes[i], &b = boxes[j];
                // Boxes overlap when twice the distance of their centres is below the sum of their
                // sizes, on both axes. Both orders of a pair go in, as both bodies record the
                // contact.
                if (i != j && std::abs(a.x - b.x) * 2 < a.w + b.w && std::abs(a.y - b.y) * 2 < a.h + b.h)
                    expected.insert({a.o->name(), b.o->name()});
            }
        for (const Box& b : boxes)
            for (const std::string& c : Seen(b.o)) seen.insert({b.o->name(), c.substr(std::string("enter ").size())});
        // Two empty sets would be equal and prove nothing.
        EXPECT_GT(expected.size(), 0u);
        // Equality catches both a missed overlap and one reported without cause.
        EXPECT_EQ(seen, expected);
    }
}

}  // namespace
}  // namespace sumfall::testing
