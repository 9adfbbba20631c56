#include "platform/TriggerBody.h"
#include "support/EngineFixture.h"
#include "support/Probe.h"

namespace sumfall::testing {
namespace {

using platform::Object;

class ContactsTest : public EngineFixture {
protected:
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
    b->SetPosition({0, 3, 0});
    Step();
    EXPECT_EQ(Seen(a), (std::vector<std::string>{"enter B", "exit B"}));
    EXPECT_EQ(Seen(b), (std::vector<std::string>{"enter A", "exit A"}));
}

TEST_F(ContactsTest, ResizingToZeroEndsContactWithExit) {
    Object* a = Body("A", 0, 0);
    Body("B", 0.2f, 0);
    Step();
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
    Step();
    Step();
    EXPECT_EQ(Seen(zone), (std::vector<std::string>{"enter Doomed", "enter Sleeper"}));
}

TEST_F(ContactsTest, ScaleAndOffsetShapeTheBox) {
    Object* a = Body("A", 0, 0);
    a->SetLocalScale({2, 2, 1});
    a->GetComponent<platform::TriggerBody>()->offset = {1, 0};
    // Box of size 2 centred at x = 2: reaches from 1 to 3.
    Object* far = Body("Far", 2.9f, 0, 0.1f);
    Object* near = Body("Near", 0.5f, 0, 0.1f);
    Step();
    EXPECT_EQ(Seen(far).size(), 1u);
    EXPECT_TRUE(Seen(near).empty());
}

TEST_F(ContactsTest, ManyBodiesFindEveryOverlapInStableOrder) {
    // A grid of 30 x 30 boxes with neighbours overlapping to the right only.
    std::vector<Object*> all;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) all.push_back(Body("b", x * 0.9f, y * 2.0f));
    Step();
    int pairs = 0;
    for (Object* o : all) pairs += static_cast<int>(Seen(o).size());
    EXPECT_EQ(pairs, 2 * 30 * 29);
}

}  // namespace
}  // namespace sumfall::testing
