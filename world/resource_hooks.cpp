#include "world/resource_hooks.h"

#include "world/sprite_sheets.h"
#include "world/stage_resources.h"

#include "world/dialog.h"

// Sprite sheets, stage pictures and dialog faces are loaded by their own
// modules as they are written.
void ConfigureSpriteSheets() { sheets::configureAll(); }
void ReloadStageResources() { stage_resources::reload(); }
void ReloadDialogFaces() { dialog::reloadFaces(); }
void FreeScenarioImages() { dialog::freeFaces(); }
