// Where the stage loader meets the staff roll.
#pragma once

// Creates every credit word of the staff-roll stage (the staff-roll code replaces the body).
void SetUpStaffRoll();
