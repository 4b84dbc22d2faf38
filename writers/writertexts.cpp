// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "writertexts.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace konchoida::texts {

// Builds the Czech texts that tell a user why a file was not written, along with a few small
// formatting helpers. A finished WriteResult enters through the one-argument cannotWrite(), which
// joins its path with the reason worked out by writeFailureReason(). That reason comes from a
// fixed sentence, from systemErrorReason() for a failed system call, or from animationTooLong()
// for too many frames. Paths, format names and library messages pass through shown(), so that
// control characters in them are spelled out. The functions return new strings and share no
// changing state, so they can be called in any order.
std::string alternatives(const std::vector<std::string> &items)
{
    std::string list;
    // The first item is tested before the last, so a single item gets no separator; no items give
    // an empty string. Three items a, b, c become "a, b nebo c".
    for (std::size_t k = 0; k < items.size(); ++k)
        list += (k == 0 ? "" : k + 1 == items.size() ? " nebo " : ", ") + items[k];
    return list;
}

std::string documentTitle()
{
    return "Konchoida Nicomédova";
}

namespace {

// The character that a valid UTF-8 sequence at `k` encodes, with its length; 0 for a byte that
// starts none (a stray continuation byte, an overlong form, a surrogate, beyond U+10FFFF).
std::size_t decodeUtf8(const std::string &text, std::size_t k, char32_t &character)
{
    // Plain char may be signed, so a byte such as 0xC3 would compare as negative without the cast.
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(k);
    std::size_t length = 0;
    char32_t least = 0;
    // 0xC0 and 0xC1 could only begin overlong forms and 0xF5 upwards only values past U+10FFFF, so
    // these ranges leave them out; they end in the last branch together with stray continuation
    // bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        least = 0x80;
        character = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        least = 0x800;
        character = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        least = 0x10000;
        character = lead & 0x07;
    } else {
        return 0;
    }
    // Checked before the loop reads ahead, so a sequence cut off at the end of the text counts as
    // invalid and no byte past it is read.
    if (k + length > text.size())
        return 0;
    for (std::size_t n = 1; n < length; ++n) {
        if ((byte(k + n) & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: for C3 A9 the lead leaves 0x03, and 0x03 << 6 |
        // 0x29 gives 0xE9, "é".
        character = (character << 6) | (byte(k + n) & 0x3F);
    }
    // The lead byte alone does not settle validity: E0 80 80 decodes to 0, below the least value
    // for three bytes, and F4 90 80 80 to 0x110000. By now `character` is already set, so a caller
    // must look at the returned length first.
    if (character < least || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF))
        return 0;
    return length;
}

// Characters that act on a terminal or on the order or lines of the text around them: the C1
// controls, the bidirectional embeddings, overrides and isolates, the line and paragraph
// separators.
bool drivesTheText(char32_t character)
{
    // The ASCII controls and DEL are missing here because shown() escapes them before it decodes
    // anything.
    return (character >= 0x80 && character <= 0x9F) || (character >= 0x202A && character <= 0x202E) ||
           (character >= 0x2066 && character <= 0x2069) || character == 0x2028 ||
           character == 0x2029;
}

} // namespace

std::string shown(const std::string &text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Every branch moves `k` on by at least one byte, so the loop ends on any input, valid UTF-8
    // or not.
    for (std::size_t k = 0; k < text.size();) {
        const auto byte = static_cast<unsigned char>(text[k]);
        if (byte < 0x80) {
            if (byte == '\n')
                out += "\\n";
            else if (byte == '\t')
                out += "\\t";
            else if (byte < 0x20 || byte == 0x7F)
                out += std::string("\\x") + hex[byte >> 4] + hex[byte & 0xF];
            else
                out += text[k];
            ++k;
            continue;
        }
        char32_t character = 0;
        const std::size_t length = decodeUtf8(text, k, character);
        if (length == 0) {
            // Not UTF-8: the byte by its value, so that the message stays valid UTF-8.
            out += std::string("\\x") + hex[byte >> 4] + hex[byte & 0xF];
            // Only the one bad byte is skipped and decoding starts afresh at the next, so C3
            // followed by "(" comes out as \xC3( and the bracket is kept.
            ++k;
        } else if (drivesTheText(character)) {
            char number[16];
            std::snprintf(number, sizeof number, "%X", static_cast<unsigned>(character));
            out += std::string("\\u{") + number + "}";
            k += length;
        } else {
            out.append(text, k, length);
            k += length;
        }
    }
    return out;
}

std::string quotedPath(const std::string &path)
{
    return "„" + shown(path) + "“";
}

