/*
 * Checks the equaliser response engine against a double-precision reference built from helpers in
 * the anonymous namespace. refCoefficients builds the biquad set for a band, refRow turns it into
 * 513 dB samples using refPhi, and refPlaced lays that row around a centre index on a 512-point
 * curve and applies the slope scale. compareCurves holds engine output to that reference within
 * 0.001 dB and requires -infinity at exactly the same indices. The test slots cover single bands
 * through bandResponse and EQResponseEngine sums across repeated edits. They also cover inputs
 * that must add nothing, the code-mapping helpers, and curves written onto a real frequency grid
 * through updateCurve.
 */
#include "axis.h"
#include "coordinateserial.h"
#include "eqgraphsupport.h"
#include "eqresponseengine.h"

#include <QtTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

// The engine against a plain double-precision evaluation of the response
// formulas, written out here sample by sample without the engine's shortcuts
// (one logarithm per term, every sample evaluated, the walk placed step by step).

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const float kNaNf = std::numeric_limits<float>::quiet_NaN();
const float kInff = std::numeric_limits<float>::infinity();
const double kTolerance = 0.001; // dB

using Row = std::array<double, 513>;
using Curve = std::array<double, 512>;

// Biquad coefficients: refRow reads b0..b2 as the numerator and a0..a2 as the denominator.
struct RefCoefficients
{
    double a0, a1, a2, b0, b1, b2;
};

// The coefficient record holds 32-bit floats, each set divided by a0.
RefCoefficients stored(double b0, double b1, double b2, double a0, double a1, double a2)
{
    // a0 becomes exactly 1 and every other coefficient passes through float, so the reference
    // carries the record's rounding; for example, a1 = 3 with a0 = 2 stores float(1.5).
    return {1.0, double(float(a1 / a0)), double(float(a2 / a0)), double(float(b0 / a0)), double(float(b1 / a0)),
            double(float(b2 / a0))};
}

bool isHighPass(int code)
{
    // The two sets of eight never overlap and codes 0 to 2 are in neither, so refCoefficients
    // builds a low pass for every other code, known or not.
    return code == 4 || code == 6 || code == 7 || code == 9 || code == 11 || code == 13 || code == 15 || code == 17;
}

bool isLowPass(int code)
{
    return code == 3 || code == 5 || code == 8 || code == 10 || code == 12 || code == 14 || code == 16 || code == 18;
}

// The slope multiplier for a whole placed curve. Each high/low pair shares one value: 7 and 8 give
// 0.5, and 17 and 18 give 4. Codes 3 and 4 and every non-crossover code fall to 1.
double refScale(int code)
{
    switch (code) {
    case 7: case 8: return 0.5;
    case 9: case 10: return 1.5;
    case 5: case 6: return 2.0;
    case 11: case 12: return 2.5;
    case 13: case 14: return 3.0;
    case 15: case 16: return 3.5;
    case 17: case 18: return 4.0;
    default: return 1.0;
    }
}

