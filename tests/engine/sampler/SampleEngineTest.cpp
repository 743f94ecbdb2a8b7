/*
 * Checks `SampleEngine` with audio formats registered in `SetUp`. `loadSample` decodes one path
 * into a shared sample that carries `loaded`, an error text, the sample rate and at most two
 * channels. `getSample` caches the first result for each path, failures included. `setZones` fills
 * the zones from that cache, and `findZone` copies the first matching playable zone into the
 * caller's `SampleZone` without growing its strings. The tests cover rejected paths, undecodable
 * files, each format's level and pitch, the channel limit and non-finite values.
 */
#include "engine/sampler/SampleEngine.h"

#include "SampleFixtures.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <limits>

namespace
{
using ulka::test::TempFolder;

// A WAV header that claims more frames than the engine accepts.
void writeOversizedWavHeader (const juce::File& file)
{
    juce::FileOutputStream out (file);
    // Moving to position zero and truncating drops any earlier contents of the file.
    out.setPosition (0);
    out.truncate();
    // 400000002 bytes fits both the `uint32` and the `int` casts below. The header alone must
    // trigger the "implausibly long" error.
    const juce::uint32 dataBytes = 2u * 200000001u; // 16-bit mono frames
    out.write ("RIFF", 4);
    // The RIFF size counts the 36 header bytes after this field plus the data bytes.
    out.writeInt ((int)(36 + dataBytes));
    out.write ("WAVEfmt ", 8);
    out.writeInt (16);
    out.writeShort (1);   // PCM
    out.writeShort (1);   // mono
    out.writeInt (44100); // rate
    out.writeInt (88200); // bytes per second
    out.writeShort (2);   // block align
    out.writeShort (16);  // bits
    out.write ("data", 4);
    out.writeInt ((int)dataBytes);
    // Only 64 frames are actually written; the header's claim is what the engine must reject.
    for (int i = 0; i < 64; ++i)
        out.writeShort (0);
}

class SampleEngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ulka::test::registerSampleFormats (formats);
        // The engine gets a pointer to `formats`; the member order destroys `engine` before
        // `formats`.
        engine.setFormatManager (&formats);
    }

    // Channel c gets a sine at 441 × (c + 1) Hz with amplitude 0.5. The default of 4410 frames is
    // 0.1 s at 44.1 kHz. Returns the full path.
    std::string writeTone (const char* name, int frames = 4410, int channels = 1)
    {
        std::vector<std::vector<float>> data;
        for (int c = 0; c < channels; ++c)
            data.push_back (ulka::test::sineWave (frames, 441.0 * (c + 1), 44100.0, 0.5f));
        EXPECT_TRUE (ulka::test::writeWav (temp.file (name), data));
        return temp.path (name);
    }

    ulka::SampleZone zoneFor (const std::string& path, int lo, int hi, const char* name = "")
    {
        ulka::SampleZone zone;
        zone.file = path;
        zone.loNote = lo;
        zone.hiNote = hi;
        zone.name = name;
        return zone;
    }

    TempFolder temp;
    juce::AudioFormatManager formats;
    ulka::SampleEngine engine;
};

TEST_F (SampleEngineTest, PathsThatAreNotRegularFilesAreNotFound)
{
    temp.file ("folder.wav").createDirectory();
    const auto fifo = temp.path ("pipe.wav");
    // The pipe needs POSIX `mkfifo`; opening it for reading would wait for a writer.
    ASSERT_EQ (::mkfifo (fifo.c_str(), 0600), 0);
    writeTone ("here.wav");

    const std::string cases[] = {
        "",                        // empty
        temp.path ("missing.wav"), // missing
        temp.path ("folder.wav"),  // a folder
        fifo,                      // a pipe would block the reader
        "here.wav",                // relative, even with such a file in the working directory
        "~/here.wav",              // not absolute either
    };
    const auto previous = juce::File::getCurrentWorkingDirectory();
    // Working from the temp folder makes "here.wav" name a real file, so only its relative form
    // can cause the rejection.
    temp.folder.setAsCurrentWorkingDirectory();
    for (const auto& path : cases)
    {
        // Every such path must report "File not found: " followed by the path exactly as given,
        // with no channels.
        const auto sample = engine.loadSample (path);
        EXPECT_FALSE (sample->loaded) << path;
        EXPECT_EQ (sample->error, "File not found: " + path);
        EXPECT_TRUE (sample->channels.empty());
    }
    // `EXPECT` failures do not return early, so the working directory is always restored.
    previous.setAsCurrentWorkingDirectory();
}

