/*
 * Computes the frequency content of a trace with a radix-2 FFT. fftPadded copies the samples into
 * a zero-filled power-of-two buffer and transforms it in place through fftRadix2, which runs the
 * butterfly passes and then reorders by bit reversal. computeAmplitudeSpectrum keeps the lower
 * half of that result, scaled by its length.
 */
#include "spectrum.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

using Complex = std::complex<double>;

namespace
{
// Reverses all 32 bits by swapping ever larger groups: single bits, pairs, nibbles, bytes, then
// the two halves.
uint32_t reverseBits(uint32_t b)
{
    b = ((b >> 1) & 0x55555555u) | ((b & 0x55555555u) << 1);
    b = ((b >> 2) & 0x33333333u) | ((b & 0x33333333u) << 2);
    b = ((b >> 4) & 0x0F0F0F0Fu) | ((b & 0x0F0F0F0Fu) << 4);
    b = ((b >> 8) & 0x00FF00FFu) | ((b & 0x00FF00FFu) << 8);
    return (b >> 16) | (b << 16);
}
} // namespace

void fftRadix2(std::vector<Complex>& x)
{
    const uint32_t N = uint32_t(x.size());
    // The permutation below shifts by 32 - log2(N), which is undefined for N = 1.
    if (N <= 1)
        return;

    // Decimation in frequency, breadth first; the twiddle factor is advanced by
    // multiplication so that only one cosine and one sine are evaluated.
    const double theta = M_PI / N;
    // Starts at e^(-i pi/N); the first squaring gives e^(-2 pi i/N), the twiddle step for the full
    // length. Each later squaring halves the period for the next stage.
    Complex phi(std::cos(theta), -std::sin(theta));
    uint32_t k = N;
    while (k > 1) {
        const uint32_t n = k;
        k >>= 1;
        phi = phi * phi;
        Complex T(1.0, 0.0);
        for (uint32_t l = 0; l < k; ++l) {
            for (uint32_t a = l; a < N; a += n) {
                const uint32_t b = a + k;
                const Complex t = x[a] - x[b];
                x[a] += x[b];
                x[b] = t * T;
            }
            T *= phi;
        }
    }

    const uint32_t m = uint32_t(std::log2(double(N)));
    for (uint32_t a = 0; a < N; ++a) {
        // With m = log2(N) bits, the top m bits of the reversed word hold a's m-bit reversal; for
        // N = 8 (m = 3), a = 1 becomes 4.
        const uint32_t b = reverseBits(a) >> (32 - m);
        // Swapping only when b > a exchanges each pair once; a second swap would undo the first.
        if (b > a)
            std::swap(x[a], x[b]);
    }
}

void fftPadded(const std::vector<double>& samples, std::vector<Complex>& spectrum)
{
    const double n = double(samples.size());
    int k = 0;
    // Finds the smallest k with 2^k >= n; for 5 samples k = 3, giving a buffer of 8 values with
    // three zeros.
    while (std::pow(2.0, k) < n && k < 1000)
        ++k;
    std::vector<Complex> x(size_t(std::pow(2.0, k)), Complex(0.0, 0.0));
    for (size_t i = 0; i < samples.size(); ++i)
        x[i] = Complex(samples[i], 0.0);
    fftRadix2(x);
    spectrum = std::move(x);
}

void computeAmplitudeSpectrum(std::vector<double> samples, double samplingFrequency,
                              std::vector<double>& frequencies, std::vector<double>& amplitudes,
                              double& maxFrequency)
{
    std::vector<Complex> X;
    fftPadded(samples, X);
    const double N = double(X.size());

    double highest = std::numeric_limits<double>::lowest();
    // Keeps bins below N/2; i = 0 always passes, so highest is always set. For N = 8 and fs = 100
    // Hz, bins 0..3 lie at 0, 12.5, 25 and 37.5 Hz, and maxFrequency becomes 37.5.
    for (size_t i = 0; double(i) < 0.5 * N; ++i) {
        X[i] /= N;
        const double amplitude = std::sqrt(X[i].real() * X[i].real() + X[i].imag() * X[i].imag());
        const double frequency = double(i) / (N / samplingFrequency);
        highest = std::max(highest, frequency);
        frequencies.push_back(frequency);
        amplitudes.push_back(amplitude);
    }
    maxFrequency = highest;
}