RefCoefficients refCoefficients(int code, double g, double q)
{
    // This fixed value stands in the cosine term of every formula, so no coefficient depends on
    // the band's frequency; frequency only chooses the centre and whether a crossover is parked.
    const double cw = 6.123233995736766e-17;
    // A is the square root of the linear gain m: g = 12 gives A ≈ 1.995 and m ≈ 3.981.
    const double A = std::pow(10.0, g / 40.0);
    const double m = std::pow(10.0, g / 20.0);
    if (code == 0) {
        // Q is divided by a fixed factor and rounded to float; Q 0 makes alpha infinite, b0 + b2
        // becomes inf - inf, and the whole row turns NaN.
        const double qPrime = float(q / 0.35714285714285715);
        const double alpha = 1.0 / (2.0 * qPrime);
        // Gain only moves alpha between numerator and denominator, so g = 0 (A = 1) makes both
        // sets equal and the row flat at 0 dB.
        return stored(1 + alpha * A, -2 * cw, 1 - alpha * A, 1 + alpha / A, -2 * cw, 1 - alpha / A);
    }
    if (code == 1 || code == 2) {
        // The argument of the square root can go negative: g = 6 and Q = 20 give 2.121 × (-0.95) +
        // 2 ≈ -0.015, so alpha and every coefficient become NaN.
        const double alpha = 0.5 * std::sqrt((A + 1 / A) * (1 / q - 1) + 2);
        const double k = 2 * std::sqrt(A) * alpha;
        if (code == 1) {
            // Both shelf numerators carry the factor m, which adds g dB everywhere; refRow
            // subtracts g again.
            return stored(m * A * ((A + 1) - (A - 1) * cw + k), m * 2 * A * ((A - 1) - (A + 1) * cw),
                          m * A * ((A + 1) - (A - 1) * cw - k), (A + 1) + (A - 1) * cw + k,
                          -2 * ((A - 1) + (A + 1) * cw), (A + 1) + (A - 1) * cw - k);
        }
        return stored(m * A * ((A + 1) + (A - 1) * cw + k), -2 * m * A * ((A - 1) + (A + 1) * cw),
                      m * A * ((A + 1) + (A - 1) * cw - k), (A + 1) - (A - 1) * cw + k,
                      2 * ((A - 1) - (A + 1) * cw), (A + 1) - (A - 1) * cw - k);
    }
    // Crossovers use alpha = 1/(2Q): Q 0.64 gives alpha = 0.78125.
    const double alpha = 1.0 / (2.0 * q);
    // A high pass makes b0 + b1 + b2 zero and a low pass makes b0 - b1 + b2 zero; these zeros are
    // the source of the -infinity samples at the transition's ends.
    if (isHighPass(code))
        return stored(m * (1 + cw) / 2, -m * (1 + cw), m * (1 + cw) / 2, 1 + alpha, -2 * cw, 1 - alpha);
    return stored(m * (1 - cw) / 2, m * (1 - cw), m * (1 - cw) / 2, 1 + alpha, -2 * cw, 1 - alpha);
}

// phi of sample j: the whole range for a peak; a narrower transition, flat beyond.
double refPhi(int code, int j)
{
    double w = 0;
    if (code == 0) {
        // A peak spreads its samples evenly from 0 to pi: j = 256 gives w = pi/2 and phi = 2.
        w = j * M_PI / 512;
    } else {
        const bool shelf = code == 1 || code == 2;
        // The transition is 2·half samples wide around 256: shelves run from 120 to 392,
        // crossovers from 140 to 372.
        const int lo = shelf ? 120 : 140;
        const int half = shelf ? 136 : 116;
        const int hi = shelf ? 392 : 372;
        // Outside the transition, phi is held just above 0 and just below 4, so the flat parts
        // stay finite and never reach a crossover's zero.
        if (j < lo)
            return 3.764943479771468e-05;
        if (j > hi)
            return 3.9999623505652027;
        // Each half of the transition maps onto a quarter turn. For a crossover, j = 198 gives
        // (58/116)·256 = 128, so w = pi/4. j = lo gives w = 0 and j = hi gives w = pi.
        w = j <= 256 ? (double(j - lo) / half * 256) * M_PI / 512 : (double(j - 256) / half * 256 + 256) * M_PI / 512;
    }
    const double s = std::sin(w / 2);
    // phi = 4 sin²(w/2) = 2 - 2 cos w, which runs from 0 at w = 0 to 4 at w = pi.
    return 4 * s * s;
}

