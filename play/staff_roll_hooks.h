// Where stage play meets the staff roll: the staff-roll code replaces the body.
#pragma once

// True once the last credit word of the staff-roll stage has flown by.
bool StaffRollEnded();
