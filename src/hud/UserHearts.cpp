/*
 * Compares the game's life count with the last one shown and switches hearts only on a change: 2
 * lives leave indices 0 and 1 active.
 */
#include "hud/UserHearts.h"

#include "platform/Object.h"

#include "game/Game.h"

namespace sumfall {

void UserHearts::Start() { Refresh(); }

void UserHearts::Update() { Refresh(); }

void UserHearts::Refresh() {
    const int lives = Game::GetInstance().userLifeCount;
    if (curLife == lives) return;
    curLife = lives;
    for (std::size_t i = 0; i < hearts.size(); ++i)
        if (hearts[i]) hearts[i]->SetActive(static_cast<int>(i) < curLife);
}

}  // namespace sumfall
