#pragma once

// Stand-in until the master effects land.

namespace ulka
{
class SpaceProcessor
{
};
} // namespace ulka
