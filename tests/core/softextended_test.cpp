// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The software model of the extended arithmetic held against the x87 itself, bit for bit:
// every operation, store and flag, the curve point, the tick's step and the reading of real
// texts. Machines without an x87 run the model alone, so whatever they draw was proved here.
// KONCHOIDA_DIFFERENTIAL_FULL=1 runs ten times as many random cases.

#include "extended.h"
#include "matherror.h"
#include "parse.h"
#include "plotter.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>

using namespace konchoida;

namespace {

using X87 = X87Extended;
using Soft = SoftExtended;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kSubnormal = std::numeric_limits<double>::denorm_min();
constexpr double k2p63 = 0x1p63;
constexpr std::int32_t kMinA = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMaxA = std::numeric_limits<std::int32_t>::max();

// How many random cases a test runs: its quick count, or ten times that in the full run.
int caseCount(int quick)
{
    const char *full = std::getenv("KONCHOIDA_DIFFERENTIAL_FULL");
    return full && std::string(full) == "1" ? quick * 10 : quick;
}

// The outcome of a computation: a value, or the text of the error it raised.
template <class T> struct Outcome
{
    std::optional<T> value;
    std::string error;
    bool operator==(const Outcome &) const = default;
};

template <class T> std::string describe(const Outcome<T> &o)
{
    std::ostringstream os;
    if (!o.value)
        return o.error;
    if constexpr (std::is_same_v<T, X87Bits>)
        os << std::hex << o.value->signExponent << ":" << o.value->significand;
    else if constexpr (std::is_same_v<T, Pixel>)
        os << "(" << o.value->x << ", " << o.value->y << ")";
    else if constexpr (std::is_same_v<T, double>)
        os << std::hexfloat << *o.value;
    else
        os << *o.value;
    return os.str();
}

template <class F> auto outcomeOf(F compute) -> Outcome<decltype(compute())>
{
    try {
        return {compute(), {}};
    } catch (const EMathError &e) {
        return {std::nullopt, e.what()};
    }
}

// Doubles of every kind: ordinary values, whole numbers near the truncation limit, the
// extremes, subnormals and raw bit patterns; never a NaN, which no stored field can hold.
double randomDouble(std::mt19937_64 &random)
{
    std::uniform_real_distribution<double> unit(-1, 1);
    const double special[] = {0.0, -0.0, kInf, -kInf, kMax, -kMax, kSubnormal, -kSubnormal,
                              k2p63, -k2p63, 10 * k2p63, -10 * k2p63, 1e19, -1e19};
    switch (random() % 7) {
    case 0:
        return unit(random) * 1e4;
    case 1:
        return std::round(unit(random) * 1e6) + (random() % 2 ? 0.5 : 0);
    case 2:
        return unit(random) * k2p63 * (random() % 2 ? 10 : 1.0000001);
    case 3:
        return special[random() % std::size(special)];
    case 4:
        return std::ldexp(unit(random), static_cast<int>(random() % 2200) - 1100);
    case 5: // subnormal
        return std::bit_cast<double>(random() & 0x800FFFFFFFFFFFFFu);
    default: {
        const double raw = std::bit_cast<double>(random());
        return std::isnan(raw) ? 1.0 : raw;
    }
    }
}

std::int32_t randomA(std::mt19937_64 &random)
{
    switch (random() % 3) {
    case 0:
        return static_cast<std::int32_t>(random() % 4001) - 2000;
    case 1:
        return random() % 2 ? kMaxA : kMinA;
    default:
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(random()));
    }
}

// An extended value of any finite or infinite kind, subnormals and the extremes included,
// as its bit pattern; never a NaN, and never one of the encodings the x87 no longer makes.
X87Bits randomBits(std::mt19937_64 &random)
{
    const std::uint16_t sign = random() % 2 ? 0x8000 : 0;
    switch (random() % 6) {
    case 0: { // a double, widened
        return bitsOf(X87(randomDouble(random)));
    }
    case 1: // subnormal
        return {sign, random() >> (random() % 64) & 0x7FFFFFFFFFFFFFFFu};
    case 2: // near the top of the range
        return {static_cast<std::uint16_t>(sign | (0x7FFE - random() % 4)),
                random() | 0x8000000000000000u};
    case 3: // near the bottom of the normal range
        return {static_cast<std::uint16_t>(sign | (1 + random() % 70)),
                random() | 0x8000000000000000u};
    case 4: // everyday magnitudes
        return {static_cast<std::uint16_t>(sign | (16383 - 70 + random() % 140)),
                random() | 0x8000000000000000u};
    default: { // anywhere
        const std::uint16_t exponent = static_cast<std::uint16_t>(random() % 0x7FFF);
        return {static_cast<std::uint16_t>(sign | exponent),
                exponent == 0 ? random() >> 1 : random() | 0x8000000000000000u};
    }
    }
}

