// The mode handlers of the front-end screens (registered in the mode table).
#pragma once

bool OpeningHandler();           // Opening: the maker's logo
bool TitleHandler();             // Title: true when the player chose to end the program
bool DifficultySelectHandler();  // DifficultySelect and ExtraSelect
bool OptionsHandler();           // Options: volumes and joypad buttons
bool MusicRoomHandler();         // MusicRoom: every track with its comment
bool ExtrasHandler();            // Extras: the rewards of OMAKE, picture viewers and special stages