TEST_F (SampleEngineTest, FilesThatCannotBeDecodedSayWhy)
{
    temp.file ("notes.wav").replaceWithText ("not audio at all");
    // One channel with zero frames.
    ASSERT_TRUE (ulka::test::writeWav (temp.file ("silent.wav"), {{}}));
    writeOversizedWavHeader (temp.file ("huge.wav"));

    const struct
    {
        const char* name;
        std::string error;
    } cases[] = {
        {"notes.wav", "Could not read notes.wav (unsupported or corrupt file)."},
        {"silent.wav", "silent.wav is empty or implausibly long."},
        {"huge.wav", "huge.wav is empty or implausibly long."},
    };
    // A text file has no reader. A zero-frame file and an oversized header share the same error,
    // which names only the file.
    for (const auto& c : cases)
    {
        const auto sample = engine.loadSample (temp.path (c.name));
        EXPECT_FALSE (sample->loaded) << c.name;
        EXPECT_EQ (sample->error, c.error);
        EXPECT_TRUE (sample->channels.empty());
    }
}

TEST_F (SampleEngineTest, WithoutAFormatManagerNothingDecodes)
{
    // Without `setFormatManager`, nothing decodes and the error says the engine is not prepared.
    ulka::SampleEngine bare;
    const auto sample = bare.loadSample (writeTone ("tone.wav"));
    EXPECT_FALSE (sample->loaded);
    EXPECT_EQ (sample->error, "Sample engine not prepared.");
}

TEST_F (SampleEngineTest, DecodesEveryFormatAtItsLevelAndPitch)
{
    juce::WavAudioFormat wav;
    juce::AiffAudioFormat aiff;
    juce::FlacAudioFormat flac;
    juce::OggVorbisAudioFormat ogg;
    const struct
    {
        juce::AudioFormat* format;
        const char* name;
        int bits;
        int quality;
        double rate;
        bool exactLength;
    } cases[] = {
        {&wav, "a.wav", 16, 0, 44100.0, true},   {&wav, "b.wav", 32, 0, 48000.0, true},
        {&aiff, "c.aiff", 24, 0, 22050.0, true}, {&flac, "d.flac", 24, 0, 96000.0, true},
        {&ogg, "e.ogg", 16, 5, 44100.0, false},
    };
    for (const auto& c : cases)
    {
        // Frames equal the rate, so each file lasts one second.
        const int frames = (int)c.rate; // one second
        const std::vector<std::vector<float>> data{ulka::test::sineWave (frames, 440.0, c.rate, 0.5f),
                                                   ulka::test::sineWave (frames, 660.0, c.rate, 0.25f)};
        ASSERT_TRUE (ulka::test::writeAudioFile (*c.format, temp.file (c.name), data, c.rate, c.bits, c.quality))
            << c.name;
        const auto sample = engine.loadSample (temp.path (c.name));
        ASSERT_TRUE (sample->loaded) << c.name << ": " << sample->error;
        ASSERT_EQ (sample->channels.size(), 2u);
        EXPECT_EQ (sample->sampleRate, c.rate);
        if (c.exactLength)
        {
            EXPECT_EQ (sample->numFrames(), frames) << c.name;
        }
        else
        {
            // Ogg Vorbis may not keep the exact length, so it is allowed 2048 frames either way.
            EXPECT_NEAR ((double)sample->numFrames(), frames, 2048.0) << c.name;
        }
        // n is half the shorter length, and the window starts at n / 2. At 44.1 kHz that is 22050
        // frames from 11025, the middle half of the file.
        const auto n = (std::size_t)std::min<int64_t> (frames, sample->numFrames()) / 2;
        const float* left = sample->channels[0].data() + n / 2;
        const float* right = sample->channels[1].data() + n / 2;
        EXPECT_NEAR (ulka::test::toneMagnitude (left, n, 440.0, c.rate), 0.5, 0.02) << c.name;
        EXPECT_NEAR (ulka::test::toneMagnitude (right, n, 660.0, c.rate), 0.25, 0.02) << c.name;
        // No 660 Hz on the left shows that the channels were neither swapped nor mixed.
        EXPECT_LT (ulka::test::toneMagnitude (left, n, 660.0, c.rate), 0.01) << c.name;
    }
}

