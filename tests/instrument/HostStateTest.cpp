// Saving and restoring the whole instrument through the host state block.

#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "StateTestSupport.h"
#include "library/PatternBankPacking.h"

using namespace ulka;
using namespace ulka::test;

namespace
{
// Compares every parameter by index. The tolerance is 1e-5 times the larger of 1 and |x|, so a
// value of 500 may differ by 0.005 and a value of 0.2 by 1e-5. ASSERT_NEAR only returns from this
// helper, so the calling test goes on after a mismatch.
void expectSameParameters (UlkaProcessor& a, UlkaProcessor& b)
{
    for (int i = 0; i < kNumParameters; ++i)
    {
        const float x = a.getParameterValue (i), y = b.getParameterValue (i);
        ASSERT_NEAR (x, y, 1.0e-5f * std::max (1.0f, std::abs (x))) << kParameterIds[i];
    }
}

// Every field is compared with exact equality, floats included, because a restore must give back
// the very values that were saved.
void expectSameZone (const SampleZone& a, const SampleZone& b)
{
    EXPECT_EQ (a.file, b.file);
    EXPECT_EQ (a.name, b.name);
    EXPECT_EQ (a.loNote, b.loNote);
    EXPECT_EQ (a.hiNote, b.hiNote);
    EXPECT_EQ (a.loVel, b.loVel);
    EXPECT_EQ (a.hiVel, b.hiVel);
    EXPECT_EQ (a.root, b.root);
    EXPECT_EQ (a.tune, b.tune);
    EXPECT_EQ (a.gain, b.gain);
    EXPECT_EQ (a.pan, b.pan);
    EXPECT_EQ (a.loop, b.loop);
    EXPECT_EQ (a.loopStart, b.loopStart);
    EXPECT_EQ (a.loopEnd, b.loopEnd);
    EXPECT_EQ (a.crossfade, b.crossfade);
    EXPECT_EQ (a.start, b.start);
    EXPECT_EQ (a.end, b.end);
}

// Compares the whole slot byte for byte, so a difference in any byte of the pattern or its sounds
// fails the comparison.
bool sameSlot (const PatternSlot& a, const PatternSlot& b)
{
    return std::memcmp (&a, &b, sizeof (PatternSlot)) == 0;
}

// Builds the same compressed bank a save would carry. The block is sized by packedBankBytes for
// the number of occupied slots, filled by writePackedBank, then compressed.
juce::MemoryBlock compressedBank (const PatternBankSlots& bank)
{
    juce::MemoryBlock packed ((size_t)packedBankBytes (countPatternSlots (bank)));
    writePackedBank (bank, packed);
    return compressPackedBank (packed);
}

// A state text with the given children inside the root.
juce::MemoryBlock stateWith (const juce::String& inner, const juce::String& root = "ULKA1600")
{
    // The root defaults to the saved tag, and blockOfText adds the framing that restore expects
    // around the text.
    return blockOfText ("<" + root + ">" + inner + "</" + root + ">");
}

// The current slot is passed as text so tests can give out-of-range or non-numeric values such as
// "200" or "nonsense".
juce::String patternsChild (const PatternBankSlots& bank, const juce::String& current)
{
    const auto data = compressedBank (bank);
    return "<patterns current=\"" + current + "\" base64:data=\"" + data.toBase64Encoding() + "\"/>";
}
} // namespace

