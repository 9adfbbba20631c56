#include "wall/Wall.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/Camera.h"
#include "platform/Object.h"
#include "platform/Services.h"
#include "platform/SpriteRenderer.h"

#include "field/PlayField.h"
#include "game/Game.h"
#include "hud/Face.h"
#include "wall/MoveVertical.h"
#include "wall/TargetsRow.h"

namespace sumfall {

namespace {
// The wait is a whole number of seconds from 10 to 14.
constexpr int SKULL_MIN_SECONDS = 10;
constexpr int SKULL_MAX_SECONDS = 15;  // excluded
constexpr int SKULL_MIN_COLUMN = -7;
constexpr int SKULL_MAX_COLUMN = 7;  // excluded, so the rightmost column never gets one
constexpr float ROW_Z = -0.1f;

template <class T>
T* Required(platform::Object* o, const char* name) {
    T* c = o ? o->GetComponent<T>() : nullptr;
    if (!c) throw std::runtime_error(std::string("Wall needs the object \"") + name + "\" and its component");
    return c;
}
}  // namespace

void Wall::Start() {
    GenerateSkullBirthInterval();
    face = Required<Face>(Find("Face"), "Face");
    if (!field) throw std::runtime_error("Wall needs the play field");
    camera = Required<platform::Camera>(Find("MainCamera"), "MainCamera");
    rows = std::make_unique<std::vector<Row>>();
    generator = std::make_unique<RowGenerator>(engine(), field->State(), target);
    generator->practiceRows = field;
    // The row has to stand first, since the next line asks it for its undisplayed symbols.
    Add(generator->CreateRow());
    field->GenerateRandomSymbols(GetRowUndisplayedSymbols());
}

void Wall::Add(const std::vector<platform::Object*>& argTargetsRow) {
    // Measured from where the last row is now, not where it began, so the gap stays 0.7 however
    // far the stack has fallen.
    const float y = rows->empty() ? gameObject().position().y : rows->back().object->position().y + ROW_PITCH;
    platform::Object* row = Instantiate(targetsRow, {0.0f, y, ROW_Z});
    auto* targets = row->GetComponentInChildren<TargetsRow>();
    if (!targets) throw std::runtime_error("The row template carries no TargetsRow");
    targets->SetTargets(argTargetsRow);
    platform::Object* mark = row->Find("Mark");
    rows->push_back({row, &targets->gameObject() == row ? targets : nullptr, row->GetComponent<MoveVertical>(),
                     mark ? mark->GetComponent<platform::SpriteRenderer>() : nullptr});
    MarkLowestRow();
}

void Wall::MarkLowestRow() {
    if (!rows) return;
    bool first = true;
    for (const auto& r : *rows) {
        // The flag first stays true past a vanished row, so the next one standing gets the shots
        // and the mark.
        if (!r.object) continue;
        if (auto* R = r.targets ? r.targets : r.object->GetComponentInChildren<TargetsRow>()) R->isLowest = first;
        if (platform::SpriteRenderer* band = r.mark.get()) band->enabled = first;
        first = false;
    }
}

void Wall::OnTriggerExit(platform::Object& other) {
    if (!other.CompareTag("TargetsRow") || !rows) return;
    if (field->InvaderLifeLeft() >= 1) Add(generator->CreateRow());
}

std::vector<platform::Object*> Wall::Rows() const {
    std::vector<platform::Object*> out;
    if (rows)
        for (const auto& r : *rows)
            if (r.object) out.push_back(r.object.get());
    return out;
}

platform::Object* Wall::LowestRow() const {
    if (rows)
        for (const auto& r : *rows)
            if (r.object) return r.object.get();
    return nullptr;
}

void Wall::FixedUpdate() {
    if (!rows) return;
    // A row can only vanish behind the wall's back by leaving the screen (play resumed after a loss); it
    // counts as gone.
    std::erase_if(*rows, [](const Row& r) { return !r.object; });
    if (rows->empty()) return;
    MarkLowestRow();

    platform::Object* lowest = rows->front().object.get();
    auto* R = rows->front().targets ? rows->front().targets : lowest->GetComponentInChildren<TargetsRow>();
    if (!R) throw std::runtime_error("A row of the wall carries no TargetsRow");
    const float y = camera->WorldToViewport(lowest->position()).y;

    if (R->IsRowFixed()) {
        RemoveRow();
        MarkLowestRow();
    }
    if (R->TakeNewReveals()) {
        const float factor = REVEAL_POINTS_AT_ENTRY / (QUICK_ENTRY_HEIGHT - LOSS_HEIGHT);
        // nearbyint rounds a half to the even neighbour in the default rounding mode.
        field->AddPoints(static_cast<std::int32_t>(std::nearbyint((y - LOSS_HEIGHT) * factor)));
    }

    float s = fallSpeed;
    if (y >= QUICK_ENTRY_HEIGHT)
        s = QUICK_ENTRY_SPEED;
    else if (isSlowdown)
        s = fallSpeed / SLOWDOWN_FACTOR;
    const bool practice = field->State().IsPractice();
    // Practice waits for the child: the lowest row comes to rest on the line and the rows above stop with it
    // (one speed for all, so they keep their pitch); once it is solved the next one falls on.
    if (practice) s = std::clamp(lowest->position().y - LossLineY(), 0.0f, s);
    for (const auto& r : *rows)
        if (r.object)
            if (auto* mover = r.mover ? r.mover : r.object->GetComponent<MoveVertical>()) mover->speed = s;

    if (y < LOSS_HEIGHT && !practice) field->GameOver();

    // Practice has no skull: nothing there punishes.
    if (!field->State().isPaused && !field->State().IsPractice()) {
        skullBirthInterval -= DeltaTime();
        if (skullBirthInterval <= 0.0f && !rows->empty()) {
            platform::Object* hazard = Instantiate(skull, {0.0f, 0.0f, ROW_Z});
            const int c = platform::Services::Get().random().Range(SKULL_MIN_COLUMN, SKULL_MAX_COLUMN);
            hazard->SetPosition({static_cast<float>(c) * ROW_PITCH, rows->front().object->position().y, 0.0f});
            GenerateSkullBirthInterval();
        }
    }

    // The freeze, a reward, keeps its seconds through a pause (the guide, the house ad, a hidden window).
    if (isSlowdown && counter <= 0.0f)
        isSlowdown = false;
    else if (!field || !field->State().isPaused)
        counter -= DeltaTime();
}

void Wall::RemoveRow() {
    if (!rows || rows->empty()) return;
    face->MakeHurt();
    Destroy(rows->front().object.get());
    rows->erase(rows->begin());
    // Practice never runs dry: the last row gone, the next one comes at once.
    if (rows->empty() && field && generator && field->State().IsPractice()) Add(generator->CreateRow());
}

void Wall::SlowdownFall() {
    // A second call during a slowdown starts the ten seconds anew and adds nothing to them.
    counter = SLOWDOWN_SECONDS;
    isSlowdown = true;
}

void Wall::ContinueFall() { isSlowdown = false; }

float Wall::LossLineY() const { return camera->ViewportToWorld({0.0f, LOSS_HEIGHT, 0.0f}).y; }

bool Wall::HasRows() const { return !rows || !rows->empty(); }

std::vector<char16_t> Wall::GetRowUndisplayedSymbols() const {
    if (!rows || rows->empty() || !rows->front().object) return {};
    const auto* R = rows->front().object->GetComponentInChildren<TargetsRow>();
    return R ? R->GetRowUndisplayedSymbols() : std::vector<char16_t>{};
}

void Wall::GenerateSkullBirthInterval() {
    skullBirthInterval =
        static_cast<float>(platform::Services::Get().random().Range(SKULL_MIN_SECONDS, SKULL_MAX_SECONDS));
}

}  // namespace sumfall
