#include "eqresponseengine.h"

#include "coordinateserial.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <iterator>

namespace {

// cos(pi / 2) as a double: not 0, and the formulas keep it that way.
constexpr double kCosW0 = 6.123233995736766e-17;
constexpr double kPi = 3.14159265358979323846;
constexpr double kDbPerNeper = 4.342944819032518; // 10 / ln 10

// Angles of the pattern samples, as phi = 4 sin^2(w / 2). The peak uses the whole
// range 0..pi; shelves and crossovers make their transition within a narrower band
// of samples around the centre and are flat beyond it, where they take the angles
// pi / 512 (below) and 511 pi / 512 (above).
constexpr int kShelfFlatBelow = 120;
constexpr int kShelfHalfWidth = 136;
constexpr int kCrossoverFlatBelow = 140;
constexpr int kCrossoverHalfWidth = 116;

// Lane count of the evaluation kernel; tables are padded to a multiple of it.
constexpr int kLanes = 8;

constexpr int padded(int n)
{
    return (n + kLanes - 1) / kLanes * kLanes;
}

// Peak table: samples 0..256 (the peak is symmetric about its centre).
constexpr int kPeakCount = kResponseCentre + 1;
// Shelf and crossover tables: [flat below, flat above, transition samples...].
constexpr int kShelfTransition = 2 * kShelfHalfWidth + 1;
constexpr int kCrossoverTransition = 2 * kCrossoverHalfWidth + 1;
constexpr int kMaxTable = padded(2 + kShelfTransition);

double phiOf(double w)
{
    const double s = std::sin(w / 2.0);
    return 4.0 * s * s;
}

// Angle of sample j of a pattern whose transition spans halfWidth samples each side.
double narrowAngle(int j, int halfWidth)
{
    const int d = j - kResponseCentre;
    const double position = d <= 0 ? double(halfWidth + d) / halfWidth * 256.0 : double(d) / halfWidth * 256.0 + 256.0;
    return position * kPi / 512.0;
}

struct SampleTables
{
    alignas(64) double peak[padded(kPeakCount)];
    alignas(64) double shelf[padded(2 + kShelfTransition)];
    alignas(64) double crossover[padded(2 + kCrossoverTransition)];

