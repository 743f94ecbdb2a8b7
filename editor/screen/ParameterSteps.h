#pragma once

// How many legal values a parameter has, as the panel's drags count them.
// Float parameters report themselves as continuous to the host whatever their
// interval, so a drag would never move a float parameter with a coarse
// interval (swing in whole percent) by less than half an interval per event:
// each small move snaps back. The panel counts the range's own steps instead.

#include <juce_audio_processors/juce_audio_processors.h>

namespace ulka
{
// (end - start) / interval + 1 when the range has an interval (at most
// INT_MAX), else what the parameter itself reports.
int parameterStepCount (const juce::RangedAudioParameter& parameter);
} // namespace ulka
