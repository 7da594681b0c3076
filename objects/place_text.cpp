#include "objects/place_text.h"

#include <climits>

int LeadingInteger(std::string_view text) {
    std::size_t i = 0;
    auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (i < text.size() && isSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // mended: a number too long for an int saturates instead of overflowing.
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > INT_MAX) {
            value = negative ? -(long long)INT_MIN : INT_MAX;
            break;
        }
    }
    return int(negative ? -value : value);
}

std::string WithoutFirstCharacter(const std::string& text) { return text.empty() ? std::string() : text.substr(1); }

bool FuzzballPlacedAt(std::string_view text, int difficulty) { return difficulty >= LeadingInteger(text); }