    SampleTables()
    {
        std::fill(std::begin(peak), std::end(peak), 1.0);
        std::fill(std::begin(shelf), std::end(shelf), 1.0);
        std::fill(std::begin(crossover), std::end(crossover), 1.0);
        for (int j = 0; j < kPeakCount; ++j)
            peak[j] = phiOf(j * kPi / 512.0);
        const double flatBelow = phiOf(kPi / 512.0);
        const double flatAbove = phiOf(511.0 * kPi / 512.0);
        shelf[0] = crossover[0] = flatBelow;
        shelf[1] = crossover[1] = flatAbove;
        for (int i = 0; i < kShelfTransition; ++i)
            shelf[2 + i] = phiOf(narrowAngle(kShelfFlatBelow + i, kShelfHalfWidth));
        for (int i = 0; i < kCrossoverTransition; ++i)
            crossover[2 + i] = phiOf(narrowAngle(kCrossoverFlatBelow + i, kCrossoverHalfWidth));
    }
};

const SampleTables &tables()
{
    static const SampleTables t;
    return t;
}

// |H|^2 of a biquad as a quadratic in phi: c0 - c1 phi + c2 phi^2, for the
// numerator and the denominator. Summed in double from the float coefficients:
// in single precision the terms cancel near the band edges, and in double the
// zeros the formulas have (a crossover's last or first transition sample) stay
// exact zeros.
struct Quadratics
{
    double num[3];
    double den[3];
};

Quadratics quadraticsOf(const BiquadCoefficients &c)
{
    const double b0 = c.b0, b1 = c.b1, b2 = c.b2, a0 = c.a0, a1 = c.a1, a2 = c.a2;
    const double bs = b0 + b1 + b2;
    const double as = a0 + a1 + a2;
    return {{bs * bs, b1 * (b0 + b2) + 4.0 * b0 * b2, b0 * b2}, {as * as, a1 * (a0 + a2) + 4.0 * a0 * a2, a0 * a2}};
}

BiquadCoefficients normalised(double b0, double b1, double b2, double a0, double a1, double a2)
{
    BiquadCoefficients c;
    c.a0 = 1.0f;
    c.a1 = float(a1 / a0);
    c.a2 = float(a2 / a0);
    c.b0 = float(b0 / a0);
    c.b1 = float(b1 / a0);
    c.b2 = float(b2 / a0);
    return c;
}

BiquadCoefficients shelfCoefficients(bool high, float gain, float q)
{
    const double A = std::pow(10.0, double(gain) / 40.0);
    const double m = std::pow(10.0, double(gain) / 20.0);
    const double c = kCosW0;
    // The band's Q serves as the shelf slope; sin w0 = 1.
    const double alpha = 0.5 * std::sqrt((A + 1.0 / A) * (1.0 / double(q) - 1.0) + 2.0);
    const double k = 2.0 * std::sqrt(A) * alpha;
    const double sign = high ? -1.0 : 1.0;
    // Numerator times m: the dB value subtracts the gain again, so the shelf shown
    // is the plain one.
    const double b0 = m * A * ((A + 1.0) - sign * (A - 1.0) * c + k);
    const double b1 = m * sign * 2.0 * A * ((A - 1.0) - sign * (A + 1.0) * c);
    const double b2 = m * A * ((A + 1.0) - sign * (A - 1.0) * c - k);
    const double a0 = (A + 1.0) + sign * (A - 1.0) * c + k;
    const double a1 = -sign * 2.0 * ((A - 1.0) + sign * (A + 1.0) * c);
    const double a2 = (A + 1.0) + sign * (A - 1.0) * c - k;
    return normalised(b0, b1, b2, a0, a1, a2);
}

BiquadCoefficients passCoefficients(bool high, float gain, float q)
{
    const double m = std::pow(10.0, double(gain) / 20.0);
    const double alpha = 1.0 / (2.0 * double(q));
    const double n = high ? m * (1.0 + kCosW0) : m * (1.0 - kCosW0);
    const double b0 = n / 2.0;
    const double b1 = high ? -n : n;
    return normalised(b0, b1, b0, 1.0 + alpha, -2.0 * kCosW0, 1.0 - alpha);
}

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__linux__) && __GNUC__ >= 12
// The kernels are most of the engine's time: let machines with AVX2 and FMA, or
// AVX-512, use them. The vector types below work on every target; these only
// widen what one instruction does.
#define KV_KERNEL_CLONES __attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#else
#define KV_KERNEL_CLONES
#endif

typedef double VecD __attribute__((vector_size(8 * kLanes)));
typedef float VecF __attribute__((vector_size(4 * kLanes)));
typedef unsigned long long VecU __attribute__((vector_size(8 * kLanes)));

// out[i] = scale * (10 log10(N(phi[i]) / D(phi[i])) - offsetDb) for a count that is a
// multiple of kLanes. The natural logarithm is evaluated for kLanes samples at once,
// to double precision (|error| < 1e-15 for normal arguments); zero, subnormal,
// infinite and NaN ratios take the library's log. Returns false when a value is
// NaN or +infinity: such a band has no usable response.
KV_KERNEL_CLONES bool evaluateSamples(const double *phi, int count, const Quadratics &q, double offsetDb, double scale,
                                      float *out)
{
    bool usable = true;
    for (int i = 0; i < count; i += kLanes) {
        VecD p;
        std::memcpy(&p, phi + i, sizeof p);
        const VecD n = q.num[0] - q.num[1] * p + q.num[2] * p * p;
        const VecD d = q.den[0] - q.den[1] * p + q.den[2] * p * p;
        const VecD r = n / d;

        // r = 2^e * m with m in [sqrt(1/2), sqrt(2)); ln m = 2 atanh(s), s = (m - 1) / (m + 1).
        const VecU bits = (VecU)r;
        const VecU biased = (bits + (0x3FF0000000000000ULL - 0x3FE6A09E667F3BCDULL)) >> 52;
        const VecD m = (VecD)(bits - ((biased - 1023ULL) << 52));
        const VecD e = (VecD)(biased | 0x4330000000000000ULL) - (4503599627370496.0 + 1023.0);
        const VecD s = (m - 1.0) / (m + 1.0);
        const VecD z = s * s;
        VecD series = z * (2.0 / 17.0) + 2.0 / 15.0;
        series = series * z + 2.0 / 13.0;
        series = series * z + 2.0 / 11.0;
        series = series * z + 2.0 / 9.0;
        series = series * z + 2.0 / 7.0;
        series = series * z + 2.0 / 5.0;
        series = series * z + 2.0 / 3.0;
        series = series * z + 2.0;
        // ln 2 in two parts keeps e * ln 2 exact enough for large exponents.
        VecD ln = e * 6.93147180369123816490e-01 + (s * series + e * 1.90821492927058770002e-10);

        for (int k = 0; k < kLanes; ++k) {
            if (!(r[k] >= DBL_MIN && r[k] <= DBL_MAX)) {
                ln[k] = std::log(r[k]);
                if (std::isnan(ln[k]) || ln[k] > 0.0)
                    usable = false;
            }
        }
        const VecF v = __builtin_convertvector((ln * kDbPerNeper - offsetDb) * scale, VecF);
        std::memcpy(out + i, &v, sizeof v);
    }
    return usable;
}

