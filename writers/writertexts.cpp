// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "writertexts.h"

#include "formats.h"

#include <cerrno>
#include <cmath>
#include <cstring>

namespace konchoida::texts {

std::string alternatives(const std::vector<std::string> &items)
{
    std::string list;
    for (std::size_t k = 0; k < items.size(); ++k)
        list += (k == 0 ? "" : k + 1 == items.size() ? " nebo " : ", ") + items[k];
    return list;
}

std::string documentTitle()
{
    return "Konchoida Nicomédova";
}

std::string shown(const std::string &text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (byte < 0x20 || byte == 0x7F)
            out += std::string("\\x") + hex[byte >> 4] + hex[byte & 0xF];
        else
            out += c;
    }
    return out;
}

std::string quotedPath(const std::string &path)
{
    return "„" + shown(path) + "“";
}

std::string writeFailureReason(int errnum)
{
    switch (errnum) {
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
    default:
        return std::strerror(errnum);
    }
}

bool isIoFailure(int errnum)
{
    return errnum == ENOSPC || errnum == EDQUOT || errnum == EFBIG || errnum == EIO;
}

std::string cannotWrite(const std::string &path, const std::string &reason)
{
    if (path == "-")
        return "nelze zapsat na standardní výstup: " + reason;
    return "nelze zapsat soubor " + quotedPath(path) + ": " + reason;
}

std::string unknownImageFormat(const std::string &format)
{
    return "neznámý formát obrázku „" + shown(format) + "“";
}

std::string unknownAnimationFormat(const std::string &format)
{
    return "neznámý formát animace „" + shown(format) + "“";
}

std::string emptyPicture()
{
    return "prázdný obrázek nelze uložit";
}

std::string cannotEncodePicture(const std::string &detail)
{
    return "obrázek nelze zakódovat: " + detail;
}

std::string cannotEncodeAnimation(const std::string &detail)
{
    return "animaci nelze zakódovat: " + detail;
}

std::string animationSuffixNeeded()
{
    return "přípona musí být " + alternatives(formatSuffixes({FormatKind::Animation}, "."));
}

std::string vectorSuffixNeeded()
{
    return "přípona musí být " + alternatives(formatSuffixes({FormatKind::Vector}, "."));
}

std::string animationTooLong(std::int64_t frames, std::int64_t limit)
{
    return "animace by měla " + std::to_string(frames) + " snímků, víc než " +
           std::to_string(limit);
}

std::string duration(double seconds)
{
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
    return std::to_string(whole / 3600) + " h " + two(whole / 60 % 60) + " min";
}

std::string cannotWriteTo(const std::string &what, const std::string &reason)
{
    return "nelze zapsat " + what + ": " + reason;
}

std::string unknownVectorFormat(const std::string &format)
{
    return "neznámý vektorový formát „" + format + "“";
}

std::string cannotCreate(const std::string &title)
{
    return title + " nelze vytvořit";
}

std::string emptyOutput()
{
    return "prázdný výstup";
}

std::string cancelled()
{
    return "zrušeno";
}

std::string cannotEncodeJpeg(const std::string &detail)
{
    return "JPEG nelze zakódovat: " + detail;
}

std::string cannotEncodeWebp(int code)
{
    return "WebP nelze zakódovat (chyba " + std::to_string(code) + ")";
}

std::string unexpectedWebpVersion()
{
    return "knihovna WebP nemá očekávanou verzi";
}

std::string colourOutsideGifPalette()
{
    return "obrázek má barvu, kterou GIF tohoto programu neumí";
}

std::string webpEncoderFailed(int code)
{
    return "kodér WebP selhal (" + std::to_string(code) + ")";
}

std::string cannotAssembleWebpFrames()
{
    return "snímky WebP nelze složit";
}

std::string cannotAddWebpFrame()
{
    return "snímek WebP nelze přidat";
}

} // namespace konchoida::texts
