// The replay list: during a recorded run's save the twenty save slots; from
// the title (or a dropped file) every replay in ./replay/, sorted and paged,
// with the playback options of the chosen one.
#pragma once

bool ReplayListHandler();  // ReplayList