TEST (HostState, SaveThenRestoreGivesBackTheWholeInstrument)
{
    UlkaProcessor a;
    fillEveryPart (a);
    const auto block = save (a);
    // Saving must be deterministic: the same state always gives the same bytes. The bad-block test
    // below relies on this to detect any change.
    EXPECT_EQ (block, save (a)) << "two saves with no change in between";

    UlkaProcessor b;
    restore (b, block);

    expectSameParameters (a, b);
    ASSERT_EQ (b.sampleMap.zones.size(), a.sampleMap.zones.size());
    for (size_t i = 0; i < a.sampleMap.zones.size(); ++i)
        expectSameZone (a.sampleMap.zones[i], b.sampleMap.zones[i]);
    EXPECT_EQ (b.sampleMap.sliceSourcePath, a.sampleMap.sliceSourcePath);
    EXPECT_EQ (b.sampleMap.sliceMarkers, a.sampleMap.sliceMarkers);
    // The restored base note is 48, not the default of 36 seen when no sample child gives one.
    EXPECT_EQ (b.sampleMap.sliceBaseNote, 48);
    // The zones must also reach the playing engine, not only the sample map.
    EXPECT_EQ (b.sampleEngine.getNumZones(), 3) << "the engine has the restored zones";

    EXPECT_EQ (b.currentPattern.load(), 0);
    // -1 means no switch is pending after a restore.
    EXPECT_EQ (b.queuedPattern.load(), -1);
    EXPECT_EQ (b.editedTrack.load(), 2);
    for (int i = 0; i < kNumPatternSlots; ++i)
    {
        // Occupancy must match slot by slot: a slot empty in one processor must be empty in the
        // other.
        ASSERT_EQ (b.patternBank[(size_t)i] != nullptr, a.patternBank[(size_t)i] != nullptr) << i;
        if (a.patternBank[(size_t)i] != nullptr)
        {
            EXPECT_TRUE (sameSlot (*a.patternBank[(size_t)i], *b.patternBank[(size_t)i])) << "slot " << i;
        }
    }
    // The working pattern is compared as raw bytes. The lock count checked on the next line proves
    // that per-step locks are carried, not just left at zero.
    EXPECT_EQ (std::memcmp (&b.workingPattern, &a.workingPattern, sizeof (Pattern)), 0);
    EXPECT_EQ (b.workingPattern.tracks[2].steps[5].lockCount, 2);
    for (int t = 0; t < kNumTracks; ++t)
        EXPECT_EQ (std::memcmp (&b.trackSoundValues[t], &a.trackSoundValues[t], sizeof (TrackSound)), 0) << t;

    // The root, its parameter children, then "sample", then "patterns".
    const auto xml = readBlockXml (block);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "ULKA1600");
    const int n = xml->getNumChildElements();
    // The two children are found by counting from the end, since the number of PARAM children
    // before them equals the parameter count.
    EXPECT_EQ (xml->getChildElement (n - 2)->getTagName(), "sample");
    EXPECT_EQ (xml->getChildElement (n - 1)->getTagName(), "patterns");
    // The raw attribute must equal 20 + 4 × 326244 = 1304996. The same factor 326244 is the one
    // the wrapped record count below multiplies.
    EXPECT_EQ (xml->getChildElement (n - 1)->getIntAttribute ("raw"), 20 + 4 * 326244);
    // Markers are written comma-terminated, and 9000000000 survives, which does not fit in 32
    // bits.
    EXPECT_EQ (xml->getChildElement (n - 2)->getStringAttribute ("sliceMarkers"), "0,4410,9000000000,");
}

// Saving has a side effect: it copies the working pattern into the current slot (slot 0 on a fresh
// processor) before writing.
TEST (HostState, SavingStoresTheWorkingPatternIntoTheCurrentSlot)
{
    UlkaProcessor p;
    {
        // The working pattern is written under tracksLock, as every direct edit in these tests
        // does.
        const juce::SpinLock::ScopedLockType tracks (p.tracksLock);
        p.workingPattern.tracks[0].steps[0].noteTrig = 1;
    }
    save (p);
    EXPECT_EQ (p.patternBank[0]->pattern.tracks[0].steps[0].noteTrig, 1);
}

