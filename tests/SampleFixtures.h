#pragma once

// Sample files written at test time into a temporary folder that is removed
// again, with JUCE's own writers (and Debian's lame for MP3).

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace ulka::test
{
class TempFolder
{
public:
    TempFolder()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("ulka-samples-" + juce::Uuid().toString()))
    {
        folder.createDirectory();
    }
    ~TempFolder() { folder.deleteRecursively(); }

    juce::File file (const char* name) const { return folder.getChildFile (name); }
    std::string path (const char* name) const { return file (name).getFullPathName().toStdString(); }

    const juce::File folder;
};

inline std::vector<float> sineWave (int frames, double hz, double rate, float amplitude)
{
    std::vector<float> v ((std::size_t)frames);
    for (int i = 0; i < frames; ++i)
        v[(std::size_t)i] = amplitude * (float)std::sin (2.0 * 3.14159265358979323846 * hz * i / rate);
    return v;
}

// Writes the channels (all of one length) with the given format.
inline bool writeAudioFile (juce::AudioFormat& format, const juce::File& file,
                            const std::vector<std::vector<float>>& channels, double rate, int bits, int quality = 0)
{
    file.deleteFile();
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    if (!stream->openedOk())
        return false;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        format.createWriterFor (stream.get(), rate, (unsigned int)channels.size(), bits, {}, quality));
    if (writer == nullptr)
        return false;
    stream.release(); // the writer owns it now
    std::vector<const float*> pointers;
    for (const auto& c : channels)
        pointers.push_back (c.data());
    const int frames = channels.empty() ? 0 : (int)channels.front().size();
    return frames == 0 || writer->writeFromFloatArrays (pointers.data(), (int)pointers.size(), frames);
}

inline bool writeWav (const juce::File& file, const std::vector<std::vector<float>>& channels, double rate = 44100.0,
                      int bits = 24)
{
    juce::WavAudioFormat wav;
    return writeAudioFile (wav, file, channels, rate, bits);
}

// Encodes a WAV file to MPEG-1 layer III with lame; false when lame is
// missing or fails.
inline bool encodeMp3 (const juce::File& wav, const juce::File& mp3)
{
    juce::ChildProcess lame;
    if (!lame.start (juce::StringArray{"lame", "--quiet", "-b", "128", wav.getFullPathName(), mp3.getFullPathName()}))
        return false;
    if (!lame.waitForProcessToFinish (60000))
    {
        lame.kill();
        return false;
    }
    return lame.getExitCode() == 0 && mp3.existsAsFile();
}

// A format manager with the readers the instrument registers.
inline void registerSampleFormats (juce::AudioFormatManager& manager)
{
    manager.registerBasicFormats();
    manager.registerFormat (new juce::MP3AudioFormat(), false);
}
} // namespace ulka::test
