/*
 * Reads the decimal number at the front of a text and tests a difficulty against a range such as
 * "1-2". One scanner returns both the value and the position just past its digits. Callers after
 * the number alone drop the position, while the range test uses it to look for the dash.
 */
#include "objects/place_text.h"

#include <climits>

namespace {

struct LeadingNumber {
    int value = 0;        // 0 when the text starts with no number
    std::size_t end = 0;  // where the digits end; 0 when there are none
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

LeadingNumber ReadLeadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::size_t digitsStart = i;
    // mended: a number too long for an int saturates instead of overflowing.
    long long value = 0;
    bool saturated = false;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        // Digits after saturation are still consumed, so end lies past the whole number and a dash
        // behind it is still found.
        if (saturated) continue;
        value = value * 10 + (text[i] - '0');
        if (value > INT_MAX) {
            value = negative ? -(long long)INT_MIN : INT_MAX;
            saturated = true;
        }
    }
    // A lone sign or blanks give end 0 as well, which callers read as "no number".
    if (i == digitsStart) return {};
    return {int(negative ? -value : value), i};
}

}  // namespace

int LeadingInteger(std::string_view text) { return ReadLeadingNumber(text).value; }

std::string WithoutFirstCharacter(const std::string& text) { return text.empty() ? std::string() : text.substr(1); }

bool FuzzballPlacedAt(std::string_view text, int difficulty) {
    const LeadingNumber lowest = ReadLeadingNumber(text);
    if (difficulty < lowest.value) return false;
    const std::size_t dash = lowest.end;
    const bool namesHighest = dash > 0 && dash + 1 < text.size() && text[dash] == '-' && IsDigit(text[dash + 1]);
    // The substring starts past the dash, so the dash is not taken as a minus sign. "3-1" matches
    // nothing: 2 fails the lower bound and 3 the upper.
    return !namesHighest || difficulty <= LeadingInteger(text.substr(dash + 1));
}