// sum[k] += values[k] for k < count.
KV_KERNEL_CLONES void addValues(double *sum, const float *values, int count)
{
    int k = 0;
    for (; k + kLanes <= count; k += kLanes) {
        VecF f;
        std::memcpy(&f, values + k, sizeof f);
        VecD d;
        std::memcpy(&d, sum + k, sizeof d);
        d += __builtin_convertvector(f, VecD);
        std::memcpy(sum + k, &d, sizeof d);
    }
    for (; k < count; ++k)
        sum[k] += double(values[k]);
}

// sum[k] += value for k < count.
void addConstant(double *sum, float value, int count)
{
    const double v = value;
    for (int k = 0; k < count; ++k)
        sum[k] += v;
}

BiquadCoefficients coefficientsFor(int code, float gain, float q)
{
    if (code == CurveCode_Peak)
        return peakingCoefficients(0.0f, gain, q);
    if (code == CurveCode_LowShelf)
        return lowShelfCoefficients(0.0f, gain, q);
    if (code == CurveCode_HighShelf)
        return highShelfCoefficients(0.0f, gain, q);
    if (isHighPassCode(code))
        return highPassCoefficients(0.0f, gain, q);
    return lowPassCoefficients(0.0f, gain, q);
}

bool finiteCoefficients(const BiquadCoefficients &c)
{
    return std::isfinite(c.a0) && std::isfinite(c.a1) && std::isfinite(c.a2) && std::isfinite(c.b0)
        && std::isfinite(c.b1) && std::isfinite(c.b2);
}

// Whether a band adds nothing wherever it stands.
bool silentAtItsFrequency(const CurveBand &band)
{
    if (!std::isfinite(band.frequency))
        return true;
    // A crossover parked at the end of its range is off. 19.7 compares as a double:
    // 19.6 Hz is off, a single-precision 19.7 is not.
    if (isHighPassCode(band.code))
        return double(band.frequency) <= 19.7;
    if (isLowPassCode(band.code))
        return band.frequency >= 20600.0f;
    return false;
}