X87 x87FromBits(X87Bits bits)
{
    X87 value = 0;
    std::memcpy(&value, &bits.significand, 8);
    std::memcpy(reinterpret_cast<char *>(&value) + 8, &bits.signExponent, 2);
    return value;
}

// One operation in a back end, with that back end's flags.
template <class E, class Op> Outcome<X87Bits> operate(Op op, E x, E y)
{
    return outcomeOf([&] {
        FloatFlagsOf<E> flags;
        floatFence(x);
        floatFence(y);
        E r = op(x, y);
        floatFence(r);
        flags.check();
        return bitsOf(r);
    });
}

TEST(SoftExtended, KeepsTheBitPatternOfEveryValue)
{
    std::mt19937_64 random(17);
    for (int k = 0; k < 100000; ++k) {
        const X87Bits bits = randomBits(random);
        ASSERT_EQ(Soft::fromBits(bits).bits(), bits) << std::hex << bits.signExponent << ":"
                                                     << bits.significand;
        ASSERT_EQ(bitsOf(Soft(x87FromBits(bits))), bits);
    }
}

TEST(SoftExtended, EveryOperationGivesTheX87sResultAndFlags)
{
    std::mt19937_64 random(20261215);
    int differences = 0;
    const auto compare = [&](const char *what, const Outcome<X87Bits> &hard,
                             const Outcome<X87Bits> &soft, X87Bits x, X87Bits y) {
        // The error decides; a NaN made by an invalid operation never reaches a store.
        if (hard == soft || (!hard.value && hard.error == soft.error))
            return;
        if (++differences <= 10)
            ADD_FAILURE() << what << " of " << std::hex << x.signExponent << ":" << x.significand
                          << " and " << y.signExponent << ":" << y.significand << ": x87 "
                          << describe(hard) << ", soft " << describe(soft);
    };
    const int count = caseCount(200000);
    for (int k = 0; k < count; ++k) {
        const X87Bits xb = randomBits(random);
        const X87Bits yb = random() % 8 == 0 ? X87Bits{} : randomBits(random);
        const X87 hx = x87FromBits(xb), hy = x87FromBits(yb);
        const Soft sx = Soft::fromBits(xb), sy = Soft::fromBits(yb);
        const auto add = [](auto a, auto b) { return a + b; };
        const auto sub = [](auto a, auto b) { return a - b; };
        const auto mul = [](auto a, auto b) { return a * b; };
        const auto div = [](auto a, auto b) { return a / b; };
        // The instruction itself: the C library's sqrtl reports a negative operand through
        // errno and loses the x87's flag on the way; the program never takes such a root.
        const auto root = [](auto a, auto) {
            if constexpr (std::is_same_v<decltype(a), X87>) {
                asm("fsqrt" : "+t"(a));
                return a;
            } else {
                return sqrt(a);
            }
        };
        compare("sum", operate<X87>(add, hx, hy), operate<Soft>(add, sx, sy), xb, yb);
        compare("difference", operate<X87>(sub, hx, hy), operate<Soft>(sub, sx, sy), xb, yb);
        compare("product", operate<X87>(mul, hx, hy), operate<Soft>(mul, sx, sy), xb, yb);
        compare("quotient", operate<X87>(div, hx, hy), operate<Soft>(div, sx, sy), xb, yb);
        compare("square root", operate<X87>(root, hx, hy), operate<Soft>(root, sx, sy), xb, yb);

        const auto stored = [](auto v) {
            return outcomeOf([&] {
                double d = 7;
                storeReal(d, v);
                return std::bit_cast<std::uint64_t>(d);
            });
        };
        const auto hardStore = stored(hx), softStore = stored(sx);
        if (hardStore != softStore && ++differences <= 10)
            ADD_FAILURE() << "store of " << std::hex << xb.signExponent << ":" << xb.significand
                          << ": x87 " << describe(hardStore) << ", soft " << describe(softStore);
        const auto truncated = [](auto v) { return outcomeOf([&] { return truncToInt64(v); }); };
        // Values near the limits of the 64-bit integer, where the truncation decides.
        const X87 nearLimit = ((xb.signExponent & 0x8000) ? -0x1p63L : 0x1p63L) +
                              static_cast<X87>(static_cast<int>(random() % 9) - 4) / 2;
        for (const X87 v : {hx, nearLimit}) {
            const auto hardInt = truncated(v), softInt = truncated(Soft(v));
            if (hardInt != softInt && ++differences <= 10)
                ADD_FAILURE() << "truncation of " << static_cast<double>(v) << ": x87 "
                              << describe(hardInt) << ", soft " << describe(softInt);
        }
        const bool hardLess = hx < hy, softLess = sx < sy;
        const bool hardEqual = hx == hy, softEqual = sx == sy;
        if ((hardLess != softLess || hardEqual != softEqual) && ++differences <= 10)
            ADD_FAILURE() << "comparison of " << static_cast<double>(hx) << " and "
                          << static_cast<double>(hy);
    }
    EXPECT_EQ(differences, 0);
}