Row refRow(int code, double g, double q)
{
    // One coefficient set serves all 513 samples, so the row depends only on code, gain and Q.
    const RefCoefficients c = refCoefficients(code, g, q);
    Row row;
    for (int j = 0; j < 513; ++j) {
        const double phi = refPhi(code, j);
        // N and D are the squared magnitudes of numerator and denominator at angle w, expanded in
        // phi: at phi = 0, N = (b0 + b1 + b2)², and at phi = 4, N = (b0 - b1 + b2)².
        const double N = (c.b0 + c.b1 + c.b2) * (c.b0 + c.b1 + c.b2) - (c.b1 * (c.b0 + c.b2) + 4 * c.b0 * c.b2) * phi
            + c.b0 * c.b2 * phi * phi;
        const double D = (c.a0 + c.a1 + c.a2) * (c.a0 + c.a1 + c.a2) - (c.a1 * (c.a0 + c.a2) + 4 * c.a0 * c.a2) * phi
            + c.a0 * c.a2 * phi * phi;
        // A zero N gives -infinity and a NaN coefficient gives NaN; both carry through placement
        // and scaling unchanged.
        double value = 10 * std::log10(N) - 10 * std::log10(D);
        // Removing the m offset leaves every crossover's shape independent of g, which the "gain
        // cancels it" rows rely on.
        if (code != 0)
            value -= g;
        row[size_t(j)] = value;
    }
    return row;
}

Curve refPlaced(int code, double f, double g, double q, int c)
{
    // The curve is zero-filled, so a parked crossover returns a curve that adds nothing to a sum.
    Curve out{};
    // f arrives widened from float; the rows expect 19.7f to stay on and 19.699f to park.
    if ((isHighPass(code) && f <= 19.7) || (isLowPass(code) && f >= 20600))
        return out;
    const Row s = refRow(code, g, q);
    // Row sample 256 lies at w = pi/2 for every code and lands on the band's own index.
    out[size_t(c)] = s[256];
    // Leftward the row is read backwards from 256, and past 256 steps s[0] repeats. Centre 100
    // puts s[156] at index 0; centre 511 puts s[255] at 510 and s[0] at 0.
    for (int i = 1; c - i >= 0; ++i)
        out[size_t(c - i)] = i <= 256 ? s[size_t(256 - i)] : s[0];
    // Rightward the row runs up to s[511], which repeats past 255 steps, so s[512] is never read.
    for (int i = 1; c + i <= 511; ++i)
        out[size_t(c + i)] = i <= 255 ? s[size_t(256 + i)] : s[511];
    // Scaling comes last, so a -infinity sample stays -infinity and code 18's curve is code 3's
    // times four.
    const double scale = refScale(code);
    for (double &v : out)
        v *= scale;
    return out;
}

// Every value within tolerance; -infinity exactly where the reference has it.
void compareCurves(const float *engine, const Curve &ref)
{
    // A NaN in the reference fails here, so callers with NaN bands must drop them first, as
    // sumFollowsChanges does.
    for (int k = 0; k < 512; ++k) {
        const double e = engine[k];
        QVERIFY2(!std::isnan(ref[size_t(k)]), qPrintable(QStringLiteral("reference NaN at %1").arg(k)));
        QVERIFY2(!std::isnan(e), qPrintable(QStringLiteral("NaN at %1").arg(k)));
        // Infinities are compared directly because fabs(-inf - -inf) is NaN and would fail the
        // tolerance test.
        if (ref[size_t(k)] == -kInf) {
            QVERIFY2(e == -kInf, qPrintable(QStringLiteral("expected -inf at %1, got %2").arg(k).arg(e)));
        } else {
            QVERIFY2(std::isfinite(e), qPrintable(QStringLiteral("%1 at %2").arg(e).arg(k)));
            QVERIFY2(std::fabs(e - ref[size_t(k)]) <= kTolerance,
                     qPrintable(QStringLiteral("index %1: %2 vs %3").arg(k).arg(e, 0, 'g', 10).arg(ref[size_t(k)], 0, 'g', 10)));
        }
    }
}

// Sets code, frequency, gain and Q; anything else in CurveBand keeps its default.
CurveBand band(int code, float f, float g, float q)
{
    CurveBand b;
    b.code = code;
    b.frequency = f;
    b.gain = g;
    b.q = q;
    return b;
}

} // namespace

