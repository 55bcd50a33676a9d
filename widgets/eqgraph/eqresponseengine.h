#pragma once

#include <array>
#include <vector>

class CoordinateSerialCurve;

// The kind of response an EQ-graph point contributes. A crossover's code also
// carries its slope: one biquad is 12 dB per octave, the others are scaled.
enum CurveCode : int {
    CurveCode_Peak = 0,
    CurveCode_LowShelf = 1,
    CurveCode_HighShelf = 2,
    CurveCode_LowPass12 = 3,
    CurveCode_HighPass12 = 4,
    CurveCode_LowPass24 = 5,
    CurveCode_HighPass24 = 6,
    CurveCode_HighPass6 = 7,
    CurveCode_LowPass6 = 8,
    CurveCode_HighPass18 = 9,
    CurveCode_LowPass18 = 10,
    CurveCode_HighPass30 = 11,
    CurveCode_LowPass30 = 12,
    CurveCode_HighPass36 = 13,
    CurveCode_LowPass36 = 14,
    CurveCode_HighPass42 = 15,
    CurveCode_LowPass42 = 16,
    CurveCode_HighPass48 = 17,
    CurveCode_LowPass48 = 18,
};

// One point as the engine sees it.
struct CurveBand
{
    int code = CurveCode_Peak;
    float frequency = 0.0f; // Hz: only places the pattern and parks a crossover
    float gain = 0.0f;      // dB
    float q = 0.0f;
};

// Denominator first; every set is divided by a0, so a0 is 1.
struct BiquadCoefficients
{
    float a0 = 1.0f;
    float a1 = 0.0f;
    float a2 = 0.0f;
    float b0 = 0.0f;
    float b1 = 0.0f;
    float b2 = 0.0f;
};

// Every band is a biquad centred at half the Nyquist frequency, sampled on a fixed
// grid of 513 angles; its pattern is laid onto the 512 curve points with sample 256
// at the point nearest the band's frequency. The frequency axis has the same
// segments in every decade, so a pattern has the same shape wherever it sits.
constexpr int kCurvePointCount = 512;
constexpr int kResponseSampleCount = 513;
constexpr int kResponseCentre = 256;

// The frequency does not enter the coefficients.
BiquadCoefficients peakingCoefficients(float frequency, float gain, float q);
BiquadCoefficients lowShelfCoefficients(float frequency, float gain, float q);
BiquadCoefficients highShelfCoefficients(float frequency, float gain, float q);
BiquadCoefficients lowPassCoefficients(float frequency, float gain, float q);
BiquadCoefficients highPassCoefficients(float frequency, float gain, float q);

bool isHighPassCode(int code);
bool isLowPassCode(int code);
// Multiplier of a code's dB values: (slope code + 1) / 2 for the crossovers, 1 otherwise.
float curveScale(int code);
// Code of a band point from its band type (NormalEQPointType); unknown types are high shelves.
int bandCurveCode(int bandType);
// Codes of the crossover points from their slope code (SlopeType); 7 and above are 48 dB.
int highPassCurveCode(int slopeType);
int lowPassCurveCode(int slopeType);

// Overwrites all 512 values of out with the band's contribution in dB, its pattern
// centred at curve index centre. A crossover parked at the end of its range, a peak
// of 0 dB and a band whose formulas give no usable response (Q <= 0, a non-finite
// input, a shelf without a real solution) contribute 0 dB everywhere.
void bandResponse(const CurveBand &band, float out[kCurvePointCount], int centre);

// Sums the bands of one series. It keeps each band's pattern between calls: a
// pattern depends on the band's code, gain and Q only, so a change of frequency
// just moves it, and only a band whose code, gain or Q changed is recomputed.
// One engine per series; band i of every call is the same point of the series.
class EQResponseEngine
{
public:
    EQResponseEngine();
    ~EQResponseEngine();

    // out[k] = sum over the bands of their contribution at curve index k; band i is
    // centred at centres[i].
    void sumBands(const CurveBand *bands, const int *centres, int count, float out[kCurvePointCount]);
    // The same with each band centred at curve.indexOfX(frequency); the sums become
    // the curve's y values.
    void updateCurve(const CurveBand *bands, int count, CoordinateSerialCurve &curve);
    // Forgets every kept pattern.
    void clear();

private:
    struct Pattern
    {
        bool known = false;   // the fields below describe code, gain and q
        bool audible = false; // row holds a usable response
        int code = 0;
        float gain = 0.0f;
        float q = 0.0f;
        std::array<float, kResponseSampleCount> row; // written before it is first read
    };

    const Pattern &patternFor(int slot, const CurveBand &band);

    std::vector<Pattern> m_patterns;
};