// A tree with only PARAM children resets the sampler and rebuilds the bank as a single slot 0
// holding the working pattern as it stood before the restore.
TEST (HostState, ParameterOnlyTreeEmptiesSamplerAndMakesSlotZeroFromTheWorkingPattern)
{
    UlkaProcessor p;
    fillEveryPart (p);
    Pattern working;
    // A byte copy taken before the restore, so it can be compared with memcmp afterwards.
    std::memcpy (static_cast<void*> (&working), &p.workingPattern, sizeof (Pattern));
    // Index 54 is the parameter saved under the id fACutoff. It is not named in the tree below, so
    // it must keep this value.
    const float cutoffBefore = p.getParameterValue (54);

    restore (p, stateWith ("<PARAM id=\"osc1Level\" value=\"-6\"/>"));

    EXPECT_TRUE (p.sampleMap.zones.empty());
    EXPECT_TRUE (p.sampleMap.sliceMarkers.empty());
    EXPECT_EQ (p.sampleMap.sliceBaseNote, 36);
    EXPECT_EQ (countPatternSlots (p.patternBank), 1);
    ASSERT_NE (p.patternBank[0], nullptr);
    EXPECT_EQ (std::memcmp (&p.patternBank[0]->pattern, &working, sizeof (Pattern)), 0);
    EXPECT_NEAR (p.getParameterValue (5), -6.0f, 1.0e-4f);
    // The restored osc1Level (index 5) lands in every track's sound as well as in the parameters.
    for (const auto& sound : p.trackSoundValues)
        EXPECT_NEAR (sound.values[5], -6.0f, 1.0e-4f);

    // A parameter the tree did not name keeps its value, and the next save writes it.
    EXPECT_NEAR (p.getParameterValue (54), cutoffBefore, 1.0e-3f);
    // The next save writes a PARAM with a value for every parameter, exactly kNumParameters of
    // them, whether or not the restored tree named it.
    const auto xml = readBlockXml (save (p));
    int parameterChildren = 0;
    for (auto* child : xml->getChildWithTagNameIterator ("PARAM"))
    {
        ++parameterChildren;
        EXPECT_TRUE (child->hasAttribute ("value")) << child->getStringAttribute ("id");
    }
    EXPECT_EQ (parameterChildren, kNumParameters);
}