class TestEQResponse : public QObject
{
    Q_OBJECT
private slots:
    void matchesFormulas_data();
    void matchesFormulas();
    void minusInfinityOnlyAtCrossoverZeros_data();
    void minusInfinityOnlyAtCrossoverZeros();
    void degenerateBandAddsNothing_data();
    void degenerateBandAddsNothing();
    void curveCodes();
    void sumFollowsChanges();
    void curveOfAChannel();
    void bandBeyondGridStandsAtItsEnd_data();
    void bandBeyondGridStandsAtItsEnd();
};

void TestEQResponse::matchesFormulas_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<float>("frequency");
    QTest::addColumn<float>("gain");
    QTest::addColumn<float>("q");
    QTest::addColumn<int>("centre");

    // Every crossover code from 3 to 18 runs with each of the three Qs, giving 48 rows.
    const struct
    {
        const char *name;
        float q;
    } crossoverQs[] = {{"Linkwitz", 0.64f}, {"Bessel", 0.76f}, {"Butterworth", 0.67f}};
    for (int code = 3; code <= 18; ++code) {
        for (const auto &cq : crossoverQs) {
            QTest::addRow("code %d %s", code, cq.name) << code << 1000.0f << 0.0f << cq.q << 256;
        }
    }
    QTest::newRow("high pass with gain cancels it") << 6 << 80.0f << 6.0f << 0.64f << 256;
    QTest::newRow("low pass with cut cancels it") << 12 << 8000.0f << -9.0f << 0.67f << 256;

    for (float g : {12.0f, -12.0f}) {
        for (float q : {0.4f, 1.0f, 20.0f})
            QTest::addRow("peak %+g dB Q %g", double(g), double(q)) << 0 << 1000.0f << g << q << 256;
    }
    QTest::newRow("peak 3.5 dB Q 2.5 off centre") << 0 << 500.0f << 3.5f << 2.5f << 300;
    // A = 1 makes N equal D at every sample.
    QTest::newRow("peak 0 dB is silent") << 0 << 1000.0f << 0.0f << 5.0f << 256;

    for (int code : {1, 2}) {
        for (float g : {12.0f, -12.0f, 6.0f, -3.0f}) {
            for (float q : {0.4f, 1.0f, 5.0f}) {
                // Q 5 at ±12 dB leaves the shelf's square root only just positive: 2.496 × (-0.8)
                // + 2 ≈ 0.003.
                QTest::addRow("%s %+g dB Q %g", code == 1 ? "low shelf" : "high shelf", double(g), double(q))
                    << code << 1000.0f << g << q << 256;
            }
        }
    }

    // Where a parked crossover switches off.
    QTest::newRow("high pass at 19.6 Hz is off") << 4 << 19.6f << 0.0f << 0.64f << 256;
    QTest::newRow("high pass at single-precision 19.7 Hz is on") << 4 << 19.7f << 0.0f << 0.64f << 256;
    QTest::newRow("high pass just below 19.7 Hz is off") << 17 << 19.699f << 0.0f << 0.67f << 256;
    QTest::newRow("low pass at 20600 Hz is off") << 3 << 20600.0f << 0.0f << 0.64f << 256;
    QTest::newRow("low pass above 20600 Hz is off") << 18 << 21000.0f << 0.0f << 0.64f << 256;
    // 20599.998f rounds to 20599.998046875, still below 20600, so the low pass stays on.
    QTest::newRow("low pass just below 20600 Hz is on") << 3 << 20599.998f << 0.0f << 0.64f << 256;

    // Centres at both ends of the grid and near them.
    for (int centre : {0, 1, 100, 255, 256, 411, 510, 511}) {
        // Centres 0 and 511 push the whole row to one side, so the repeated s[0] or s[511] fills
        // the far side of the curve.
        QTest::addRow("peak centred at %d", centre) << 0 << 1000.0f << 9.0f << 1.5f << centre;
        QTest::addRow("low shelf centred at %d", centre) << 1 << 1000.0f << -6.0f << 0.7f << centre;
        QTest::addRow("high shelf centred at %d", centre) << 2 << 1000.0f << 6.0f << 0.7f << centre;
        QTest::addRow("48 dB low pass centred at %d", centre) << 18 << 1000.0f << 0.0f << 0.67f << centre;
        QTest::addRow("48 dB high pass centred at %d", centre) << 17 << 1000.0f << 0.0f << 0.67f << centre;
        QTest::addRow("6 dB high pass centred at %d", centre) << 7 << 1000.0f << 0.0f << 0.76f << centre;
    }
}

