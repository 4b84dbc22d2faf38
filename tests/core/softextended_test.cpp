// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The software model of the extended arithmetic held against the x87 itself and against GNU
// MPFR, bit for bit: every operation, widening, store, truncation and flag, the powers of
// ten, the curve point, the tick's step and the reading of real texts. Machines without an x87
// run the model alone, so whatever they draw was proved here.
// KONCHOIDA_DIFFERENTIAL_FULL=1 runs ten times as many random cases.

#include "extended.h"
#include "matherror.h"
#include "mpfroracle.h"
#include "parse.h"
#include "plotter.h"

#include "adversarialpoints.h"
#include "rowname.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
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

using namespace konchoida::test;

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
    }
}

// The oracle's result as an outcome: the error its flags raise, or its bits.
template <class T> Outcome<T> oracleOutcome(T value, unsigned flags)
{
    return outcomeOf([&] {
        if (flags)
            raiseMathError(flags);
        return value;
    });
}

// Holds the x87, the software model and the oracle to one result per operation on x and y,
// and counts the cases where they part, reporting the first few.
class ThreeWay
{
public:
    ~ThreeWay() { EXPECT_EQ(m_differences, 0); }

    template <class T>
    void compare(const char *what, const Outcome<T> &hard, const Outcome<T> &soft,
                 const Outcome<T> &oracle, X87Bits x, X87Bits y = {})
    {
        // The error decides; a NaN made by an invalid operation never reaches a store.
        const auto same = [](const Outcome<T> &p, const Outcome<T> &q) {
            return p == q || (!p.value && p.error == q.error);
        };
        if (same(oracle, hard) && same(oracle, soft))
            return;
        if (++m_differences <= 10)
            ADD_FAILURE() << what << " of " << std::hex << x.signExponent << ":" << x.significand
                          << " and " << y.signExponent << ":" << y.significand << ": x87 "
                          << describe(hard) << ", soft " << describe(soft) << ", MPFR "
                          << describe(oracle);
    }

    // Every operation on x and y, every store and truncation of x, the comparisons.
    void everyOperation(X87Bits xb, X87Bits yb, std::mt19937_64 &random)
    {
        namespace oracle = mpfroracle;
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
        const auto fromOracle = [](oracle::Result r) { return oracleOutcome(r.bits, r.flags); };
        compare("sum", operate<X87>(add, hx, hy), operate<Soft>(add, sx, sy),
                fromOracle(oracle::sum(xb, yb)), xb, yb);
        compare("difference", operate<X87>(sub, hx, hy), operate<Soft>(sub, sx, sy),
                fromOracle(oracle::difference(xb, yb)), xb, yb);
        compare("product", operate<X87>(mul, hx, hy), operate<Soft>(mul, sx, sy),
                fromOracle(oracle::product(xb, yb)), xb, yb);
        compare("quotient", operate<X87>(div, hx, hy), operate<Soft>(div, sx, sy),
                fromOracle(oracle::quotient(xb, yb)), xb, yb);
        compare("square root", operate<X87>(root, hx, hy), operate<Soft>(root, sx, sy),
                fromOracle(oracle::squareRoot(xb)), xb);

        const auto stored = [](auto v) {
            return outcomeOf([&] {
                double d = 7;
                storeReal(d, v);
                return std::bit_cast<std::uint64_t>(d);
            });
        };
        const oracle::Stored oracleStore = oracle::stored(xb);
        compare("store", stored(hx), stored(sx),
                oracleOutcome(oracleStore.bits, oracleStore.flags), xb);
        const auto truncated = [](auto v) { return outcomeOf([&] { return truncToInt64(v); }); };
        // Values near the limits of the 64-bit integer, where the truncation decides.
        const X87 nearLimit = ((xb.signExponent & 0x8000) ? -0x1p63L : 0x1p63L) +
                              static_cast<X87>(static_cast<int>(random() % 9) - 4) / 2;
        for (const X87Bits v : {xb, bitsOf(nearLimit)}) {
            const oracle::Truncated whole = oracle::truncated(v);
            compare("truncation", truncated(x87FromBits(v)), truncated(Soft::fromBits(v)),
                    oracleOutcome(whole.value, whole.flags), v);
        }
        const auto order = [](auto a, auto b) {
            return Outcome<int>{a < b ? -1 : a == b ? 0 : a > b ? 1 : 2, {}};
        };
        compare("comparison", order(hx, hy), order(sx, sy),
                Outcome<int>{oracle::compared(xb, yb), {}}, xb, yb);
    }

private:
    int m_differences = 0;
};

TEST(SoftExtended, EveryOperationGivesTheX87sResultAndFlags)
{
    std::mt19937_64 random(20261215);
    ThreeWay threeWay;
    const int count = caseCount(200000);
    for (int k = 0; k < count; ++k) {
        const X87Bits xb = randomBits(random);
        const X87Bits yb = random() % 8 == 0 ? X87Bits{} : randomBits(random);
        threeWay.everyOperation(xb, yb, random);
    }
}

