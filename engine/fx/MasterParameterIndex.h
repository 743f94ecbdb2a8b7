/*
 * Fixed positions of the master-effect parameters in the parameter table: forty consecutive
 * indices from the chorus mode at 137 to the second delay division at 176.
 */
#pragma once

// Indices of the master-effect parameters in the parameter table.

namespace ulka::fxparam
{
// Each index is read directly from the block's parameter array, so an index must match its
// parameter's position in the table.
constexpr int chorusMode = 137;
constexpr int eqOn = 138;
constexpr int eqHpf = 139;
constexpr int eqLowGain = 140;
constexpr int eqLowFreq = 141;
constexpr int eqMidGain = 142;
constexpr int eqMidFreq = 143;
constexpr int eqMidQ = 144;
constexpr int eqHighGain = 145;
constexpr int eqHighFreq = 146;
constexpr int eqDrive = 147;
constexpr int spaceOn = 148;
constexpr int spacePreset = 149;
constexpr int spaceDecay = 150;
constexpr int spacePreDelay = 151;
constexpr int spaceSize = 152;
constexpr int spaceCharacter = 153;
constexpr int spaceLevel = 154;
constexpr int spaceEarly = 155;
constexpr int spaceModDepth = 156;
constexpr int spaceModRate = 157;
constexpr int spaceDetune = 158;
constexpr int spaceLink = 159;
constexpr int spaceLowCut = 160;
constexpr int spaceRtLow = 161;
constexpr int spaceRtHigh = 162;
constexpr int spaceVintage = 163;
constexpr int delayMode = 164;
constexpr int delayTime1 = 165;
constexpr int delayTime2 = 166;
constexpr int delaySync = 167;
constexpr int delayFeedback1 = 168;
constexpr int delayFeedback2 = 169;
constexpr int delayPingPong = 170;
constexpr int delayMix = 171;
constexpr int fxRouting = 172;
constexpr int fxWet = 173;
constexpr int delayTone = 174;
constexpr int delayDiv1 = 175;
constexpr int delayDiv2 = 176;
} // namespace ulka::fxparam
