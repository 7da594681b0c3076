// What a screen switch must bring back of the running stage.
#pragma once

namespace stage_resources {
void reload();
}  // namespace stage_resources
