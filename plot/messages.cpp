// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "messages.h"

#include <cstddef>

namespace konchoida {

namespace {

// A named object, not a temporary, because textOf returns a reference that must outlive the call.
const std::string kNone;

// The texts of Edit1, Edit2 and Edit3, in the order of the enum after None.
const std::string *const kReasons[] = {&kEdit1Reason, &kEdit2Reason, &kEdit3Reason};
const std::string *const kMessages[] = {&kEdit1Message, &kEdit2Message, &kEdit3Message};

// Taking the table as a reference to an array of exactly three makes a table of another length
// fail to compile.
const std::string &textOf(const std::string *const (&texts)[3], RejectedEntry entry)
{
    if (entry == RejectedEntry::None)
        return kNone;
    // Edit1 has the value 1 and so picks index 0, Edit3 index 2; None would wrap round to a huge
    // index, hence the test before.
    return *texts[static_cast<std::size_t>(entry) - 1];
}

} // namespace

const std::string &rejectionReason(RejectedEntry entry)
{
    return textOf(kReasons, entry);
}

const std::string &rejectionMessage(RejectedEntry entry)
{
    return textOf(kMessages, entry);
}

} // namespace konchoida

namespace konchoida::texts {

namespace {

// The adjectives stand in the instrumental case to agree with "okrajem" in entersAt and leavesAt.
const char *edgeName(PictureEdge edge)
{
    switch (edge) {
    case PictureEdge::Left:
        return "levým";
    case PictureEdge::Right:
        return "pravým";
    case PictureEdge::Top:
        return "horním";
    case PictureEdge::Bottom:
        return "dolním";
    }
    // Reached only by a value that is none of the four enumerators.
    return "";
}

} // namespace

std::string lineItself(const std::string &b)
{
    return "přímka y = " + b + " sama (a = 0)";
}

std::string asymptote(const std::string &b)
{
    return "asymptota y = " + b;
}

std::string vertex(const std::string &y)
{
    return "vrchol (0, " + y + ") při t = 0";
}

std::string poleLoop(const std::string &t)
{
    // The sign is written here, so t comes as a magnitude.
    return "smyčka přes pól, kterým prochází při t = ±" + t;
}

std::string onlyTraced(const std::string &t)
{
    return "vykreslený rozsah t zahrnuje jen t = " + t;
}

std::string shareInside(const std::string &percent)
{
    return "v obrázku leží " + percent + " % jejích bodů";
}

std::string entersAt(PictureEdge edge, const std::string &t)
{
    // Starts from a std::string because two C strings cannot be joined with +.
    return std::string("vstupuje do obrázku ") + edgeName(edge) + " okrajem při t = " + t;
}

std::string leavesAt(PictureEdge edge, const std::string &t)
{
    return std::string("vychází z obrázku ") + edgeName(edge) + " okrajem při t = " + t;
}

} // namespace konchoida::texts