// Computes the 513 samples of a pattern, scaled. Returns false when the pattern
// adds nothing: a 0 dB peak (exactly 0 everywhere), or a band whose formulas give
// no usable response, which must not spoil the sum of its series.
bool computePattern(int code, float gain, float q, float *row)
{
    if (code < CurveCode_Peak || code > CurveCode_LowPass48)
        return false;
    if (!std::isfinite(gain) || !std::isfinite(q) || !(q > 0.0f))
        return false;
    if (code == CurveCode_Peak && gain == 0.0f)
        return false;
    const BiquadCoefficients c = coefficientsFor(code, gain, q);
    if (!finiteCoefficients(c))
        return false;
    const Quadratics quad = quadraticsOf(c);
    for (double v : quad.num) {
        if (!std::isfinite(v))
            return false;
    }
    for (double v : quad.den) {
        if (!std::isfinite(v))
            return false;
    }
    // The peak keeps its gain; for the others the subtraction cancels the factor m.
    const double offsetDb = code == CurveCode_Peak ? 0.0 : double(gain);
    const double scale = curveScale(code);
    const SampleTables &t = tables();
    alignas(64) float values[kMaxTable];

    if (code == CurveCode_Peak) {
        if (!evaluateSamples(t.peak, padded(kPeakCount), quad, offsetDb, scale, values))
            return false;
        // Symmetric about the centre: cos w0 is zero to within 1e-16.
        std::copy(values, values + kPeakCount, row);
        std::reverse_copy(values, values + kResponseCentre, row + kPeakCount);
        return true;
    }

    const bool shelf = code == CurveCode_LowShelf || code == CurveCode_HighShelf;
    const double *phi = shelf ? t.shelf : t.crossover;
    const int transition = shelf ? kShelfTransition : kCrossoverTransition;
    const int flatBelow = shelf ? kShelfFlatBelow : kCrossoverFlatBelow;
    if (!evaluateSamples(phi, padded(2 + transition), quad, offsetDb, scale, values))
        return false;
    std::fill(row, row + flatBelow, values[0]);
    std::copy(values + 2, values + 2 + transition, row + flatBelow);
    std::fill(row + flatBelow + transition, row + kResponseSampleCount, values[1]);
    return true;
}

// Lays a pattern onto the curve with sample 256 at centre: sample 0 continues to
// the left and sample 511 to the right; sample 512 is never placed. The curve
// index k thus takes sample clamp(256 + k - centre, 0, 511).
struct Placement
{
    int first; // indices below take sample 0
    int last;  // indices above take sample 511
    int shift; // index k in between takes sample shift + k
};

Placement placementAt(int centre)
{
    centre = std::clamp(centre, 0, kCurvePointCount - 1);
    return {std::max(0, centre - kResponseCentre), std::min(kCurvePointCount - 1, centre + kResponseCentre - 1),
            kResponseCentre - centre};
}

void placePattern(const float *row, int centre, float *out)
{
    const Placement p = placementAt(centre);
    std::fill(out, out + p.first, row[0]);
    std::copy(row + p.shift + p.first, row + p.shift + p.last + 1, out + p.first);
    std::fill(out + p.last + 1, out + kCurvePointCount, row[kCurvePointCount - 1]);
}

void addPattern(const float *row, int centre, double *sum)
{
    const Placement p = placementAt(centre);
    addConstant(sum, row[0], p.first);
    addValues(sum + p.first, row + p.shift + p.first, p.last + 1 - p.first);
    addConstant(sum + p.last + 1, row[kCurvePointCount - 1], kCurvePointCount - 1 - p.last);
}

} // namespace

BiquadCoefficients peakingCoefficients(float frequency, float gain, float q)
{
    Q_UNUSED(frequency);
    const double A = std::pow(10.0, double(gain) / 40.0);
    const float qPrime = float(double(q) / 0.35714285714285715);
    const double alpha = 1.0 / (2.0 * double(qPrime));
    return normalised(1.0 + alpha * A, -2.0 * kCosW0, 1.0 - alpha * A, 1.0 + alpha / A, -2.0 * kCosW0,
                      1.0 - alpha / A);
}

BiquadCoefficients lowShelfCoefficients(float frequency, float gain, float q)
{
    Q_UNUSED(frequency);
    return shelfCoefficients(false, gain, q);
}

BiquadCoefficients highShelfCoefficients(float frequency, float gain, float q)
{
    Q_UNUSED(frequency);
    return shelfCoefficients(true, gain, q);
}

BiquadCoefficients lowPassCoefficients(float frequency, float gain, float q)
{
    Q_UNUSED(frequency);
    return passCoefficients(false, gain, q);
}

BiquadCoefficients highPassCoefficients(float frequency, float gain, float q)
{
    Q_UNUSED(frequency);
    return passCoefficients(true, gain, q);
}

