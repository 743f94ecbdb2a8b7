// Checks of the shipped factory bank (resources/factory-presets.json, made by
// scripts/make-factory-bank.py). Whether every preset renders sound is checked
// where the voices are tested.

#include "PresetRig.h"

#include <cmath>
#include <map>
#include <set>

#include "UlkaBinaryData.h"

namespace ulka::test
{
namespace
{
// Expected totals for the embedded bank. Any change to the bank's contents must be matched here.
constexpr int kPresets = 238;
constexpr int kCategories = 19;
constexpr int kWithSequence = 69;
constexpr int kWithKit = 38;

// Parsed once, on first use, from the embedded bytes. If the text does not parse, the result is
// not an object, and CountsAsIntended's first assertion reports that.
const juce::var& shippedBank()
{
    static const juce::var bank = juce::JSON::parse (
        juce::String::fromUTF8 (UlkaBinaryData::factorypresets_json, UlkaBinaryData::factorypresets_jsonSize));
    return bank;
}

// Every test reads the same parsed preset array through this accessor.
const juce::Array<juce::var>& presets()
{
    return *shippedBank().getProperty ("presets", {}).getArray();
}

// Empty when the value is a legal value of the parameter, else what is wrong.
std::string problemWith (const juce::String& id, const juce::var& value)
{
    // An unknown ID is reported before any type or range check.
    const int index = findParameterIndex (id);
    if (index < 0)
        return "unknown ID " + id.toStdString();
    // JSON booleans are accepted here and then count as 0 or 1 below.
    if (!(value.isDouble() || value.isInt() || value.isInt64() || value.isBool()))
        return id.toStdString() + " is not a number";
    const auto& spec = parameterSpec (index);
    const double v = (double)value;
    // The 1e-6 slack at both ends lets values written with decimal rounding sit exactly on the
    // range limits.
    if (!std::isfinite (v) || v < spec.start - 1.0e-6 || v > spec.end + 1.0e-6)
        return id.toStdString() + " out of range: " + std::to_string (v);
    // The table's float steps and starts as the decimals they stand for.
    const auto decimal = [] (float x) { return std::round ((double)x * 1.0e6) / 1.0e6; };
    // This counts grid steps from the range start and requires a whole number. For example, with
    // start 20 and step 0.01, 640.12 gives 62012 steps and passes. 640.123 gives 62012.3, which is
    // 0.3 off the grid and fails.
    const double steps = (v - decimal (spec.start)) / decimal (spec.step);
    if (std::abs (steps - std::round (steps)) > 1.0e-3)
        return id.toStdString() + " off the grid: " + std::to_string (v);
    // A switch may be a JSON bool or exactly 0 or 1; a value like 0.5 fails even though it lies in
    // range.
    if (spec.kind == ParameterKind::boolean && !value.isBool() && v != 0.0 && v != 1.0)
        return id.toStdString() + " is not a switch value";
    return {};
}

// Checks each property of one JSON object. perTrackOnly restricts the keys to per-track
// parameters, as kits need, and lockableOnly restricts them to lockable ones, as step locks need.
// sampleOn must be false wherever it appears.
void expectLegalValues (const juce::var& object, const juce::String& where, bool perTrackOnly, bool lockableOnly)
{
    auto* dynamicObject = object.getDynamicObject();
    // An ASSERT in a void helper returns only from this helper; the calling test goes on.
    ASSERT_NE (dynamicObject, nullptr) << where;
    for (const auto& property : dynamicObject->getProperties())
    {
        const auto id = property.name.toString();
        EXPECT_EQ (problemWith (id, property.value), "") << where;
        // The index is -1 for an unknown ID, which problemWith has already reported.
        const int index = findParameterIndex (id);
        if (perTrackOnly)
        {
            EXPECT_TRUE (isPerTrackParameter (index)) << where << " " << id;
        }
        if (lockableOnly)
        {
            EXPECT_TRUE (isLockableParameter (index)) << where << " " << id;
        }
        if (id == "sampleOn")
        {
            EXPECT_FALSE ((bool)property.value) << where;
        }
    }
}

// The four keys in the list are required on every step; the others are checked only when present.
void expectLegalStep (const juce::var& step, const juce::String& where)
{
    for (const char* key : {"s", "n", "v", "l"})
    {
        EXPECT_TRUE (step.hasProperty (key)) << where << " lacks " << key;
    }
    const int s = step["s"];
    EXPECT_TRUE (s >= 0 && s < kNumSteps) << where;
    const auto* notes = step["n"].getArray();
    ASSERT_NE (notes, nullptr) << where;
    EXPECT_TRUE (notes->size() >= 1 && notes->size() <= kNotesPerStep) << where;
    for (const auto& note : *notes)
    {
        EXPECT_TRUE ((int)note >= 0 && (int)note <= 127) << where;
    }
    const int v = step["v"];
    EXPECT_TRUE (v >= 1 && v <= 127) << where;
    const double l = step["l"];
    EXPECT_TRUE (l >= 0.25 && l <= 16.0) << where;
    if (step.hasProperty ("p"))
    {
        EXPECT_TRUE ((int)step["p"] >= 0 && (int)step["p"] <= 100) << where;
    }
    if (step.hasProperty ("c"))
    {
        const int c = step["c"];
        // The condition packs two nibbles, a in the high one and b in the low one, and needs 1 ≤ a
        // ≤ b ≤ 8. For example, 0x23 = 35 gives a = 2, b = 3 and passes, while 300 gives a = 18, b
        // = 12 and fails.
        const int a = c >> 4, b = c & 15;
        EXPECT_TRUE (b >= 1 && b <= 8 && a >= 1 && a <= b) << where << " condition " << c;
    }
    if (step.hasProperty ("mt"))
    {
        EXPECT_LE (std::abs ((int)step["mt"]), 23) << where;
    }
    if (step.hasProperty ("rr"))
    {
        // The rc and rd keys are checked only when rr is present. A missing rc reads as 0, which
        // then fails the range check.
        EXPECT_TRUE ((int)step["rr"] >= 1 && (int)step["rr"] <= 8) << where;
        EXPECT_TRUE ((int)step["rc"] >= 2 && (int)step["rc"] <= 16) << where;
        EXPECT_LE (std::abs ((int)step["rd"]), 24) << where;
    }
    if (step.hasProperty ("lock"))
    {
        expectLegalValues (step["lock"], where + " lock", false, true);
        // A step may hold no more locks than kMaxLocks.
        EXPECT_LE (step["lock"].getDynamicObject()->getProperties().size(), kMaxLocks) << where;
    }
}
} // namespace

TEST (FactoryBank, CountsAsIntended)
{
    ASSERT_TRUE (shippedBank().isObject());
    // The count is asserted before the loop, so a wrong count stops the test before the per-preset
    // checks run.
    ASSERT_EQ (presets().size(), kPresets);

    std::set<juce::String> names, categories;
    int withSequence = 0, withKit = 0, eightTracks = 0;
    std::map<juce::String, int> perCategory;
    for (const auto& preset : presets())
    {
        const auto name = preset["name"].toString();
        EXPECT_TRUE (name.isNotEmpty() && name == name.trim());
        // insert reports false for a name already in the set, which catches duplicate names.
        EXPECT_TRUE (names.insert (name).second) << "twice: " << name;
        categories.insert (preset["category"].toString());
        ++perCategory[preset["category"].toString()];
        withSequence += preset.hasProperty ("seq") ? 1 : 0;
        withKit += preset.hasProperty ("kit") ? 1 : 0;
        // This counts sequences with exactly kNumTracks tracks; below, that count must equal the
        // number of kits.
        if (preset.hasProperty ("seq") && preset["seq"]["tracks"].size() == kNumTracks)
            ++eightTracks;
    }
    EXPECT_EQ ((int)categories.size(), kCategories);
    EXPECT_EQ (withSequence, kWithSequence);
    EXPECT_EQ (withKit, kWithKit);
    EXPECT_EQ (eightTracks, kWithKit);
    for (const auto& [category, count] : perCategory)
    {
        // Each category must hold at least eight presets.
        EXPECT_GE (count, 8) << category;
    }
}

TEST (FactoryBank, EveryValueIsKnownInRangeAndOnItsGrid)
{
    for (const auto& preset : presets())
    {
        const auto name = preset["name"].toString();
        // Top-level params may name any known parameter, with no per-track or lockable
        // restriction.
        expectLegalValues (preset["params"], name, false, false);

        if (preset.hasProperty ("kit"))
        {
            // A kit needs a sequence and exactly kNumTracks objects, and each object may hold only
            // per-track parameters.
            EXPECT_TRUE (preset.hasProperty ("seq")) << name;
            const auto* kit = preset["kit"].getArray();
            ASSERT_NE (kit, nullptr) << name;
            EXPECT_EQ (kit->size(), kNumTracks) << name;
            for (int t = 0; t < kit->size(); ++t)
                expectLegalValues (kit->getReference (t), name + " kit " + juce::String (t), true, false);
        }

        if (!preset.hasProperty ("seq"))
            continue;
        // A missing seqOn reads as false, so a preset with a sequence must set it explicitly.
        EXPECT_TRUE ((bool)preset["params"]["seqOn"]) << name << ": a sequence needs the sequencer on";
        const auto* tracks = preset["seq"]["tracks"].getArray();
        ASSERT_NE (tracks, nullptr) << name;
        EXPECT_TRUE (tracks->size() >= 1 && tracks->size() <= kNumTracks) << name;
        for (int t = 0; t < tracks->size(); ++t)
        {
            const auto& track = tracks->getReference (t);
            const auto where = name + " track " + juce::String (t + 1);
            const int length = track["length"];
            const int scale = track["scale"];
            EXPECT_TRUE (length >= 1 && length <= kNumSteps) << where;
            EXPECT_TRUE (scale >= 0 && scale <= 2) << where;
            const auto* steps = track["steps"].getArray();
            ASSERT_NE (steps, nullptr) << where;
            EXPECT_LE (steps->size(), 64) << where;
            std::set<int> used;
            for (const auto& step : *steps)
            {
                expectLegalStep (step, where + " step " + step["s"].toString());
                // The set catches a step index used twice in a track, and each index must fall
                // inside the track's loop length.
                EXPECT_TRUE (used.insert ((int)step["s"]).second) << where << " repeats a step";
                EXPECT_LT ((int)step["s"], length) << where << " step beyond the loop";
            }
        }
    }
}

TEST (FactoryBank, PresetsDifferFromEachOther)
{
    std::set<juce::String> seen;
    for (const auto& preset : presets())
    {
        // The clone keeps the shared parsed bank intact while name and category are removed.
        // Presets that differ only in those two fields then produce the same text and fail.
        auto copy = preset.clone();
        copy.getDynamicObject()->removeProperty ("name");
        copy.getDynamicObject()->removeProperty ("category");
        // The second argument writes the JSON on one line, which gives a compact string to
        // compare.
        EXPECT_TRUE (seen.insert (juce::JSON::toString (copy, true)).second) << preset["name"].toString();
    }
}

TEST (FactoryBank, TheResourceIsCrLfTextWithOneSpaceIndents)
{
    // The raw bytes are used here, not the parsed value, because this test checks the text layout
    // itself.
    const std::string text (UlkaBinaryData::factorypresets_json, (size_t)UlkaBinaryData::factorypresets_jsonSize);
    // rfind from position 0 returns 0 only when the text starts with this prefix.
    EXPECT_EQ (text.rfind ("{\r\n \"bank\": ", 0), 0u);
    size_t lineEnds = 0, bareLineEnds = 0;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\n')
        {
            ++lineEnds;
            // A newline counts as bare when it is the first byte or is not preceded by a carriage
            // return.
            bareLineEnds += (i == 0 || text[i - 1] != '\r') ? 1 : 0;
        }
    }
    // The line count must exceed 1000, so a file written on only a few lines fails.
    EXPECT_GT (lineEnds, 1000u);
    EXPECT_EQ (bareLineEnds, 0u);
}

