/*
 * Finds slice points in a decoded sample, either at detected loudness onsets or at equal spacing,
 * and turns a marker list into one zone per slice on consecutive keys. Onset detection builds an
 * RMS curve with one value per hop and takes its positive rises. It keeps the local peaks that
 * stand clearly above their neighbourhood mean, then accepts the strongest of them that lie far
 * enough apart. Both marker lists start at frame 0.
 */
#include "engine/sampler/Slicing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ulka
{
namespace
{
// One RMS value per hop over a window summed across every channel.
std::vector<float> loudnessCurve (const LoadedSample& sample, int64_t frames, int64_t window, int64_t hop)
{
    const auto& channels = sample.channels;
    const double channelCount = (double)std::max<std::size_t> (1, channels.size());
    std::vector<float> curve;
    curve.reserve ((std::size_t) ((frames + hop - 1) / hop));
    for (int64_t p = 0; p < frames; p += hop)
    {
        // The last window may be shorter than the others; dividing by its own n keeps its RMS
        // comparable.
        const int64_t n = std::min (window, frames - p);
        double sum = 0.0;
        for (const auto& channel : channels)
        {
            // A channel shorter than the first contributes only the frames it has.
            const int64_t available = std::min<int64_t> (p + n, (int64_t)channel.size());
            for (int64_t i = p; i < available; ++i)
                sum += (double)channel[(std::size_t)i] * (double)channel[(std::size_t)i];
        }
        curve.push_back ((float)std::sqrt (sum / ((double)n * channelCount)));
    }
    return curve;
}

struct Candidate
{
    int64_t index;
    float strength;
};
} // namespace

std::vector<int64_t> detectTransients (const LoadedSample& sample)
{
    const int64_t frames = sample.numFrames();
    const double rate = sample.sampleRate > 0.0 && std::isfinite (sample.sampleRate) ? sample.sampleRate : 44100.0;
    if (frames <= 0)
        return {0};

    // At 48000 Hz, for example, the window is 384 frames (8 ms) and the hop is 192.
    const int64_t window = std::max<int64_t> (64, (int64_t)(rate * 0.008));
    const int64_t hop = std::max<int64_t> (32, window / 2);
    const auto loudness = loudnessCurve (sample, frames, window, hop);
    const auto length = (int64_t)loudness.size();
    // With fewer than three points there is no interior peak to test.
    if (length < 3)
        return {0};

    std::vector<float> rise ((std::size_t)length, 0.0f);
    for (int64_t j = 1; j < length; ++j)
        rise[(std::size_t)j] = std::max (0.0f, loudness[(std::size_t)j] - loudness[(std::size_t)j - 1]);

    // Onsets must lie at least 60 ms apart, counted in hops: 48000 * 0.06 / 192 gives 15 hops, and
    // the mean is then taken over 30 hops on each side.
    const int64_t minGap = std::max<int64_t> (1, (int64_t)(rate * 0.06 / (double)hop));
    const int64_t neighbourhood = std::max<int64_t> (4, 2 * minGap);

    std::vector<Candidate> candidates;
    for (int64_t j = 1; j + 1 < length; ++j)
    {
        const float d = rise[(std::size_t)j];
        // Only a local maximum of the rise can be an onset; a tie with a neighbour still counts.
        if (d < rise[(std::size_t)j - 1] || d < rise[(std::size_t)j + 1])
            continue;
        const int64_t from = std::max<int64_t> (0, j - neighbourhood);
        const int64_t to = std::min (j + neighbourhood, length);
        double sum = 0.0;
        for (int64_t i = from; i < to; ++i)
            sum += (double)rise[(std::size_t)i];
        const auto mean = (float)(sum / (double)std::max<int64_t> (1, to - from));
        // The small constant keeps near-silence, where the mean is about zero, from producing
        // onsets.
        if (d > mean * 1.6f + 0.00001f)
            candidates.push_back ({j, d});
    }

    // The stable sort keeps equal strengths in time order, so the earlier one is tested first
    // against the spacing rule.
    std::stable_sort (candidates.begin(), candidates.end(),
                      [] (const Candidate& a, const Candidate& b) { return a.strength > b.strength; });

    std::vector<int64_t> accepted;
    for (const auto& candidate : candidates)
    {
        // Frame 0 takes one slice, so at most kMaxSlices - 1 onsets are accepted.
        if ((int)accepted.size() >= kMaxSlices - 1)
            break;
        const bool farEnough = std::all_of (accepted.begin(), accepted.end(),
                                            [&] (int64_t k) { return std::llabs (k - candidate.index) >= minGap; });
        if (farEnough)
            accepted.push_back (candidate.index);
    }
    std::sort (accepted.begin(), accepted.end());

    std::vector<int64_t> markers{0};
    for (const int64_t k : accepted)
    {
        // Hop indices become frames, and a marker at 0 or within one hop of the previous marker is
        // dropped.
        const int64_t m = k * hop;
        if (m > 0 && m - markers.back() > hop)
            markers.push_back (m);
    }
    return markers;
}

std::vector<int64_t> equalSlices (int64_t frames, int count)
{
    // The count is held to 1..kMaxSlices and to the frame count, so the markers stay distinct; for
    // example, 1000 frames in 3 slices give 0, 333 and 666.
    int64_t n = std::clamp (count, 1, kMaxSlices);
    if (frames >= 1)
        n = std::min (n, frames);
    std::vector<int64_t> markers;
    markers.reserve ((std::size_t)n);
    for (int64_t i = 0; i < n; ++i)
        markers.push_back ((int64_t)((double)i * (double)frames / (double)n));
    return markers;
}

std::vector<SampleZone> makeSliceZones (const std::string& path, const std::vector<int64_t>& markers, int64_t frames,
                                        int baseKey)
{
    // Markers beyond kMaxSlices are ignored, and keys past 127 are clamped, so late slices share
    // key 127.
    const std::size_t count = std::min<std::size_t> (markers.size(), kMaxSlices);
    std::vector<SampleZone> zones (count);
    for (std::size_t i = 0; i < count; ++i)
    {
        auto& zone = zones[i];
        const auto key = (int32_t)std::clamp<int64_t> ((int64_t)baseKey + (int64_t)i, 0, 127);
        zone.file = path;
        zone.loNote = zone.hiNote = zone.root = key;
        zone.start = markers[i];
        // Each slice ends where the next one begins, and the last ends at the given frame count.
        zone.end = i + 1 < count ? markers[i + 1] : frames;
        zone.name = "Slice " + std::to_string (i + 1);
    }
    return zones;
}
} // namespace ulka