namespace {

// Crossover codes by slope code 0..7, 6 to 48 dB per octave.
const int kHighPassCodes[] = {CurveCode_HighPass6,  CurveCode_HighPass12, CurveCode_HighPass18,
                              CurveCode_HighPass24, CurveCode_HighPass30, CurveCode_HighPass36,
                              CurveCode_HighPass42, CurveCode_HighPass48};
const int kLowPassCodes[] = {CurveCode_LowPass6,  CurveCode_LowPass12, CurveCode_LowPass18,
                             CurveCode_LowPass24, CurveCode_LowPass30, CurveCode_LowPass36,
                             CurveCode_LowPass42, CurveCode_LowPass48};

// Slope code of a crossover code, -1 for the others.
int slopeOf(int code)
{
    for (int t = 0; t < 8; ++t) {
        if (kHighPassCodes[t] == code || kLowPassCodes[t] == code)
            return t;
    }
    return -1;
}

} // namespace

bool isHighPassCode(int code)
{
    return std::find(std::begin(kHighPassCodes), std::end(kHighPassCodes), code) != std::end(kHighPassCodes);
}

bool isLowPassCode(int code)
{
    return std::find(std::begin(kLowPassCodes), std::end(kLowPassCodes), code) != std::end(kLowPassCodes);
}

float curveScale(int code)
{
    // One biquad is 12 dB per octave.
    const int t = slopeOf(code);
    return t < 0 ? 1.0f : float(t + 1) / 2.0f;
}

int bandCurveCode(int bandType)
{
    if (bandType == 0)
        return CurveCode_Peak;
    if (bandType == 1)
        return CurveCode_LowShelf;
    return CurveCode_HighShelf;
}

int highPassCurveCode(int slopeType)
{
    return kHighPassCodes[std::clamp(slopeType, 0, 7)];
}

int lowPassCurveCode(int slopeType)
{
    return kLowPassCodes[std::clamp(slopeType, 0, 7)];
}

void bandResponse(const CurveBand &band, float out[kCurvePointCount], int centre)
{
    std::fill(out, out + kCurvePointCount, 0.0f);
    if (silentAtItsFrequency(band))
        return;
    std::array<float, kResponseSampleCount> row;
    if (!computePattern(band.code, band.gain, band.q, row.data()))
        return;
    placePattern(row.data(), centre, out);
}

EQResponseEngine::EQResponseEngine() = default;

EQResponseEngine::~EQResponseEngine() = default;

void EQResponseEngine::clear()
{
    m_patterns.clear();
}

const EQResponseEngine::Pattern &EQResponseEngine::patternFor(int slot, const CurveBand &band)
{
    Pattern &p = m_patterns[size_t(slot)];
    // Bitwise comparison: NaN never reaches a pattern, and -0 merely recomputes.
    const auto same = [&band](const Pattern &o) {
        return o.known && o.code == band.code && std::memcmp(&o.gain, &band.gain, sizeof(float)) == 0
            && std::memcmp(&o.q, &band.q, sizeof(float)) == 0;
    };
    if (same(p))
        return p;
    p.known = true;
    p.code = band.code;
    p.gain = band.gain;
    p.q = band.q;
    // Bands of one series often share their settings (a fresh scene): copy rather
    // than recompute.
    for (const Pattern &other : m_patterns) {
        if (&other != &p && same(other)) {
            p.audible = other.audible;
            if (p.audible)
                p.row = other.row;
            return p;
        }
    }
    p.audible = computePattern(band.code, band.gain, band.q, p.row.data());
    return p;
}

void EQResponseEngine::sumBands(const CurveBand *bands, const int *centres, int count, float out[kCurvePointCount])
{
    if (m_patterns.size() < size_t(std::max(count, 0)))
        m_patterns.resize(size_t(count));
    double sum[kCurvePointCount] = {};
    for (int i = 0; i < count; ++i) {
        if (silentAtItsFrequency(bands[i]))
            continue;
        const Pattern &p = patternFor(i, bands[i]);
        if (!p.audible)
            continue;
        addPattern(p.row.data(), centres[i], sum);
    }
    for (int k = 0; k < kCurvePointCount; ++k)
        out[k] = float(sum[k]);
}

void EQResponseEngine::updateCurve(const CurveBand *bands, int count, CoordinateSerialCurve &curve)
{
    QVarLengthArray<int, 64> centres(std::max(count, 0));
    for (int i = 0; i < count; ++i)
        centres[i] = curve.indexOfX(bands[i].frequency);
    float out[kCurvePointCount];
    sumBands(bands, centres.constData(), count, out);
    curve.setYValues(out, kCurvePointCount);
}
