/*
 * Reads UTF-8 one code point at a time. utf8At does all the decoding and checking, and the other
 * functions step through the text by the size it returns, so they agree on where each character
 * starts. That size is at least 1, even for a malformed byte, so their loops always end.
 */
#include "platform/base/Utf8.h"

namespace platform {

Utf8CodePoint utf8At(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        return {lead, 1, true};
    }
    std::size_t size = 0;
    char32_t value = 0;
    // The lowest value that needs this length: C0 80 decodes to 0, below 0x80, and is refused as
    // overlong.
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        size = 2;
        value = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        size = 3;
        value = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        size = 4;
        value = lead & 0x07;
        smallest = 0x10000;
    }
    // A size of 0 marks a byte that cannot lead a sequence, and the length check keeps the loop
    // below inside the text.
    bool ok = size > 0 && at + size <= text.size();
    for (std::size_t k = 1; ok && k < size; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        ok = (next & 0xC0) == 0x80;
        // Each continuation byte adds six bits: E2 82 AC builds 0x2, 0x82, then 0x20AC.
        value = (value << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed too.
    ok = ok && value >= smallest && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF);
    if (!ok) {
        return {};
    }
    return {value, size, true};
}

std::u32string utf8Decode(std::string_view text) {
    std::u32string out;
    // A code point takes at least one byte, so the byte count is room enough.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Utf8CodePoint c = utf8At(text, i);
        out.push_back(c.value);
        i += c.size;
    }
    return out;
}

std::size_t utf8Length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); i += utf8At(text, i).size) {
        ++count;
    }
    return count;
}

bool utf8Valid(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const Utf8CodePoint c = utf8At(text, i);
        if (!c.valid) {
            return false;
        }
        i += c.size;
    }
    return true;
}

std::vector<std::size_t> utf8CharacterStarts(std::string_view text) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); i += utf8At(text, i).size) {
        starts.push_back(i);
    }
    return starts;
}

std::string utf8Prefix(std::string_view text, std::size_t count) {
    std::size_t end = 0;
    for (std::size_t n = 0; n < count && end < text.size(); ++n) {
        end += utf8At(text, end).size;
    }
    return std::string(text.substr(0, end));
}

}  // namespace platform
