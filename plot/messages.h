// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

// Every text the plotter gives a user, in one place: the messages for rejected entries (the
// arithmetic's own words stand in mathtexts.h).
namespace konchoida {

// The first entry OK rejected, or None when it accepted all three.
enum class RejectedEntry {
    None,
    Edit1, // the upper bound of t
    Edit2, // a
    Edit3, // b
};

// What is wrong with each entry, and the advice the window adds to it.
inline const std::string kEdit1Reason = "t musí být číslo.";
inline const std::string kEdit2Reason = "a musí být celé číslo.";
inline const std::string kEdit3Reason = "b musí být nenulové číslo.";
inline const std::string kRetryAdvice = "Stiskněte tlačítko Nové zadání a zadejte znovu.";

// The information box's messages for rejected entries.
inline const std::string kEdit1Message = kEdit1Reason + ' ' + kRetryAdvice;
inline const std::string kEdit2Message = kEdit2Reason + ' ' + kRetryAdvice;
inline const std::string kEdit3Message = kEdit3Reason + ' ' + kRetryAdvice;

// The error report for a failure that brings no words of its own (not a C++ standard exception).
inline const std::string kUnknownExceptionText = "Unknown exception";

// The reason alone and the whole message for a rejection; empty for None.
const std::string &rejectionReason(RejectedEntry entry);
const std::string &rejectionMessage(RejectedEntry entry);

} // namespace konchoida

// The words of a curve's description (curvedescription.h), numbers already written out.
namespace konchoida::texts {

enum class PictureEdge { Left, Right, Top, Bottom };

// Which branch the curve is: a > 0, a < 0, a = 0.
inline const std::string kBranchBeyond = "vnější větev, za přímkou dál od pólu";
inline const std::string kBranchTowardPole = "vnitřní větev, od přímky k pólu";
std::string lineItself(const std::string &b);
std::string asymptote(const std::string &b);
std::string vertex(const std::string &y);
// For a < 0: the loop through the pole when |a| > |b|, the cusp when |a| = |b|, else none.
std::string poleLoop(const std::string &t);
inline const std::string kPoleCusp = "bod vratu v pólu při t = 0";
inline const std::string kPoleMissed = "pólu nedosahuje";
inline const std::string kBothTraced = "obě místa leží ve vykresleném rozsahu t";
inline const std::string kNoneTraced = "vykreslený rozsah t je nezahrnuje";
std::string onlyTraced(const std::string &t);
// How much of the traced curve the picture shows, and where it crosses the picture's edge.
inline const std::string kWhollyInside = "celá leží v obrázku";
inline const std::string kWhollyOutside = "celá leží mimo obrázek";
std::string shareInside(const std::string &percent);
std::string entersAt(PictureEdge edge, const std::string &t);
std::string leavesAt(PictureEdge edge, const std::string &t);
inline const std::string kMoreCrossings = "a další";
// A curve whose points cannot be computed (an infinite b), or whose range is too long to tell
// what the picture shows of it.
inline const std::string kNotComputable = "její body nelze spočítat";
inline const std::string kRangeTooLong = "rozsah t je příliš dlouhý, aby šlo říct, kolik z ní obrázek ukazuje";

} // namespace konchoida::texts
