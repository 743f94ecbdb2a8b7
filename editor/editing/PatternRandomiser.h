#pragma once

// The RANDOM key's sequence generator: new tracks for the whole pattern or for
// one track, drawn from a juce::Random in a fixed order, so one seed always
// gives the same tracks. Track sounds and parameters are not touched; random
// locks start from the parameters' current values, which the caller reads
// into a RandomLockSource beforehand.

#include <array>
#include <memory>

#include <juce_audio_processors/juce_audio_processors.h>

#include "core/SequencerRecords.h"

namespace ulka
{
constexpr int kNumRandomLockParameters = 32;

// The parameters a random lock may go on, in draw order.
const std::array<int, kNumRandomLockParameters>& randomLockParameters();

// What a random lock starts from for each entry of randomLockParameters().
struct RandomLockSource
{
    struct Entry
    {
        bool present = false; // the parameter tree holds the parameter
        juce::NormalisableRange<float> range;
        float value = 0.0f; // the current value in the parameter's own units
    };
    std::array<Entry, kNumRandomLockParameters> entries;
};

// The current values and ranges from the parameter tree (raw values, no lock).
RandomLockSource readRandomLockSource (juce::AudioProcessorValueTreeState& tree);

// The scale tables (semitone offsets) and root notes a run draws from.
struct RandomScale
{
    const int* offsets;
    int size;
};
RandomScale randomScale (int index) noexcept; // index 0..2

// Fills one track: trackIndex 0 is the pulse one octave down; 1..3 are denser
// than 4..7. Draws in the fixed order.
void randomiseTrack (juce::Random& random, Track& out, int trackIndex, int root, const RandomScale& scale,
                     const RandomLockSource& locks);

// One run of the RANDOM key.
struct RandomTracks
{
    int scaleIndex = 0;
    int root = 0;
    int onlyTrack = -1;               // -1: all eight tracks are new; else the one new track
    std::unique_ptr<Pattern> pattern; // the new tracks

    // Copies the new tracks over the working pattern (the caller holds the tracks lock).
    void applyTo (Pattern& working) const noexcept;
};

// Draws the scale and root, then the tracks: all eight when wholePattern,
// else only currentTrack (clamped 0..7).
RandomTracks randomiseTracks (juce::Random& random, bool wholePattern, int currentTrack, const RandomLockSource& locks);

// "random: the whole pattern, FUNC for one track" or "random: track " and 1..8.
juce::String randomStatusText (bool wholePattern, int currentTrack);
} // namespace ulka
