// The compiled message catalogue (a gettext ".mo" file): the program's own
// texts in another language, keyed by their Japanese original.
//
// Layout (all numbers 32-bit, in the byte order the magic number shows):
//   0  magic 0x950412DE        12  offset O of the originals' table
//   4  revision (major 0 or 1) 16  offset T of the translations' table
//   8  number of strings N     20  hash table size and offset (not used here)
// Each table holds N pairs (length, offset); string i lies at offset, is
// length bytes long and is followed by a zero byte. Entry 0 with an empty
// original is the header ("Content-Type: text/plain; charset=UTF-8" ...).
// Nothing in the file is trusted: every offset and length is checked against
// the file's size before a byte is read.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>

namespace catalogue {

struct MoCatalogue {
    std::string charset;                                      // from the header entry, as written
    std::unordered_map<std::string, std::string> messages;    // original -> translation (file bytes)
};

constexpr std::size_t kMaxCatalogueBytes = 8u << 20;  // far above any catalogue of ours
constexpr std::uint32_t kMaxStrings = 100000;

// Reads a whole .mo file. False with a reason in `error` when anything does
// not hold; `out` is then left empty. Plural entries keep their first form;
// empty translations are left out (the original is shown, as gettext does).
bool parseMoCatalogue(std::span<const std::uint8_t> bytes, MoCatalogue& out, std::string& error);

// True when the translation has the same printf directives (%d, %2d, %s,
// %%, ...) in the same order as the original (a '%' before anything else
// is plain text): the game passes translated
// formats to snprintf, so a catalogue must not change what they read.
bool sameFormatDirectives(const std::string& original, const std::string& translation);

}  // namespace catalogue