// A curve point in both back ends, every way: the same pixel or the same error.
::testing::AssertionResult pointsAgree(double t, std::int32_t a, double b)
{
    const auto input = [&] {
        std::ostringstream os;
        os << std::hexfloat << " for t = " << t << ", a = " << a << ", b = " << b;
        return os.str();
    };
    const auto hard = outcomeOf([&] { return curvePixelAs<X87>(t, a, b, 272, 296); });
    const auto soft = outcomeOf([&] { return curvePixelAs<Soft>(t, a, b, 272, 296); });
    const auto softChecked =
        outcomeOf([&] { return curvePixelCheckedAs<Soft>(t, a, b, 272, 296); });
    if (hard != soft || soft != softChecked)
        return ::testing::AssertionFailure() << "x87 " << describe(hard) << ", soft "
                                             << describe(soft) << ", soft checked "
                                             << describe(softChecked) << input();
    Pixel hardFast{-1, -1}, softFast{-1, -1};
    const bool hardAccepted = curvePixelUncheckedAs<X87>(t, a, b, 272, 296, hardFast);
    const bool softAccepted = curvePixelUncheckedAs<Soft>(t, a, b, 272, 296, softFast);
    if (hardAccepted != softAccepted || hardFast != softFast)
        return ::testing::AssertionFailure() << "the fast ways differ" << input();
    return ::testing::AssertionSuccess();
}

struct PointRow
{
    const char *name;
    double t;
    std::int32_t a;
    double b;
};

class BothBackEnds : public testing::TestWithParam<PointRow>
{
};

TEST_P(BothBackEnds, GiveTheSamePixelOrTheSameError)
{
    EXPECT_TRUE(pointsAgree(GetParam().t, GetParam().a, GetParam().b));
}

// The adversarial rows of the fast way's test, and the worked values of the curve.
INSTANTIATE_TEST_SUITE_P(
    Adversarial, BothBackEnds,
    testing::Values(
        PointRow{"recommended", -1000, 1000, 50}, PointRow{"origin", 0, 1000, 50},
        PointRow{"recommendedNear", -999, 1000, 50}, PointRow{"negativeA", -1, -1000, 50},
        PointRow{"negativeB", -100, 500, -20},
        PointRow{"negativeInfiniteT", -kInf, 1000, 50}, PointRow{"infiniteTAZero", -kInf, 0, 50},
        PointRow{"infiniteB", 0, 1000, kInf}, PointRow{"infiniteBAZero", 5, 0, -kInf},
        PointRow{"infiniteBoth", kInf, 7, kInf},
        PointRow{"tTenTimesTwoTo63", 10 * k2p63, 1000, 50},
        PointRow{"tMinusTenTimesTwoTo63", -10 * k2p63, -1000, 50},
        PointRow{"tJustBelowTwoTo63", std::nextafter(k2p63, 0), 0, 1},
        PointRow{"tTwoTo63", k2p63, 0, 1}, PointRow{"tMinusTwoTo63Fits", -k2p63, 0, 1},
        PointRow{"tBelowMinusTwoTo63", std::nextafter(-k2p63, -kInf), 0, 1},
        PointRow{"aPushesXOverTwoTo63", std::nextafter(k2p63, 0), kMaxA, 1},
        PointRow{"aPullsXUnderMinusTwoTo63", -k2p63, kMaxA, 1},
        PointRow{"largestA", 3, kMaxA, 1e-300}, PointRow{"smallestA", -3, kMinA, 1e-300},
        PointRow{"subnormalB", 0, 1000, kSubnormal},
        PointRow{"subnormalBSmallestA", 0, kMinA, -kSubnormal},
        PointRow{"subnormalT", kSubnormal, kMaxA, kSubnormal},
        PointRow{"hugeB", 0, 1000, 1e19}, PointRow{"hugeT", 1e19, 1000, 50},
        PointRow{"largestDoubles", kMax, kMinA, -kMax},
        PointRow{"offsetWraps", 1e11, 0, 1}, PointRow{"bandEdge", -10, 0, 1},
        PointRow{"justInsideBand", std::nextafter(10.0, 0), 0, 1},
        PointRow{"yJustBelowAWholeNumber", 0.1, 0, std::nextafter(20.0, 0)}),
    [](const testing::TestParamInfo<PointRow> &row) { return std::string(row.param.name); });

