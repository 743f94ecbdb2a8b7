#pragma once

// A small in-place radix-2 complex FFT in double precision, used where tables
// are built ahead of playback (never on the audio path's per-sample work).

#include <complex>

namespace ulka
{
// Transforms data[0 .. 2^log2Size - 1] in place. The inverse uses the positive
// exponent and is not scaled by 1/N, so it sums the bins: x[n] = sum X[k] e^(2 pi i k n / N).
void fft (std::complex<double>* data, int log2Size, bool inverse) noexcept;
} // namespace ulka