TEST_F (SampleEngineTest, DecodesMp3AtItsLevelAndPitch)
{
    const auto wavFile = temp.file ("source.wav");
    ASSERT_TRUE (ulka::test::writeWav (wavFile, {ulka::test::sineWave (44100, 440.0, 44100.0, 0.5f)}, 44100.0, 16));
    const auto mp3File = temp.file ("tone.mp3");
    if (!ulka::test::encodeMp3 (wavFile, mp3File))
        GTEST_SKIP() << "lame is not available";

    const auto sample = engine.loadSample (mp3File.getFullPathName().toStdString());
    ASSERT_TRUE (sample->loaded) << sample->error;
    EXPECT_EQ (sample->sampleRate, 44100.0);
    EXPECT_NEAR ((double)sample->numFrames(), 44100.0, 4000.0); // encoder delay and padding
    // Starting at a quarter second keeps the analysis clear of the encoder's padding at both ends.
    const float* middle = sample->channels[0].data() + 11025;
    EXPECT_NEAR (ulka::test::toneMagnitude (middle, 22050, 440.0, 44100.0), 0.5, 0.03);
    EXPECT_LT (ulka::test::toneMagnitude (middle, 22050, 660.0, 44100.0), 0.01);
}

TEST_F (SampleEngineTest, KeepsAtMostTheFirstTwoChannels)
{
    std::vector<std::vector<float>> six;
    for (int c = 0; c < 6; ++c)
        six.emplace_back (1000, 0.125f * (float)(c + 1));
    ASSERT_TRUE (ulka::test::writeWav (temp.file ("six.wav"), six, 44100.0, 32));
    const auto sample = engine.loadSample (temp.path ("six.wav"));
    ASSERT_TRUE (sample->loaded) << sample->error;
    ASSERT_EQ (sample->channels.size(), 2u);
    EXPECT_FLOAT_EQ (sample->channels[0][500], 0.125f);
    EXPECT_FLOAT_EQ (sample->channels[1][500], 0.25f);

    const auto mono = engine.loadSample (writeTone ("mono.wav"));
    EXPECT_EQ (mono->channels.size(), 1u);
}

TEST_F (SampleEngineTest, NonFiniteValuesInAFloatFileDecodeAsSilence)
{
    // A 32-bit float file keeps NaN and infinity as written; decoding must zero exactly those
    // samples.
    std::vector<float> data (100, 0.5f);
    data[10] = std::numeric_limits<float>::quiet_NaN();
    data[20] = std::numeric_limits<float>::infinity();
    ASSERT_TRUE (ulka::test::writeWav (temp.file ("bad.wav"), {data}, 44100.0, 32));
    const auto sample = engine.loadSample (temp.path ("bad.wav"));
    ASSERT_TRUE (sample->loaded);
    EXPECT_EQ (sample->channels[0][10], 0.0f);
    EXPECT_EQ (sample->channels[0][20], 0.0f);
    EXPECT_EQ (sample->channels[0][30], 0.5f);
}

TEST_F (SampleEngineTest, TheCacheKeepsTheFirstResultOfEveryPath)
{
    const auto path = writeTone ("kick.wav");
    const auto first = engine.getSample (path);
    ASSERT_TRUE (first->loaded);
    // The same shared pointer comes back, not an equal copy.
    EXPECT_EQ (engine.getSample (path), first);

    // Deleted afterwards: still the first result.
    temp.file ("kick.wav").deleteFile();
    EXPECT_EQ (engine.getSample (path), first);

    // A failure is cached too: creating the file later changes nothing.
    const auto late = temp.path ("late.wav");
    const auto failed = engine.getSample (late);
    EXPECT_FALSE (failed->loaded);
    writeTone ("late.wav");
    EXPECT_EQ (engine.getSample (late), failed);
    EXPECT_FALSE (engine.getSample (late)->loaded);

    // Decoding directly bypasses the cache.
    const auto fresh = engine.loadSample (late);
    EXPECT_TRUE (fresh->loaded);
    EXPECT_NE (fresh, failed);
}

