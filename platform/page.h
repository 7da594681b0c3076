// What the game can hand the web page around it. On Linux there is no page:
// nothing is offered and nothing is asked.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// True inside a web page, where a file of the player's folder can be handed
// to the browser to save on the player's disk.
bool canOfferDownloads();
// Hands the bytes to the browser as a download named `sjisName` (a bare file
// name, Shift-JIS). False when there is no page or it did not take them.
bool offerDownload(const std::string& sjisName, const std::vector<std::uint8_t>& bytes);

// The page may ask, between two passes, for the game's state as one JSON
// object (its checks read the mode and where the player stands). The report
// only reads the state; on Linux nobody asks.
using PageStateReport = std::string (*)();
void letPageReadState(PageStateReport report);

// In a web page, tells the page which screen (game mode) this pass runs and how
// many passes came before it, as Module.kesmaruMode and Module.kesmaruPasses:
// the page's checks and benchmarks follow the game by them, not by the clock.
// Does nothing outside a browser.
void showPassToPage(int mode, long long pass);

}  // namespace platform