void TestEQResponse::matchesFormulas()
{
    QFETCH(int, code);
    QFETCH(float, frequency);
    QFETCH(float, gain);
    QFETCH(float, q);
    QFETCH(int, centre);

    float out[512];
    // bandResponse fills all 512 values of out for one band centred at index centre.
    bandResponse(band(code, frequency, gain, q), out, centre);
    compareCurves(out, refPlaced(code, frequency, gain, q, centre));

    // The cached engine gives the same values as the plain call.
    EQResponseEngine engine;
    const CurveBand b = band(code, frequency, gain, q);
    float summed[512];
    // sumBands takes parallel arrays of bands and centres plus a count; a one-band sum must match
    // the plain response.
    engine.sumBands(&b, &centre, 1, summed);
    for (int k = 0; k < 512; ++k)
        QCOMPARE(summed[k], out[k]);
}

// A crossover's response is -infinity at one sample: the first of a high pass's
// transition (116 points below its centre), the last of a low pass's (116 above).
void TestEQResponse::minusInfinityOnlyAtCrossoverZeros_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("centre");
    QTest::addColumn<int>("expectedIndex"); // -1: none on the curve

    // A low pass's zero falls 116 points after its centre: 256 + 116 = 372.
    QTest::newRow("12 dB low pass") << 3 << 256 << 372;
    QTest::newRow("48 dB low pass") << 18 << 100 << 216;
    QTest::newRow("low pass whose zero lies past the end") << 5 << 400 << -1;
    QTest::newRow("low pass zero at the last index") << 8 << 395 << 511;
    QTest::newRow("12 dB high pass") << 4 << 256 << 140;
    QTest::newRow("6 dB high pass") << 7 << 511 << 395;
    QTest::newRow("high pass whose zero lies before the start") << 13 << 115 << -1;
    QTest::newRow("high pass zero at index 0") << 9 << 116 << 0;
}

void TestEQResponse::minusInfinityOnlyAtCrossoverZeros()
{
    QFETCH(int, code);
    QFETCH(int, centre);
    QFETCH(int, expectedIndex);

    float out[512];
    // Gain and Q stay fixed, so the zero's index depends only on code and centre.
    bandResponse(band(code, 1000.0f, 0.0f, 0.67f), out, centre);
    for (int k = 0; k < 512; ++k) {
        if (k == expectedIndex)
            QCOMPARE(double(out[k]), -kInf);
        else
            QVERIFY2(std::isfinite(out[k]), qPrintable(QStringLiteral("index %1: %2").arg(k).arg(out[k])));
    }
}