TEST_F (SampleEngineTest, SetZonesFillsEveryZoneFromTheCache)
{
    const auto path = writeTone ("pad.wav");
    const auto cached = engine.getSample (path);
    engine.setZones ({zoneFor (path, 0, 127)});
    EXPECT_EQ (engine.getNumZones(), 1);

    ulka::SampleZone out;
    // The zone's sample is the cached pointer, so `setZones` did not decode again.
    ASSERT_TRUE (engine.findZone (60, 100, out));
    EXPECT_EQ (out.sample, cached);
}

TEST_F (SampleEngineTest, LookupTakesTheFirstPlayableZoneInListOrder)
{
    const auto low = writeTone ("low.wav");
    const auto high = writeTone ("high.wav");
    auto soft = zoneFor (high, 60, 72, "soft");
    soft.loVel = 0;
    soft.hiVel = 63;
    engine.setZones ({
        zoneFor (temp.path ("gone.wav"), 0, 127, "gone"), // never decodes, never plays
        soft,
        zoneFor (low, 48, 72, "low"),
        zoneFor (high, 60, 127, "high"),
    });

    const struct
    {
        int note, velocity;
        const char* zone; // nullptr: none
    } cases[] = {
        {40, 100, nullptr}, {48, 100, "low"},  {64, 0, "soft"},    {64, 63, "soft"},
        {64, 64, "low"},    {73, 127, "high"}, {127, 127, "high"}, {128, 100, nullptr},
    };
    for (const auto& c : cases)
    {
        ulka::SampleZone out;
        // Reserving room lets the full zone name be copied without being cut.
        out.name.reserve (64);
        const bool found = engine.findZone (c.note, c.velocity, out);
        EXPECT_EQ (found, c.zone != nullptr) << c.note << "/" << c.velocity;
        if (found && c.zone != nullptr)
        {
            EXPECT_EQ (out.name, c.zone) << c.note << "/" << c.velocity;
        }
    }

    engine.setZones ({});
    ulka::SampleZone out;
    // An empty zone list finds nothing.
    EXPECT_FALSE (engine.findZone (60, 100, out));
}

TEST_F (SampleEngineTest, LookupCopiesIntoTheRoomTheCallerReserved)
{
    const auto path = writeTone ("a-sample-with-a-rather-long-name.wav");
    auto zone = zoneFor (path, 0, 127, "a rather long zone name");
    zone.root = 48;
    zone.loopEnd = 100;
    engine.setZones ({zone});

    ulka::SampleZone roomy;
    roomy.file.reserve (4096);
    roomy.name.reserve (256);
    // The buffer's address is kept to prove the copy reused the reserved storage.
    const auto* fileStorage = roomy.file.data();
    ASSERT_TRUE (engine.findZone (60, 100, roomy));
    EXPECT_EQ (roomy.file, path);
    EXPECT_EQ (roomy.name, "a rather long zone name");
    EXPECT_EQ (roomy.file.data(), fileStorage); // no new allocation
    EXPECT_EQ (roomy.root, 48);
    EXPECT_EQ (roomy.loopEnd, 100);
    EXPECT_TRUE (roomy.sample->loaded);

    // Without the room, the texts are cut instead of allocating.
    ulka::SampleZone cramped;
    // A default string's capacity is the limit: the name is cut to that many characters, and the
    // other fields are still copied in full.
    const auto capacity = cramped.name.capacity();
    ASSERT_TRUE (engine.findZone (60, 100, cramped));
    EXPECT_EQ (cramped.name.capacity(), capacity);
    EXPECT_EQ (cramped.name, std::string ("a rather long zone name").substr (0, capacity));
    EXPECT_EQ (cramped.root, 48);
}
} // namespace