std::string systemErrorReason(int errnum)
{
    switch (errnum) {
    // Zero is no system error: WriteResult uses it for a write that stopped without an error
    // number.
    case 0:
        return "zápis nebyl dokončen";
    case ENOSPC:
        return "na disku není volné místo";
    case EDQUOT:
        return "je vyčerpána vaše kvóta na disku";
    case EACCES:
    case EPERM:
        return "chybí oprávnění k zápisu";
    case EROFS:
        return "systém souborů je jen pro čtení";
    case EISDIR:
        return "je to složka";
    case ENOENT:
        return "složka neexistuje";
    case ENOTDIR:
        return "část cesty není složka";
    case ENAMETOOLONG:
        return "název je příliš dlouhý";
    case EFBIG:
        return "soubor by byl příliš velký";
    case EIO:
        return "chyba vstupu/výstupu zařízení";
    case EPIPE:
        return "příjemce výstupu skončil dřív, než vše přečetl";
    case EBADF:
        return "výstup není otevřen pro zápis";
    case ELOOP:
        return "cesta obsahuje smyčku symbolických odkazů";
    case ETXTBSY:
        return "soubor je právě spuštěn jako program";
    case EBUSY:
        return "soubor nebo zařízení je právě používáno";
    case EMFILE:
    case ENFILE:
        return "je otevřeno příliš mnoho souborů";
    case ENOMEM:
        return "nedostatek paměti";
    case ENXIO:
    case ENODEV:
        return "zařízení neexistuje";
    case EAGAIN:
        return "výstup teď zápis nepřijme";
    case EEXIST:
        return "soubor už existuje";
    case ECANCELED:
        // The safe writer's word for a file swapped for another while it was written.
        return "soubor byl během zápisu nahrazen jiným";
    case EXDEV:
        return "soubor nelze přesunout na jiný systém souborů";
    case ESTALE:
        return "soubor na síťovém disku už není dostupný";
    case ECONNRESET:
    case ENOTCONN:
        return "spojení bylo přerušeno";
    case EINVAL:
        return "zařízení tento zápis nepodporuje";
    default:
        // Rarer still: the number and the system's own words, rather than a guess.
        return "systémová chyba " + std::to_string(errnum) + " (" + std::strerror(errnum) + ")";
    }
}

std::string writeFailureReason(const WriteResult &result)
{
    // None of these switches has a default, so a compiler's switch warnings can point out an
    // enumerator added without a text; a value that matches no case reaches the empty string at
    // the end.
    switch (result.failure()) {
    case WriteFailure::None:
        return {};
    case WriteFailure::UnknownFormat:
        switch (result.formatKind()) {
        case FormatKind::Raster:
            return "neznámý formát obrázku „" + shown(result.detail()) + "“";
        case FormatKind::Vector:
            return "neznámý vektorový formát „" + shown(result.detail()) + "“";
        case FormatKind::Animation:
            return "neznámý formát animace „" + shown(result.detail()) + "“";
        }
        break;
    case WriteFailure::Encoding:
        switch (result.problem()) {
        case EncodingProblem::None:
        case EncodingProblem::EmptyOutput:
            return "kodér nedal žádná data";
        case EncodingProblem::EmptyPicture:
            return "prázdný obrázek nelze uložit";
        case EncodingProblem::ColourOutsidePalette:
            return "obrázek má barvu, kterou tento formát v programu neumí";
        case EncodingProblem::TooManyFrames:
            return animationTooLong(result.frames(), result.limit());
        case EncodingProblem::LibraryVersion:
            return "knihovna kodéru nemá očekávanou verzi";
        case EncodingProblem::CannotBegin:
            return result.detail() + " nelze vytvořit";
        case EncodingProblem::Library:
            // The detail and the code are each optional, a code of 0 counting as none: "WebP" with
            // code 4 gives "kodér selhal: WebP (chyba 4)", neither gives just "kodér selhal".
            return "kodér selhal" + (result.detail().empty() ? "" : ": " + shown(result.detail())) +
                   (result.code() != 0 ? " (chyba " + std::to_string(result.code()) + ")" : "");
        }
        break;
    case WriteFailure::Cancelled:
        return "zrušeno";
    case WriteFailure::Creating:
    case WriteFailure::Writing:
    case WriteFailure::NoSpace:
        // The error number is worded rather than the failure kind, so a full disk and a used-up
        // quota, both NoSpace, still read differently.
        return systemErrorReason(result.errnum());
    }
    return {};
}

std::string cannotWrite(const std::string &path, const std::string &reason)
{
    // Only the path is escaped here; `reason` goes in as it is, so whoever builds it must already
    // have passed foreign text through shown().
    if (path == "-")
        return "nelze zapsat na standardní výstup: " + reason;
    return "nelze zapsat soubor " + quotedPath(path) + ": " + reason;
}

std::string animationTooLong(std::int64_t frames, std::int64_t limit)
{
    return "animace by měla " + std::to_string(frames) + " snímků, víc než " +
           std::to_string(limit);
}

std::string cannotWrite(const WriteResult &result)
{
    // The path is empty until atPath() has set it, and the message would then quote an empty name.
    return cannotWrite(result.path(), writeFailureReason(result));
}

std::string duration(double seconds)
{
    // Rounding up comes before the unit is chosen, so 59.2 seconds become 60 and read "1 min 00
    // s", not "60 s".
    const auto whole = static_cast<std::int64_t>(std::ceil(seconds));
    // Padded in place: GCC 12 warns (-Wrestrict, falsely) on "0" + std::to_string(v).
    auto two = [](std::int64_t v) {
        std::string digits = std::to_string(v);
        if (digits.size() < 2)
            digits.insert(digits.begin(), '0');
        return digits;
    };
    if (whole < 60)
        return std::to_string(whole) + " s";
    if (whole < 3600)
        return std::to_string(whole / 60) + " min " + two(whole % 60) + " s";
    // From an hour up the seconds are dropped: 3725 gives 3725 / 3600 = 1 and 62 % 60 = 2, so "1 h
    // 02 min".
    return std::to_string(whole / 3600) + " h " + two(whole / 60 % 60) + " min";
}

} // namespace konchoida::texts
