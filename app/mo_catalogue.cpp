/*
 * Parses a compiled gettext catalogue held in memory into original and translated texts, and
 * compares the printf directives of two texts. parseMoCatalogue() settles size, byte order,
 * revision and the bounds of both string tables before it reads an entry, because Reader fetches
 * words without checking; each string's own bounds are tested as it is read. The result is built
 * aside and moved out last, so a failure leaves the caller an empty catalogue and a reason in
 * error.
 */
#include "app/mo_catalogue.h"

#include <string_view>
#include <vector>

namespace catalogue {
namespace {

constexpr std::uint32_t kMagic = 0x950412DEu;
// The same four bytes seen in the other order: a big-endian file starts 95 04 12 DE, which reads
// little-endian as DE120495.
constexpr std::uint32_t kSwappedMagic = 0xDE120495u;
constexpr std::size_t kHeaderBytes = 28;

// Borrows the file's bytes; the views string() hands out are good only while those bytes live.
class Reader {
public:
    Reader(std::span<const std::uint8_t> bytes, bool bigEndian) : bytes_(bytes), bigEndian_(bigEndian) {}

    // Precondition: at + 4 lies within the file. Building the word byte by byte makes it
    // independent of the host's byte order and alignment.
    std::uint32_t word(std::size_t at) const {
        const std::uint8_t* p = bytes_.data() + at;
        if (bigEndian_) return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
        return std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
    }

    // String `index` of the table at `table` (already known to lie inside the file).
    bool string(std::uint32_t table, std::uint32_t index, std::string_view& out, std::string& error) const {
        // Each entry is 8 bytes, length then offset: entry 3 of a table at 28 has its length at 52
        // and its offset at 56.
        const std::size_t entry = std::size_t(table) + 8u * index;
        // Held in 64 bits so the sum below cannot wrap: length 0xFFFFFFFF at offset 1 would come
        // to 1 in 32 bits and pass.
        const std::uint64_t length = word(entry), offset = word(entry + 4);
        // The string and its terminating zero byte must both lie inside the file.
        if (offset + length + 1 > bytes_.size()) {
            error = "string " + std::to_string(index) + " lies outside the file";
            return false;
        }
        if (bytes_[std::size_t(offset + length)] != 0) {
            error = "string " + std::to_string(index) + " is not terminated";
            return false;
        }
        out = std::string_view(reinterpret_cast<const char*>(bytes_.data() + offset), std::size_t(length));
        return true;
    }

private:
    std::span<const std::uint8_t> bytes_;
    bool bigEndian_;
};

// The part before the first zero byte: the singular of a plural entry.
std::string_view firstForm(std::string_view text) { return text.substr(0, text.find('\0')); }

// "text/plain; charset=UTF-8\n" gives "UTF-8"; without the key the result is empty.
std::string charsetOf(std::string_view header) {
    const std::string_view key = "charset=";
    const auto at = header.find(key);
    if (at == std::string_view::npos) return "";
    const auto start = at + key.size();
    const auto end = header.find_first_of(" \t\r\n;", start);
    return std::string(header.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

// The directives of a printf format: flags, width and precision kept, so
// "%2d" and "%d" count as different (a translator keeps the original's).
std::vector<std::string> directives(const std::string& format) {
    // "%d of %d%%" gives "%d", "%d" and "%%". Moving i to the conversion character keeps the
    // second '%' of "%%" from starting another directive.
    std::vector<std::string> found;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        std::size_t end = i + 1;
        const std::string_view flagsWidthAndSize = "-+ #0123456789.lhjzt";
        while (end < format.size() && flagsWidthAndSize.find(format[end]) != std::string_view::npos) ++end;
        // A '%' not followed by a conversion is plain text ("90%以上"): snprintf never sees such texts.
        if (end < format.size() && std::string_view("diouxXeEfFgGaAcsp%").find(format[end]) != std::string_view::npos) {
            found.push_back(format.substr(i, end - i + 1));
            i = end;
        }
    }
    return found;
}

}  // namespace

bool sameFormatDirectives(const std::string& original, const std::string& translation) {
    // Order counts as well: "%s %d" and "%d %s" differ, since the arguments are taken in sequence.
    return directives(original) == directives(translation);
}

bool parseMoCatalogue(std::span<const std::uint8_t> bytes, MoCatalogue& out, std::string& error) {
    out = MoCatalogue{};
    if (bytes.size() > kMaxCatalogueBytes) {
        error = "file too large";
        return false;
    }
    if (bytes.size() < kHeaderBytes) {
        error = "file too short for a catalogue header";
        return false;
    }
    // Read as little-endian first; which of the two magic numbers appears then decides the order
    // for every later word. The length check above makes this read possible.
    const std::uint32_t magic = Reader(bytes, false).word(0);
    if (magic != kMagic && magic != kSwappedMagic) {
        error = "not a message catalogue (wrong magic number)";
        return false;
    }
    const Reader file(bytes, magic == kSwappedMagic);
    // The upper half is the major revision; 0 and 1 are accepted with any minor number.
    if ((file.word(4) >> 16) > 1) {
        error = "unknown catalogue revision";
        return false;
    }
    const std::uint32_t count = file.word(8), originals = file.word(12), translations = file.word(16);
    if (count > kMaxStrings) {
        error = "too many strings";
        return false;
    }
    for (const std::uint64_t table : {std::uint64_t(originals), std::uint64_t(translations)}) {
        // Computed in 64 bits: 10 strings in a table at 28 need 28 + 80 = 108 bytes. Passing this
        // is what lets string() read its entries unchecked.
        if (table % 4 != 0 || table + 8ull * count > bytes.size()) {
            error = "string table lies outside the file";
            return false;
        }
    }
    MoCatalogue read;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string_view original, translation;
        if (!file.string(originals, i, original, error)) return false;
        if (!file.string(translations, i, translation, error)) return false;
        // The entry with an empty original is the catalogue's header: it supplies the charset and
        // is not stored as a message.
        if (original.empty()) {
            read.charset = charsetOf(translation);
            continue;
        }
        translation = firstForm(translation);
        // An empty translation means untranslated and is left out, so a lookup finds nothing and
        // can fall back to the original. A plural entry is stored under its singular.
        if (!translation.empty()) read.messages.emplace(std::string(firstForm(original)), std::string(translation));
    }
    out = std::move(read);
    return true;
}

}  // namespace catalogue
