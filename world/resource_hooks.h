// The pieces of the resource reload that belong to other parts of the world.
#pragma once

// Configures the 34 sprite-sheet slots (and loads those not deferred).
void ConfigureSpriteSheets();
// After a screen switch: the stage picture, the sheets of the enemies on the
// field and the side panel come back.
void ReloadStageResources();
// The faces of a running dialog come back.
void ReloadDialogFaces();
// Frees the pictures of the scenario (dialog faces, ending pictures).
void FreeScenarioImages();
