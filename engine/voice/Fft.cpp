/*
 * Runs an iterative radix-2 transform. It first puts the inputs into bit-reversed index order,
 * then makes passes of doubling length, each joining pairs of half-size results with butterflies.
 */
#include "engine/voice/Fft.h"

#include <cmath>
#include <utility>

namespace ulka
{
void fft (std::complex<double>* data, int log2Size, bool inverse) noexcept
{
    const int n = 1 << log2Size;

    // Bit-reversed order.
    for (int i = 1, j = 0; i < n; ++i)
    {
        // Clearing the set top bits and then setting the next one adds 1 to j counted from the
        // high end. For n = 8, j steps through 4, 2, 6, 1 and so on.
        int bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;
        j ^= bit;
        // Swapping only when i < j stops each pair from being swapped back later.
        if (i < j)
            std::swap (data[i], data[j]);
    }

    const double sign = inverse ? 1.0 : -1.0;
    for (int len = 2; len <= n; len <<= 1)
    {
        const int half = len >> 1;
        const double step = sign * 2.0 * 3.14159265358979323846 / len;
        for (int k = 0; k < half; ++k)
        {
            // Twiddles computed directly rather than by recurrence, to keep
            // large transforms exact to double precision.
            const std::complex<double> w (std::cos (step * k), std::sin (step * k));
            for (int start = 0; start < n; start += len)
            {
                const auto u = data[start + k];
                // The butterfly gives u + wv to the lower half and u - wv to the upper half.
                const auto v = data[start + k + half] * w;
                data[start + k] = u + v;
                data[start + k + half] = u - v;
            }
        }
    }
}
} // namespace ulka
