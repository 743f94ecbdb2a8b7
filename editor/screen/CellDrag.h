#pragma once

// How a drag or wheel turn on a screen cell becomes a change: pixels per step,
// whole steps with the fraction carried to the next event, and the new value
// of a stepped or continuous parameter.

#include <juce_audio_processors/juce_audio_processors.h>

namespace ulka
{
// Pixels of drag per unit: with a parameter 18 for 1 to 8 steps, 10 for 9 to
// 32 and 4 otherwise; without one 8 when the cell has an action, else 4;
// four times as many when fine.
float cellDragDivisor (bool hasParameter, int numSteps, bool hasAction, bool fine);

// Adds amount to remainder and takes out the whole steps (truncated towards
// zero); the fraction stays in remainder. An amount that is not finite changes
// nothing and gives 0.
int takeWholeSteps (float& remainder, float amount);

// A parameter moved by whole steps of its interval: its number of steps minus
// one lies in 0..255 and its interval is above 0.
bool isSteppedParameter (int numSteps, float interval);

// The normalised value of the range's legal value nearest to
// currentReal + n * interval.
float steppedTarget (const juce::NormalisableRange<float>& range, float currentReal, int n);

// A continuous parameter's normalised value moved by x units (0.012 each,
// 0.0015 when fine), limited to 0..1.
float nudgedNormalised (float currentNormalised, float x, bool fine);

// A cell knob is bipolar when its range starts below -0.001 and ends above 0.001.
bool isBipolarRange (const juce::NormalisableRange<float>& range);
} // namespace ulka