void TestEQResponse::degenerateBandAddsNothing_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<float>("frequency");
    QTest::addColumn<float>("gain");
    QTest::addColumn<float>("q");

    QTest::newRow("peak with Q 0") << 0 << 1000.0f << 6.0f << 0.0f;
    QTest::newRow("peak with negative Q") << 0 << 1000.0f << 6.0f << -1.0f;
    QTest::newRow("peak with NaN gain") << 0 << 1000.0f << kNaNf << 1.0f;
    QTest::newRow("peak with infinite gain") << 0 << 1000.0f << kInff << 1.0f;
    QTest::newRow("peak with NaN Q") << 0 << 1000.0f << 6.0f << kNaNf;
    QTest::newRow("peak with infinite Q") << 0 << 1000.0f << 6.0f << kInff;
    QTest::newRow("peak with NaN frequency") << 0 << kNaNf << 6.0f << 1.0f;
    QTest::newRow("peak with infinite frequency") << 0 << kInff << 6.0f << 1.0f;
    // A = 10^(20000/40) exceeds the double range, so the coefficients cannot be formed.
    QTest::newRow("peak whose gain overflows") << 0 << 1000.0f << 20000.0f << 1.0f;
    QTest::newRow("low shelf without a real solution") << 1 << 1000.0f << 6.0f << 20.0f;
    // g = -12 and Q = 10 give 2.496 × (-0.9) + 2 ≈ -0.247, so no real alpha exists.
    QTest::newRow("high shelf without a real solution") << 2 << 1000.0f << -12.0f << 10.0f;
    QTest::newRow("high pass with Q 0") << 6 << 1000.0f << 0.0f << 0.0f;
    QTest::newRow("low pass with NaN gain") << 5 << 1000.0f << kNaNf << 0.64f;
    QTest::newRow("unknown code") << 19 << 1000.0f << 6.0f << 1.0f;
    QTest::newRow("negative code") << -1 << 1000.0f << 6.0f << 1.0f;
}

void TestEQResponse::degenerateBandAddsNothing()
{
    QFETCH(int, code);
    QFETCH(float, frequency);
    QFETCH(float, gain);
    QFETCH(float, q);

    const CurveBand bad = band(code, frequency, gain, q);
    float out[512];
    // A degenerate band must write exactly zero at every index, not NaN or infinity.
    bandResponse(bad, out, 200);
    for (int k = 0; k < 512; ++k)
        QCOMPARE(out[k], 0.0f);

    // In a series it leaves the others' sum as it is.
    const CurveBand good[] = {band(0, 100.0f, 6.0f, 1.0f), band(4, 80.0f, 0.0f, 0.64f)};
    const int goodCentres[] = {120, 90};
    EQResponseEngine alone;
    float expected[512];
    alone.sumBands(good, goodCentres, 2, expected);

    // The bad band sits between the good ones, so the band after it must still be summed as
    // before.
    const CurveBand mixed[] = {good[0], bad, good[1]};
    const int mixedCentres[] = {120, 200, 90};
    EQResponseEngine engine;
    float sum[512];
    engine.sumBands(mixed, mixedCentres, 3, sum);
    for (int k = 0; k < 512; ++k)
        QCOMPARE(sum[k], expected[k]);

    // Mended, the band counts again.
    const CurveBand mended[] = {good[0], band(0, 1000.0f, 6.0f, 1.0f), good[1]};
    engine.sumBands(mended, mixedCentres, 3, sum);
    float peak[512];
    bandResponse(mended[1], peak, 200);
    // At the peak's centre the sum rises by the peak's own value, within 1e-4 for float addition.
    QVERIFY(std::fabs(sum[200] - (expected[200] + peak[200])) < 1e-4);
    // This guards against the mended peak itself coming out empty.
    QVERIFY(peak[200] > 5.9f);
}

