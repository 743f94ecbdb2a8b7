#pragma once

// Indices of the parameters that the instrument core reads by name on the
// audio path (checked against the parameter table in the tests).

namespace ulka::param
{
constexpr int fACutoff = 54;
constexpr int lfo1Sync = 88;
constexpr int lfo1Div = 89;
constexpr int lfo2Sync = 94;
constexpr int lfo2Div = 95;
constexpr int chorusMode = 137;
constexpr int eqDrive = 147;
constexpr int spaceOn = 148;
constexpr int spaceDecay = 150;
constexpr int delayMode = 164;
constexpr int seqOn = 177;
constexpr int seqSwing = 178;
constexpr int seqGate = 179;
constexpr int seqTrack = 180;
constexpr int seqKeyFollow = 181;
constexpr int volume = 182;
constexpr int accuracy = 183;
constexpr int glideTime = 207;

// Master-effect parameters that a step lock overrides while its track plays.
constexpr int firstFxLock = 138;
constexpr int lastFxLock = 176;
} // namespace ulka::param