// Operand pairs aimed at one range of results each: the exact result lies where the single
// rounding is hardest (ties, subnormal results, the edge of overflow, cancellation).
struct RangeRow
{
    const char *name;
    X87Bits (*pair)(std::mt19937_64 &random, X87Bits &y);
};

std::uint64_t significandOf(std::mt19937_64 &random)
{
    // Short significands make exact ties and exact results common.
    const std::uint64_t bits = random() | 0x8000000000000000u;
    return random() % 2 ? bits : bits & ~((std::uint64_t(1) << (random() % 64)) - 1) ;
}

X87Bits withExponent(std::mt19937_64 &random, int biased)
{
    const std::uint16_t sign = random() % 2 ? 0x8000 : 0;
    return {static_cast<std::uint16_t>(sign | biased), significandOf(random)};
}

class RandomRuns : public testing::TestWithParam<RangeRow>
{
};

TEST_P(RandomRuns, AgreeWithTheX87AndMpfr)
{
    std::mt19937_64 random(std::hash<std::string>()(GetParam().name));
    ThreeWay threeWay;
    const int count = caseCount(50000);
    for (int k = 0; k < count; ++k) {
        X87Bits yb;
        const X87Bits xb = GetParam().pair(random, yb);
        threeWay.everyOperation(xb, yb, random);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, RandomRuns,
    testing::Values(
        // Everyday magnitudes, as the curve's points take them.
        RangeRow{"normal",
                 [](std::mt19937_64 &r, X87Bits &y) {
                     y = withExponent(r, 16383 - 40 + static_cast<int>(r() % 80));
                     return withExponent(r, 16383 - 40 + static_cast<int>(r() % 80));
                 }},
        // Products and quotients whose exact value lies in or around the subnormal range.
        RangeRow{"subnormalResults",
                 [](std::mt19937_64 &r, X87Bits &y) {
                     const int ex = 1 + static_cast<int>(r() % 16383);
                     const int target = -16382 - 70 + static_cast<int>(r() % 80); // unbiased
                     if (r() % 2) { // x × y ≈ 2^target
                         y = withExponent(r, std::clamp(target - (ex - 16383) + 16383, 1, 0x7FFE));
                     } else { // x / y ≈ 2^target
                         y = withExponent(r, std::clamp((ex - 16383) - target + 16383, 1, 0x7FFE));
                     }
                     return withExponent(r, ex);
                 }},
        // Subnormal operands, and sums and differences among them.
        RangeRow{"subnormalOperands",
                 [](std::mt19937_64 &r, X87Bits &y) {
                     y = {static_cast<std::uint16_t>(r() % 2 ? 0x8000 : 0), r() >> (1 + r() % 63)};
                     return X87Bits{static_cast<std::uint16_t>(r() % 2 ? 0x8000 : 0),
                                    r() >> (1 + r() % 63)};
                 }},
        // Results at the edge of overflow.
        RangeRow{"huge",
                 [](std::mt19937_64 &r, X87Bits &y) {
                     const int ex = 0x7FFE - static_cast<int>(r() % 3);
                     y = r() % 2 ? withExponent(r, 16383 + static_cast<int>(r() % 3))
                                 : withExponent(r, 16383 - static_cast<int>(r() % 3));
                     return withExponent(r, ex);
                 }},
        // Close values of opposite sign or equal ones: cancellation, exact zeros.
        RangeRow{"cancellation",
                 [](std::mt19937_64 &r, X87Bits &y) {
                     X87Bits x = withExponent(r, 1 + static_cast<int>(r() % 0x7FFE));
                     y = x;
                     y.signExponent = static_cast<std::uint16_t>(
                         (y.signExponent & 0x7FFF) - (r() % 2 && (y.signExponent & 0x7FFF) > 1));
                     y.significand ^= r() >> (r() % 64) & 0x7FFFFFFFFFFFFFFFu;
                     return x;
                 }},
        // Anything at all against anything.
        RangeRow{"mixed",
                 [](std::mt19937_64 &r, X87Bits &y) {
                     y = randomBits(r);
                     return r() % 4 ? randomBits(r) : X87Bits{};
                 }}),
    [](const testing::TestParamInfo<RangeRow> &row) { return std::string(row.param.name); });

TEST(SoftExtended, WidensDoublesAndIntegersExactly)
{
    std::mt19937_64 random(64);
    ThreeWay threeWay;
    const int count = caseCount(100000);
    for (int k = 0; k < count; ++k) {
        const double d = randomDouble(random);
        const mpfroracle::Result fromDouble = mpfroracle::widened(d);
        threeWay.compare("widening", Outcome<X87Bits>{bitsOf(X87(d)), {}},
                         Outcome<X87Bits>{bitsOf(Soft(d)), {}},
                         oracleOutcome(fromDouble.bits, fromDouble.flags), bitsOf(X87(d)));
        const auto i = static_cast<std::int64_t>(random() >> (random() % 64)) *
                       (random() % 2 ? 1 : -1);
        for (const std::int64_t v : {i, std::numeric_limits<std::int64_t>::min(),
                                     std::numeric_limits<std::int64_t>::max(), std::int64_t(0)}) {
            const mpfroracle::Result fromInteger = mpfroracle::widened(v);
            threeWay.compare("integer widening",
                             Outcome<X87Bits>{bitsOf(X87(static_cast<long long>(v))), {}},
                             Outcome<X87Bits>{bitsOf(Soft(static_cast<long long>(v))), {}},
                             oracleOutcome(fromInteger.bits, fromInteger.flags), {});
        }
    }
}

TEST(SoftExtended, PowersOfTenAreCorrectlyRounded)
{
    ThreeWay threeWay;
    // Every power the model can make against MPFR; the x87's table where it has one.
    for (int k = 0; k <= 4932; ++k) {
        const mpfroracle::Result exact = mpfroracle::powerOfTen(k);
        const bool tabled = k < 32 || (k % 32 == 0 && std::has_single_bit(unsigned(k / 32)) &&
                                       k <= 4096);
        const Outcome<X87Bits> soft{Soft::powerOfTen(k).bits(), {}};
        const Outcome<X87Bits> hard =
            tabled ? Outcome<X87Bits>{bitsOf(powerOfTenNearest<X87>(k)), {}} : soft;
        threeWay.compare("power of ten", hard, soft, oracleOutcome(exact.bits, exact.flags),
                         {}, {});
    }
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

class BothBackEnds : public testing::TestWithParam<PointRow>
{
};

TEST_P(BothBackEnds, GiveTheSamePixelOrTheSameError)
{
    EXPECT_TRUE(pointsAgree(GetParam().t, GetParam().a, GetParam().b));
}

INSTANTIATE_TEST_SUITE_P(Adversarial, BothBackEnds, testing::ValuesIn(adversarialPoints()),
                         RowName());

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

// Whole stretches of curves, walked as the tick walks them: every point and every step in both
// back ends. Almost every one lies in the software model's common case, where the whole point
// is computed without a question between its operations; the rows also cross into the cases
// it leaves to the operations one by one (t = 0, a = 0, a subnormal b, the integer limit).
struct CurveRow
{
    const char *name;
    double tFrom;
    std::int32_t a;
    double b;
    int steps; // in the quick run; ten times as many in the full one
};

class BothBackEndsOnCurves : public testing::TestWithParam<CurveRow>
{
};

TEST_P(BothBackEndsOnCurves, TraceTheSamePointsAndSteps)
{
    const CurveRow &row = GetParam();
    const auto pixelOf = [&](auto backEnd, double t) {
        using E = decltype(backEnd);
        return outcomeOf([&] { return curvePixelAs<E>(t, row.a, row.b, 272, 296); });
    };
    double t = row.tFrom;
    int differences = 0;
    const int steps = caseCount(row.steps);
    for (int k = 0; k < steps && differences < 10; ++k) {
        const auto hard = pixelOf(X87(), t), soft = pixelOf(Soft(), t);
        const double hardNext = nextTAs<X87>(t), softNext = nextTAs<Soft>(t);
        if (hard != soft || std::bit_cast<std::uint64_t>(hardNext) !=
                                std::bit_cast<std::uint64_t>(softNext)) {
            ADD_FAILURE() << std::hexfloat << "t = " << t << ": x87 " << describe(hard) << " then "
                          << hardNext << ", soft " << describe(soft) << " then " << softNext;
            ++differences;
        }
        t = hardNext;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Walks, BothBackEndsOnCurves,
    testing::Values(CurveRow{"recommended", -1000, 1000, 50, 2001},
                    CurveRow{"negativeA", -1000, -1000, 50, 2001},
                    CurveRow{"wideFromItsStart", -1e6, 1000, 50, 20000},
                    CurveRow{"wideAcrossZero", -10000, 1000, 50, 20001},
                    CurveRow{"negativeB", -100, 500, -20, 201},
                    CurveRow{"fractionalT", -2.3, 7, 0.75, 5},
                    CurveRow{"tinyB", -50, 7, 1e-300, 101},
                    CurveRow{"subnormalB", -50, 1000, 0x1p-1070, 101},
                    CurveRow{"lineAZero", -20, 0, 1, 41},
                    CurveRow{"largestA", -3000, kMaxA, 3.5, 6001},
                    CurveRow{"smallestA", -3000, kMinA, -3.5, 6001},
                    CurveRow{"nearTheIntegerLimit", 0x1p62, 1, 1, 1000},
                    CurveRow{"pastTwoTo53", 0x1p53 - 8, 1000, 50, 20}),
    RowName());

// A real text of every shape the entry fields can get: numbers of every length and exponent,
// the limits of the extended and double ranges, and texts broken anywhere.
std::string randomText(std::mt19937_64 &random)
{
    std::string text(static_cast<std::size_t>(random() % 8 == 0 ? random() % 3 : 0), ' ');
    if (random() % 3 == 0)
        text += random() % 2 ? '-' : '+';
    const auto digits =
        static_cast<std::size_t>(random() % 50 == 0 ? random() % 5000 : random() % 25);
    const auto point =
        static_cast<std::size_t>(random() % 2 ? random() % (digits + 1) : digits + 1);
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
        text.insert(static_cast<std::size_t>(random() % (text.size() + 1)), 1,
                    junk[random() % std::size(junk)]);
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