// Fields missing from a zone take defaults: end -1, root 60, hiVel 127. A "region" child is read
// as a zone too, keeping its name. The trailing comma in the markers adds no empty marker.
TEST (HostState, SamplerChildDefaultsAndMarkers)
{
    UlkaProcessor p;
    restore (p, stateWith ("<sample sliceMarkers=\"0,4410,\" sliceSourcePath=\"/a/b.wav\">"
                           "<zone file=\"/a/b.wav\" loNote=\"40\"/><region name=\"other type\"/></sample>"));
    ASSERT_EQ (p.sampleMap.zones.size(), 2u);
    EXPECT_EQ (p.sampleMap.sliceMarkers, (std::vector<std::int64_t>{0, 4410}));
    EXPECT_EQ (p.sampleMap.sliceBaseNote, 36);
    EXPECT_EQ (p.sampleMap.sliceSourcePath, "/a/b.wav");
    const auto& zone = p.sampleMap.zones[0];
    EXPECT_EQ (zone.loNote, 40);
    EXPECT_EQ (zone.end, -1);
    EXPECT_EQ (zone.root, 60);
    EXPECT_EQ (zone.hiVel, 127);
    EXPECT_EQ (p.sampleMap.zones[1].name, "other type");

    // Out-of-range text is tamed. nan and 1e999 become 0, an int64 overflow saturates to the int64
    // maximum, and 7777777777 saturates to the int32 maximum. This restore also replaces the two
    // earlier zones.
    restore (p,
             stateWith ("<sample sliceMarkers=\"\"><zone tune=\"nan\" gain=\"1e999\" pan=\"0.5\" "
                        "start=\"99999999999999999999999\" loNote=\"-2147483648\" hiNote=\"7777777777\"/></sample>"));
    ASSERT_EQ (p.sampleMap.zones.size(), 1u);
    EXPECT_TRUE (p.sampleMap.sliceMarkers.empty());
    EXPECT_EQ (p.sampleMap.zones[0].tune, 0.0f);
    EXPECT_EQ (p.sampleMap.zones[0].gain, 0.0f);
    EXPECT_EQ (p.sampleMap.zones[0].pan, 0.5f);
    EXPECT_EQ (p.sampleMap.zones[0].start, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ (p.sampleMap.zones[0].loNote, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ (p.sampleMap.zones[0].hiNote, std::numeric_limits<std::int32_t>::max());
}

// Slot 127 is given a distinct track length and sound value, so the checks can tell which slot
// became the working pattern.
TEST (HostState, CurrentPatternIsClampedAndItsSlotBecomesTheWorkingPattern)
{
    PatternBankSlots bank;
    bank[0] = createPatternSlot();
    bank[127] = createPatternSlot();
    bank[127]->pattern.tracks[3].length = 99;
    bank[127]->sounds[6].values[10] = 1.0f;

    struct Case
    {
        const char* current;
        int expected;
    };
    // 200 clamps down to the last slot (127). Both -5 and text that is not a number fall to slot
    // 0, whose fresh pattern has track length 16 and sound value 0.
    for (const auto& c : {Case{"200", 127}, Case{"-5", 0}, Case{"nonsense", 0}})
    {
        UlkaProcessor p;
        // A pending switch set before the restore must be cancelled by it.
        p.queuedPattern.store (5);
        restore (p, stateWith (patternsChild (bank, c.current)));
        EXPECT_EQ (p.currentPattern.load(), c.expected) << c.current;
        EXPECT_EQ (p.queuedPattern.load(), -1);
        EXPECT_EQ (p.workingPattern.tracks[3].length, c.expected == 127 ? 99 : 16) << c.current;
        EXPECT_EQ (p.trackSoundValues[6].values[10], c.expected == 127 ? 1.0f : 0.0f) << c.current;
        EXPECT_TRUE (p.restoredPatterns.isValid());
    }
}

// The root tag is matched without regard to case on reading, and the next save writes it as
// "ULKA1600".
TEST (HostState, RootTagInAnyCaseIsReadAndWrittenBackInItsOwnCase)
{
    UlkaProcessor p;
    restore (p, stateWith ("<PARAM id=\"osc1Level\" value=\"-12\"/>", "ulka1600"));
    EXPECT_NEAR (p.getParameterValue (5), -12.0f, 1.0e-4f);
    EXPECT_EQ (readBlockXml (save (p))->getTagName(), "ULKA1600");
}

TEST (HostState, CurrentTrackFollowsSeqTrackTruncated)
{
    UlkaProcessor p;
    // 7.9 gives track 7, so the value is truncated, not rounded.
    restore (p, stateWith ("<PARAM id=\"seqTrack\" value=\"7.9\"/>"));
    EXPECT_EQ (p.editedTrack.load(), 7);
}

// An older sequence and kit in the tree are converted into the working pattern and track sounds,
// slot 0 is made from them, and a later save drops both children.
TEST (HostState, OlderSequenceAndKitChildrenConvertAndAreNotWrittenAgain)
{
    // A version 1 sequence: 64 steps of 304 bytes per track, no trailer.
    juce::MemoryBlock seq;
    {
        juce::MemoryOutputStream out (seq, false);
        out.writeInt (1);
        // The byte count is 8 tracks × 64 steps × 304 bytes = 155648.
        out.writeInt (155648);
        for (int t = 0; t < 8; ++t)
            for (int s = 0; s < 64; ++s)
            {
                Step304 step;
                std::memset (&step, 0, sizeof (step));
                step.head[0] = s == 3 ? 1 : 0;
                step.head[2] = (std::uint8_t) (40 + t);
                step.head[3] = step.head[4] = step.head[5] = 0xff;
                step.head[6] = 90;
                step.head[7] = 1;
                step.length = 2.0f;
                // After conversion the count is clamped to 48.
                step.lockCount = 777; // damaged: clamped once restored
                out.write (&step, sizeof (step));
            }
    }
    juce::MemoryBlock kit;
    {
        juce::MemoryOutputStream out (kit, false);
        out.writeInt (1);
        // The kit header gives 8 tracks and 100 values per track. Each value is its track number
        // plus one, except a NaN at track 1, index 7.
        out.writeInt (8);
        out.writeInt (100);
        for (int t = 0; t < 8; ++t)
            for (int i = 0; i < 100; ++i)
                out.writeFloat (i == 7 && t == 1 ? std::numeric_limits<float>::quiet_NaN() : (float)(t + 1));
    }

    UlkaProcessor p;
    restore (p, stateWith ("<PARAM id=\"seqLength\" value=\"2\"/><PARAM id=\"seqScale\" value=\"5\"/>"
                           "<PARAM id=\"seqTrack\" value=\"3\"/>"
                           "<seq base64:data=\"" +
                           seq.toBase64Encoding() +
                           "\"/>"
                           "<kit base64:data=\"" +
                           kit.toBase64Encoding() + "\"/>"));

    for (int t = 0; t < 8; ++t)
    {
        const auto& track = p.workingPattern.tracks[t];
        // Every track takes its length and scale from the seqLength and seqScale parameters in the
        // same tree: 2 gives 48 and 5 gives 2 here.
        EXPECT_EQ (track.length, 48);
        EXPECT_EQ (track.scale, 2);
        EXPECT_EQ (track.steps[3].noteTrig, 1);
        EXPECT_EQ (track.steps[3].notes[0], 40 + t);
        EXPECT_EQ (track.steps[3].accent, 0);
        EXPECT_EQ (track.steps[3].lockCount, 48);
    }
    ASSERT_NE (p.patternBank[0], nullptr);
    EXPECT_EQ (std::memcmp (&p.patternBank[0]->pattern, &p.workingPattern, sizeof (Pattern)), 0);

    EXPECT_EQ (p.trackSoundValues[1].values[0], 2.0f);
    // A NaN in the kit takes the parameter's default, while an index past the kit's 100 values
    // stays 0.
    EXPECT_EQ (p.trackSoundValues[1].values[7], parameterSpec (7).defaultValue) << "not a number in the kit";
    EXPECT_EQ (p.trackSoundValues[1].values[150], 0.0f) << "beyond the kit's 100 values";
    // Track 3 is the current one, from seqTrack 3, so its sound matches the live parameters.
    EXPECT_EQ (p.trackSoundValues[3].values[0], p.getParameterValue (0)) << "the current track shows the parameters";

    const auto xml = readBlockXml (save (p));
    EXPECT_EQ (xml->getChildByName ("seq"), nullptr);
    EXPECT_EQ (xml->getChildByName ("kit"), nullptr);
}

TEST (HostState, DamagedOlderSequenceIsIgnored)
{
    UlkaProcessor p;
    {
        const juce::SpinLock::ScopedLockType tracks (p.tracksLock);
        p.workingPattern.tracks[0].length = 5;
    }
    juce::MemoryBlock seq;
    {
        juce::MemoryOutputStream out (seq, false);
        // The header claims 319584 bytes but one byte fewer follows, so the whole sequence must be
        // rejected. The working pattern keeps the length 5 set above.
        out.writeInt (5);
        out.writeInt (319584);
        out.writeRepeatedByte (0, 319583); // one byte short
    }
    restore (p, stateWith ("<seq base64:data=\"" + seq.toBase64Encoding() + "\"/>"));
    EXPECT_EQ (p.workingPattern.tracks[0].length, 5);
}

TEST (HostState, GarbageLocksInTheBankAreMadeSafe)
{
    PatternBankSlots bank;
    bank[0] = createPatternSlot();
    auto& step = bank[0]->pattern.tracks[0].steps[0];
    step.noteTrig = 1;
    step.lockCount = 5;
    // Of the five locks, 300 and -1 are out of range, and 13 carries an infinite value. Only 12
    // and 54 survive, in their original order.
    const std::int16_t params[] = {300, 12, -1, 54, 13};
    for (int i = 0; i < 5; ++i)
    {
        step.lockParam[i] = params[i];
        step.lockValue[i] = i == 4 ? std::numeric_limits<float>::infinity() : (float)i;
    }
    // A negative count becomes 0, 0x7fffffff clamps to 48, and a NaN step length becomes 1.
    bank[0]->pattern.tracks[1].steps[0].lockCount = -100;
    bank[0]->pattern.tracks[2].steps[0].lockCount = 0x7fffffff;
    bank[0]->pattern.tracks[3].steps[9].length = std::numeric_limits<float>::quiet_NaN();

    UlkaProcessor p;
    restore (p, stateWith (patternsChild (bank, "0")));
    const auto& restored = p.workingPattern.tracks[0].steps[0];
    ASSERT_EQ (restored.lockCount, 2);
    EXPECT_EQ (restored.lockParam[0], 12);
    EXPECT_EQ (restored.lockParam[1], 54);
    EXPECT_EQ (p.workingPattern.tracks[1].steps[0].lockCount, 0);
    EXPECT_EQ (p.workingPattern.tracks[2].steps[0].lockCount, 48);
    EXPECT_EQ (p.workingPattern.tracks[3].steps[9].length, 1.0f);

    // And it plays.
    p.prepareToPlay (48000.0, 256);
    // Parameter 177 turns the sequencer on. The 20 blocks then play the repaired pattern, and the
    // test passes if they run to the end.
    setPlain (p, 177, 1.0f);
    p.internalPlay.store (true);
    juce::AudioBuffer<float> audio (2, 256);
    juce::MidiBuffer midi;
    for (int i = 0; i < 20; ++i)
        p.processBlock (audio, midi);
}

// Each damaged block is restored into a processor that holds a good state. The next save must give
// the good bytes again, so a rejected block changes nothing, not even partly.
TEST (HostState, BadBlocksLeaveTheInstrumentUnchanged)
{
    UlkaProcessor p;
    fillEveryPart (p);
    const auto good = save (p);

    auto withPatternsAttribute = [&] (const juce::String& name, const juce::String& value)
    {
        auto xml = readBlockXml (good);
        auto* patterns = xml->getChildByName ("patterns");
        patterns->removeAttribute ("base64:data");
        patterns->setAttribute (name, value);
        return writeBlockXml (*xml);
    };
    auto withPackedBank = [&] (const juce::MemoryBlock& packed)
    { return withPatternsAttribute ("base64:data", compressPackedBank (packed).toBase64Encoding()); };

    juce::MemoryBlock bomb;
    {
        juce::MemoryOutputStream out (bomb, false);
        // 64 MiB of zeros compressed at level 9 gives a small input that inflates to far more than
        // any bank.
        juce::GZIPCompressorOutputStream zlib (out, 9);
        std::vector<char> zeros (1 << 20, 0);
        for (int i = 0; i < 64; ++i)
            zlib.write (zeros.data(), zeros.size());
    }
    juce::MemoryBlock wrapped ((size_t)packedBankBytes (1));
    {
        PatternBankSlots one;
        one[0] = createPatternSlot();
        writePackedBank (one, wrapped);
        // 13165 × 326244 = 4295002260, which wraps past 2^32 to 34964. The four bytes at offset 4
        // of the packed block are overwritten with this count.
        const std::int32_t count = 13165; // times 326244 wraps 32 bits to a small length
        std::memcpy (static_cast<char*> (wrapped.getData()) + 4, &count, 4);
    }

    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    juce::String laughs = "<!DOCTYPE ULKA1600 [<!ENTITY a \"&a;&a;\">]><ULKA1600 x=\"&a;\"/>";

    juce::MemoryBlock cut (good.getData(), good.getSize() / 2);
    juce::MemoryBlock wrongMagic = good;
    // Flips one bit of the first byte, which the case list calls the magic.
    static_cast<char*> (wrongMagic.getData())[0] ^= 0x20;
    auto nanValue = readBlockXml (good);
    // Setting osc2Level to "nan" must restore its default. The case expects the good save back, as
    // its label says the good state holds that value at its default.
    nanValue->getChildByAttribute ("id", "osc2Level")->setAttribute ("value", "nan");

    // A lead byte without its continuation bytes inside an attribute value.
    auto invalidUtf8 = stateWith ("<PARAM id=\"osc1Level\" value=\"-3X\"/>");
    {
        auto* bytes = static_cast<char*> (invalidUtf8.getData());
        // Starting from byte 8, the X is replaced with 0xf0, a UTF-8 lead byte with no
        // continuation bytes after it.
        for (size_t i = 8; i + 1 < invalidUtf8.getSize(); ++i)
            if (bytes[i] == 'X')
                bytes[i] = (char)0xf0;
    }

    struct Case
    {
        const char* what;
        juce::MemoryBlock block;
    };
    const Case cases[] = {
        {"empty", {}},
        {"only the framing", blockOfText ("")},
        {"truncated", cut},
        {"wrong magic", wrongMagic},
        {"wrong root", stateWith ("<PARAM id=\"osc1Level\" value=\"-3\"/>", "OTHER")},
        {"not XML", blockOfText ("ULKA1600 but no markup")},
        {"invalid UTF-8", invalidUtf8},
        {"deep nesting", stateWith (juce::String (deep))},
        {"document type with entities", blockOfText (laughs)},
        {"processing instruction followed by text", stateWith ("<PARAM id=\"osc1Level\" value=\"-3\"/><?pi x?>text")},
        {"numeric reference beyond int", stateWith ("<PARAM id=\"osc1Level\" value=\"&#99999999999;\"/>")},
        {"hex reference beyond characters", stateWith ("<PARAM id=\"osc1Level\" value=\"&#xFFFFFFFF;\"/>")},
        {"named reference that never ends", stateWith ("<a>&amp</a><PARAM id=\"osc1Level\" value=\"-3\"/>;")},
        {"negative base64 count", withPatternsAttribute ("base64:data", "-5.AAAA")},
        {"absurd base64 count", withPatternsAttribute ("base64:data", "99999999999.AAAA")},
        {"count beyond 32 bits", withPatternsAttribute ("base64:data", "4294967297.AAAA")},
        {"count larger than its characters", withPatternsAttribute ("base64:data", "100000.AAAA")},
        {"data that is not binary", withPatternsAttribute ("data", "hello")},
        {"data that is not zlib",
         withPatternsAttribute ("base64:data", juce::MemoryBlock ("garbage!", 8).toBase64Encoding())},
        {"zlib bomb", withPatternsAttribute ("base64:data", bomb.toBase64Encoding())},
        {"wrapped record count", withPackedBank (wrapped)},
        {"NaN parameter value at its default", writeBlockXml (*nanValue)},
    };

    for (const auto& c : cases)
    {
        restore (p, c.block);
        // ASSERT stops at the first case that changes the state, and the stream message names that
        // case.
        ASSERT_EQ (save (p), good) << c.what;
    }

    // Still plays, and still restores a good block.
    p.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> audio (2, 256);
    juce::MidiBuffer midi;
    p.processBlock (audio, midi);
    UlkaProcessor fresh;
    // A fresh processor restoring the good block gives the same bytes, so the good block is still
    // accepted.
    restore (fresh, good);
    EXPECT_EQ (save (fresh), good);
}

// While a step is held, a parameter change is recorded as a lock. The save still writes the value
// that was set before the hold.
TEST (HostState, SavingWhileAStepIsHeldStoresTheInstrumentsOwnValues)
{
    UlkaProcessor a;
    setPlain (a, 54, 500.0f);
    a.beginStepLockEdit (4);
    setPlain (a, 54, 4000.0f); // a lock of the held step
    ASSERT_EQ (a.workingPattern.tracks[0].steps[4].findLock (54), 0);

    const auto block = save (a);
    const auto xml = readBlockXml (block);
    // The saved cutoff is 500, the value before the hold, not the 4000 the held step shows.
    EXPECT_NEAR (xml->getChildByAttribute ("id", "fACutoff")->getDoubleAttribute ("value"), 500.0, 0.01);
    EXPECT_NEAR (a.getParameterValue (54), 4000.0f, 0.5f) << "the hold goes on";
    a.endStepLockEdit();
    EXPECT_NEAR (a.getParameterValue (54), 500.0f, 0.01f);
}

// A restore during a hold writes no locks into the held step, and the held value follows the
// restored state.
TEST (HostState, RestoringWhileAStepIsHeldRecordsNoLocksAndRefreshesTheHold)
{
    UlkaProcessor source;
    setPlain (source, 54, 800.0f);
    const auto block = save (source);

    UlkaProcessor p;
    setPlain (p, 54, 300.0f);
    p.beginStepLockEdit (2);
    restore (p, block);
    EXPECT_EQ (p.workingPattern.tracks[0].steps[2].lockCount, 0) << "restored values are not locks";
    EXPECT_NEAR (p.getParameterValue (54), 800.0f, 0.01f);

    p.endStepLockEdit();
    // The release lands on the restored 800, not on the 300 that was set before the hold.
    EXPECT_NEAR (p.getParameterValue (54), 800.0f, 0.01f) << "released onto the restored value";
}

TEST (HostState, ParameterValuesThatAreNotNumbersTakeTheirDefault)
{
    UlkaProcessor p;
    setPlain (p, 5, -20.0f);
    setPlain (p, 54, 300.0f);
    // Values that are not finite take their defaults. An "other" child naming osc1Level with inf
    // is not applied, since osc1Level ends at its default.
    restore (p, stateWith ("<PARAM id=\"osc1Level\" value=\"nan\"/><PARAM id=\"fACutoff\" value=\"-inf\"/>"
                           "<other id=\"osc1Level\" value=\"inf\"/>"));
    EXPECT_EQ (p.getParameterValue (5), parameterSpec (5).defaultValue);
    EXPECT_NEAR (p.getParameterValue (54), parameterSpec (54).defaultValue, 0.01f);
    for (int i = 0; i < kNumParameters; ++i)
        ASSERT_TRUE (std::isfinite (p.getParameterValue (i))) << kParameterIds[i];
}

// Restores and saves run on this thread while the audio thread keeps processing. Each restore must
// cancel the pending pattern switch, and the four occupied slots must survive.
TEST (ConcurrencyStress, SaveAndRestoreWhileTheAudioThreadSwitchesPatterns)
{
    UlkaProcessor p;
    fillEveryPart (p);
    p.prepareToPlay (48000.0, 64);
    setPlain (p, 177, 1.0f); // sequencer on
    p.internalPlay.store (true);
    const auto block = save (p);

    std::atomic<bool> stop { false };
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 64);
        juce::MidiBuffer midi;
        while (! stop.load())
            p.processBlock (buffer, midi);
    });

    for (int round = 0; round < 12; ++round)
    {
        // Alternates between queueing slot 64 and slot 3. The restore that follows must clear the
        // queue, which the next check reads at once.
        p.queuedPattern.store (round % 2 == 0 ? 64 : 3); // switched by the audio thread at the next wrap
        restore (p, block);
        EXPECT_EQ (p.queuedPattern.load(), -1);
        save (p);
    }
    stop.store (true);
    audio.join();

    // After all the rounds, slots 0, 3, 64 and 127 are still filled, and no other slot is.
    for (const int index : { 0, 3, 64, 127 })
        EXPECT_NE (p.patternBank[(size_t) index], nullptr) << index;
    EXPECT_EQ (countPatternSlots (p.patternBank), 4);
}
