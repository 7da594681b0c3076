#include "world/resource_hooks.h"

// Sprite sheets, stage pictures and dialog faces are loaded by their own
// modules as they are written.
void ConfigureSpriteSheets() {}
void ReloadStageResources() {}
void ReloadDialogFaces() {}
void FreeScenarioImages() {}