void TestEQResponse::curveCodes()
{
    // The slope index t maps to a curve code, and the code order differs from the index order.
    const int highPass[] = {7, 4, 9, 6, 11, 13, 15, 17};
    const int lowPass[] = {8, 3, 10, 5, 12, 14, 16, 18};
    for (int t = 0; t < 8; ++t) {
        QCOMPARE(highPassCurveCode(t), highPass[t]);
        QCOMPARE(lowPassCurveCode(t), lowPass[t]);
        QVERIFY(isHighPassCode(highPass[t]) && !isLowPassCode(highPass[t]));
        QVERIFY(isLowPassCode(lowPass[t]) && !isHighPassCode(lowPass[t]));
        // The scale grows by 0.5 per step: t = 0 gives 0.5 and t = 7 gives 4.
        QCOMPARE(curveScale(highPass[t]), (t + 1) / 2.0f);
        QCOMPARE(curveScale(lowPass[t]), (t + 1) / 2.0f);
    }
    // Indices 9 and 200 both land on the steepest codes, 17 and 18.
    QCOMPARE(highPassCurveCode(9), 17);
    QCOMPARE(lowPassCurveCode(200), 18);
    QCOMPARE(bandCurveCode(0), 0);
    QCOMPARE(bandCurveCode(1), 1);
    QCOMPARE(bandCurveCode(2), 2);
    QCOMPARE(bandCurveCode(7), 2);
    for (int code = 0; code <= 2; ++code) {
        QVERIFY(!isHighPassCode(code) && !isLowPassCode(code));
        QCOMPARE(curveScale(code), 1.0f);
    }

    // 48 dB is four times 12 dB.
    float slope12[512], slope48[512];
    bandResponse(band(3, 1000.0f, 0.0f, 0.64f), slope12, 256);
    bandResponse(band(18, 1000.0f, 0.0f, 0.64f), slope48, 256);
    for (int k = 0; k < 512; ++k) {
        if (std::isfinite(slope12[k]))
            QVERIFY(std::fabs(slope48[k] - 4 * slope12[k]) <= 1e-4 * std::max(1.0f, std::fabs(slope48[k])));
        else
            QCOMPARE(slope48[k], slope12[k]);
    }
}

// The engine keeps patterns between calls; after every kind of change its sum must
// equal both the reference and a fresh engine's.
void TestEQResponse::sumFollowsChanges()
{
    std::vector<CurveBand> bands;
    std::vector<int> centres;
    for (int i = 0; i < 31; ++i) {
        // Index 0 is a low shelf, index 30 a high shelf, and the rest are peaks.
        const int code = i == 0 ? 1 : (i == 30 ? 2 : 0);
        // Gains cycle from -10 to +10 dB in 2.5 dB steps, Q rises from 0.4 to 19.9, and
        // frequencies run from 100 to 18100 Hz.
        bands.push_back(band(code, 100.0f + 600.0f * i, float((i % 9) - 4) * 2.5f, 0.4f + 0.65f * i));
        centres.push_back(8 + 16 * i);
    }
    bands.push_back(band(18, 9000.0f, 0.0f, 0.67f)); // low pass
    centres.push_back(430);
    bands.push_back(band(6, 60.0f, 0.0f, 0.64f)); // high pass
    centres.push_back(70);

    EQResponseEngine engine;
    // Each check compares the long-lived engine with the reference and with a new engine given the
    // same input, which exposes anything kept from an earlier call.
    const auto check = [&]() {
        float sum[512];
        engine.sumBands(bands.data(), centres.data(), int(bands.size()), sum);
        Curve ref{};
        for (size_t i = 0; i < bands.size(); ++i) {
            const CurveBand &b = bands[i];
            const Curve one = refPlaced(b.code, b.frequency, b.gain, b.q, centres[i]);
            // A band whose formulas give no number adds nothing.
            if (std::any_of(one.begin(), one.end(), [](double v) { return std::isnan(v); }))
                continue;
            for (int k = 0; k < 512; ++k)
                ref[size_t(k)] += one[size_t(k)];
        }
        compareCurves(sum, ref);
        EQResponseEngine fresh;
        float fromScratch[512];
        fresh.sumBands(bands.data(), centres.data(), int(bands.size()), fromScratch);
        for (int k = 0; k < 512; ++k)
            QCOMPARE(sum[k], fromScratch[k]);
    };

    check();
    bands[12].gain = 7.5f; // a gain
    check();
    centres[12] = 3; // a frequency
    bands[12].frequency = 30.0f;
    check();
    bands[5].q = 11.0f; // a Q
    check();
    bands[7].code = 2; // a band type
    check();
    bands[31].code = 10; // a crossover slope
    bands[31].q = 0.76f;
    check();
    // 19.6 Hz is at or below the parking bound, so bands[32] drops to a zero curve.
    bands[32].frequency = 19.6f; // the high pass parked
    check();
    bands[32].frequency = 200.0f; // and back
    centres[32] = 160;
    check();
    // Equal band values now sit at two centres, 56 and 72.
    bands[3] = bands[4]; // two bands alike
    check();
    // Band 9 is a peak, so Q 0 makes its reference row NaN; the reference skips it and the engine
    // must add nothing for it.
    bands[9].q = 0.0f; // a degenerate band among them
    check();
}