class FactoryBankLoad : public PresetRig
{
};

TEST_F (FactoryBankLoad, TheProcessorsManagerListsTheEmbeddedBank)
{
    EXPECT_EQ (manager().getUserFolder(), PresetManager::getDefaultUserFolder());
    // User presets may follow the factory ones, so only the first kPresets entries must be factory
    // entries, in bank order.
    ASSERT_GE ((int)manager().getEntries().size(), kPresets);
    for (int i = 0; i < kPresets; ++i)
    {
        EXPECT_TRUE (manager().getEntries()[(size_t)i].isFactory);
        EXPECT_EQ (manager().getEntries()[(size_t)i].name, presets()[i]["name"].toString());
    }
}

TEST_F (FactoryBankLoad, EveryPresetLoadsIntoTheInstrument)
{
    // The rig's manager is replaced by one built from the embedded bank text and the rig's folder.
    processor.presetManager.reset();
    processor.presetManager = std::make_unique<PresetManager> (
        processor,
        juce::String::fromUTF8 (UlkaBinaryData::factorypresets_json, UlkaBinaryData::factorypresets_jsonSize), folder);
    ASSERT_EQ ((int)manager().getEntries().size(), kPresets);
    EXPECT_EQ (manager().getCategories().size(), kCategories);

    for (int i = 0; i < kPresets; ++i)
    {
        const auto& preset = presets()[i];
        const auto name = preset["name"].toString();
        ASSERT_TRUE (manager().loadPreset (i)) << name;
        EXPECT_EQ (manager().getCurrentPresetName(), name);
        EXPECT_TRUE (processor.sampleMap.zones.empty());
        EXPECT_EQ (value ("sampleOn"), 0.0f) << name;

        // Every named value arrived as written (kits change the sound of track 1 only where they say).
        if (!preset.hasProperty ("kit"))
            for (const auto& property : preset["params"].getDynamicObject()->getProperties())
            {
                // The 1e-3 tolerance covers float rounding of the written decimals.
                EXPECT_NEAR (processor.getParameterValue (findParameterIndex (property.name.toString())),
                             (float)property.value, 1.0e-3f)
                    << name << " " << property.name.toString();
            }

        if (!preset.hasProperty ("seq"))
            continue;
        EXPECT_EQ (value ("seqOn"), 1.0f) << name;
        int notes = 0;
        // Only steps within each track's clamped length are counted, so a preset whose note trigs
        // all lie outside its loop fails.
        for (const auto& track : processor.workingPattern.tracks)
            for (int s = 0; s < track.clampedLength(); ++s)
                notes += track.steps[s].noteTrig;
        EXPECT_GT (notes, 0) << name;
    }
}
} // namespace ulka::test
