// The stores of live objects during a stage: the enemy table (8 slots) and
// the bullet table (1024 slots). Each slot owns its object; the player lives
// apart (objects/player.h).
#pragma once
#include <array>
#include <memory>
#include <string>

class CEnemy;
class CTama;

constexpr int kEnemySlots = 8;
constexpr int kBulletSlots = 1024;

extern std::array<std::unique_ptr<CEnemy>, kEnemySlots> enemyTable;
extern std::array<std::unique_ptr<CTama>, kBulletSlots> bulletTable;

// Takes ownership of a new enemy: stores it in the first free slot and calls
// its Place(x, y, extra). With all 8 slots taken the enemy is destroyed and
// false is returned.
bool AddEnemy(CEnemy* enemy, int x, int y, const std::string& extra);
// Takes ownership of a new bullet: stores it in the first free slot, writes the
// slot into it and returns it (bulletHighWater follows). With all 1024 slots
// taken the bullet is destroyed at once and -1 is returned; the caller must not
// touch it then.
int AddBullet(CTama* bullet);
// Stage start: resets the player, destroys every enemy and bullet, empties the
// reflector list, resets bulletHighWater.
void ClearObjectTables();

// The stage-play update pass over the bullet table, in slot order: a dead
// bullet (m_state 1) is destroyed, a live one (m_state 0) updated, others skipped.
void UpdateBulletTable();
// Every present enemy's Update, in slot order.
void UpdateEnemyTable();
// Frames that only draw: every present enemy's Draw, then every not-dead bullet's Draw.
void DrawObjectTables();

int LiveBulletCount();  // bullets with m_state 0
int EnemyCount();       // occupied enemy slots
