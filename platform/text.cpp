// CP932 <-> UTF-8 through glibc iconv. One converter per direction per thread,
// reset before every use, so repeated calls cost no iconv_open.
#include "platform/text.h"

#include <iconv.h>

#include <cerrno>

namespace platform {
namespace {

class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (valid()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool valid() const { return cd_ != (iconv_t)-1; }

    // Converts as much as it can; on a bad input sequence it appends the
    // replacement, skips `skip(bytes)` input bytes and goes on.
    template <class SkipFn>
    std::string run(std::string_view in, std::string_view replacement, SkipFn skip) {
        std::string out;
        if (!valid()) return std::string(in);
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* inPtr = const_cast<char*>(in.data());
        size_t inLeft = in.size();
        char buffer[1024];
        while (inLeft > 0) {
            char* outPtr = buffer;
            size_t outLeft = sizeof buffer;
            const size_t result = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
            out.append(buffer, outPtr - buffer);
            if (result != (size_t)-1) continue;
            if (errno == E2BIG) continue;
            // EILSEQ or EINVAL (truncated at the end): replace and step over.
            out.append(replacement);
            const size_t step = std::min(inLeft, skip(std::string_view(inPtr, inLeft)));
            inPtr += step;
            inLeft -= step;
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

private:
    iconv_t cd_;
};

size_t oneByte(std::string_view) { return 1; }

// Length of the UTF-8 sequence starting the text (1 for a stray byte).
size_t utf8SequenceLength(std::string_view text) {
    const unsigned char lead = static_cast<unsigned char>(text[0]);
    size_t length = 1;
    if (lead >= 0xF0 && lead < 0xF8) length = 4;
    else if (lead >= 0xE0) length = 3;
    else if (lead >= 0xC0) length = 2;
    if (length > text.size()) return 1;
    for (size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 1;
    return length;
}

}  // namespace

std::string sjisToUtf8(std::string_view sjis) {
    thread_local Converter converter("UTF-8", "CP932");
    return converter.run(sjis, "\xEF\xBF\xBD", oneByte);
}

std::string utf8ToSjis(std::string_view utf8) {
    thread_local Converter converter("CP932", "UTF-8");
    return converter.run(utf8, "?", utf8SequenceLength);
}

}  // namespace platform
