/*
 * Finds a parameter's index by a linear, exact comparison over the ID table. Also holds the host
 * add order, which is built at compile time from five index ranges.
 */
#include "core/ParameterLookup.h"

namespace ulka
{
namespace
{
constexpr std::array<int, kNumParameters> makeAddOrder()
{
    std::array<int, kNumParameters> order{};
    size_t position = 0;
    const auto append = [&order, &position] (int first, int last)
    {
        for (int index = first; index <= last; ++index)
            order[position++] = index;
    };
    // The ranges hold 134 + 44 + 4 + 1 + 25 = 208 indices, each index exactly once.
    append (0, 133);
    append (138, 181);
    append (134, 137);
    append (207, 207);
    append (182, 206);
    return order;
}

constexpr std::array<int, kNumParameters> kAddOrder = makeAddOrder();
} // namespace

int findParameterIndex (const juce::String& id)
{
    for (int index = 0; index < kNumParameters; ++index)
        if (id == kParameterIds[index])
            return index;
    return -1;
}

const std::array<int, kNumParameters>& parameterAddOrder() noexcept
{
    return kAddOrder;
}
} // namespace ulka
