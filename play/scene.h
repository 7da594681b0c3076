// Drawing pieces the play modes share: the frozen field under a dialog or a
// freeze, and the darkening of the play area.
#pragma once

namespace scene {
// Every present enemy's Draw, in slot order.
void drawEnemies();
// Every bullet that is not dead, in slot order.
void drawBullets();
// Sets or clears the animation pause of every present enemy.
void pauseEnemyAnimations(bool paused);
// Darkens the 480 x 480 play area by subtracting white at the given strength.
void darkenPlayArea(int strength);
}  // namespace scene