TEST(BothBackEnds, AgreeOnRandomPoints)
{
    std::mt19937_64 random(1215);
    int differences = 0;
    const int count = caseCount(100000);
    for (int k = 0; k < count && differences < 10; ++k) {
        const double t = randomDouble(random);
        const std::int32_t a = randomA(random);
        const double b = randomDouble(random);
        const ::testing::AssertionResult agree = pointsAgree(t, a, b);
        EXPECT_TRUE(agree);
        differences += agree ? 0 : 1;
    }
}

// One tick's arithmetic in a back end: the point moved to, t + 1 as stored, the point drawn to.
template <class E> std::string tickOf(PlotState state)
{
    std::ostringstream os;
    try {
        if (tracePhase(state) == TracePhase::Idle)
            return "idle";
        const Pixel from = curvePixelAs<E>(state.t, state.a, state.b, 272, 296);
        os << "(" << from.x << ", " << from.y << ")";
        if (!(state.t < state.tMax))
            return os.str();
        state.t = nextTAs<E>(state.t);
        os << std::hexfloat << " t " << state.t;
        const Pixel to = curvePixelAs<E>(state.t, state.a, state.b, 272, 296);
        os << " (" << to.x << ", " << to.y << ")";
    } catch (const EMathError &e) {
        os << " " << e.what();
    }
    return os.str();
}

TEST(BothBackEnds, AgreeOnRandomTicks)
{
    std::mt19937_64 random(2026);
    int differences = 0;
    const int count = caseCount(10000);
    for (int k = 0; k < count && differences < 10; ++k) {
        PlotState state{randomDouble(random), randomDouble(random), randomA(random),
                        randomDouble(random)};
        if (random() % 4 == 0)
            state.tMax = kMax; // always tracing, so that t + 1 is taken
        const std::string hard = tickOf<X87>(state), soft = tickOf<Soft>(state);
        EXPECT_EQ(hard, soft) << std::hexfloat << "t = " << state.t << ", tMax = " << state.tMax
                              << ", a = " << state.a << ", b = " << state.b;
        differences += hard == soft ? 0 : 1;
    }
    // The one way the step itself fails: a finite t whose successor overflows the double.
    EXPECT_EQ(tickOf<Soft>({kMax, kInf, 0, 1}), tickOf<X87>({kMax, kInf, 0, 1}));
}

// A real text of every shape the entry fields can get: numbers of every length and exponent,
// the limits of the extended and double ranges, and texts broken anywhere.
std::string randomText(std::mt19937_64 &random)
{
    std::string text(random() % 8 == 0 ? random() % 3 : 0, ' ');
    if (random() % 3 == 0)
        text += random() % 2 ? '-' : '+';
    const std::size_t digits = random() % 50 == 0 ? random() % 5000 : random() % 25;
    const std::size_t point = random() % 2 ? random() % (digits + 1) : digits + 1;
    for (std::size_t i = 0; i < digits; ++i) {
        if (i == point)
            text += '.';
        text += static_cast<char>('0' + (random() % 4 == 0 ? 0 : random() % 10));
    }
    if (random() % 3 != 0) {
        text += random() % 2 ? 'e' : 'E';
        if (random() % 2)
            text += random() % 2 ? '-' : '+';
        static const int edges[] = {0, 1, 18, 19, 20, 300, 308, 309, 324, 330, 4931, 4932,
                                    4933, 4950, 4951, 5119, 5120, 5121, 6000};
        const int exponent = random() % 2 ? edges[random() % std::size(edges)] +
                                                static_cast<int>(random() % 7) - 3
                                          : static_cast<int>(random() % 5200);
        text += std::to_string(std::abs(exponent));
    }
    if (random() % 10 == 0) { // broken somewhere
        const char junk[] = {' ', ',', '.', 'e', 'x', '$', '\t', '-', '9'};
        text.insert(random() % (text.size() + 1), 1, junk[random() % std::size(junk)]);
    }
    return text;
}

// A text read in a back end, and its value stored as a double.
template <class E> std::string readingOf(const std::string &text)
{
    std::ostringstream os;
    try {
        const ParseResult<E> r = parseRealAs<E>(text);
        const X87Bits bits = bitsOf(r.value);
        os << r.ok << std::hex << " " << bits.signExponent << ":" << bits.significand;
        double stored = 7;
        storeReal(stored, r.value);
        os << " " << std::hexfloat << stored;
    } catch (const EMathError &e) {
        os << " " << e.what();
    }
    return os.str();
}

TEST(BothBackEnds, ReadTheSameRealFromEveryText)
{
    std::mt19937_64 random(5120);
    int differences = 0;
    const int count = caseCount(30000);
    for (int k = 0; k < count && differences < 10; ++k) {
        const std::string text = randomText(random);
        const std::string hard = readingOf<X87>(text), soft = readingOf<Soft>(text);
        EXPECT_EQ(hard, soft) << "text '" << text.substr(0, 60) << "' (" << text.size()
                              << " characters)";
        differences += hard == soft ? 0 : 1;
    }
}

} // namespace