// A channel's curve on the real frequency grid: each band at the grid point
// nearest its frequency, the sums written into the curve.
void TestEQResponse::curveOfAChannel()
{
    Axis x = eqFrequencyAxis(1152);
    Axis y = eqGainAxis(368);
    CoordinateSerialCurve curve(&x, &y, QStringLiteral("CH1"));
    curve.createPoints(512);

    const CurveBand bands[] = {band(0, 1000.0f, -6.0f, 2.0f), band(1, 60.0f, 4.0f, 0.8f), band(3, 12000.0f, 0.0f, 0.64f),
                               band(4, 19.6f, 0.0f, 0.76f)};
    EQResponseEngine engine;
    // updateCurve places each band at curve.indexOfX(frequency) and writes the sum into the
    // points' y values.
    engine.updateCurve(bands, 4, curve);

    Curve ref{};
    for (const CurveBand &b : bands) {
        const Curve one = refPlaced(b.code, b.frequency, b.gain, b.q, curve.indexOfX(b.frequency));
        for (int k = 0; k < 512; ++k)
            ref[size_t(k)] += one[size_t(k)];
    }
    float ys[512];
    QCOMPARE(curve.pointCount(), 512);
    for (int k = 0; k < 512; ++k)
        ys[k] = curve.points()[size_t(k)].yValue();
    compareCurves(ys, ref);

    // The 1 kHz cut sits on the grid point nearest 1 kHz.
    const int at = curve.indexOfX(1000.0f);
    QVERIFY(std::fabs(curve.points()[size_t(at)].xValue() - 1000.0f) < 25.0f);
    float cut[512];
    bandResponse(bands[0], cut, at);
    // At its centre, a peak's response equals its full gain.
    QCOMPARE(cut[at], -6.0f);
}

void TestEQResponse::bandBeyondGridStandsAtItsEnd_data()
{
    QTest::addColumn<float>("frequency");
    QTest::addColumn<int>("centre");

    // indexOfX clamps: every frequency above the grid gives 511, and the first point or below
    // gives 0.
    QTest::newRow("above the last grid point") << 30000.0f << 511;
    QTest::newRow("far above") << 1.0e9f << 511;
    QTest::newRow("the last grid point") << 21000.0f << 511;
    QTest::newRow("the first grid point") << 0.0f << 0;
    QTest::newRow("below the first grid point") << -5.0f << 0;
}

void TestEQResponse::bandBeyondGridStandsAtItsEnd()
{
    QFETCH(float, frequency);
    QFETCH(int, centre);

    Axis x = eqFrequencyAxis(901);
    Axis y = eqGainAxis(240);
    CoordinateSerialCurve curve(&x, &y, QString());
    curve.createPoints(512);
    QCOMPARE(curve.indexOfX(frequency), centre);

    const CurveBand b = band(0, frequency, 12.0f, 1.0f);
    EQResponseEngine engine;
    engine.updateCurve(&b, 1, curve);
    // The centre sample carries the full 12 dB even when the band's frequency lies off the grid.
    QCOMPARE(curve.points()[size_t(centre)].yValue(), 12.0f);
}

// Runs the slots without constructing an application object.
QTEST_APPLESS_MAIN(TestEQResponse)
#include "tst_eqresponse.moc"
