// Feeds arbitrary text to the safe XML reader that the state restore, the
// preset files and the MIDI map share: what it lets through, the framework's
// parser and the binary attribute decoding must handle without harm.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FuzzSupport.h"
#include "library/SafeXml.h"

namespace
{
void writeSeeds()
{
    static bool written = false;
    if (written)
        return;
    written = true;
    const char* const seeds[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<ULKA1600_MIDI_MAP plugin=\"Qel ORVEL\">\r\n"
        "  <map cc=\"21\" param=\"fACutoff\"/>\r\n</ULKA1600_MIDI_MAP>\r\n",
        "<ULKA1600><PARAM id=\"osc1On\" value=\"1.0\"/><sample sliceMarkers=\"0,4410,\"><zone "
        "file=\"&amp;a&#65;&#x42;\"/>"
        "</sample><patterns current=\"0\" raw=\"8\" base64:data=\"8.AAAAAAAAAA\"/></ULKA1600>",
        "<a><!-- c --><![CDATA[<b>]]><?pi x?>text</a>",
    };
    int n = 0;
    for (const char* seed : seeds)
        ulka::fuzz::writeSeed ("seed-" + juce::String (n++), juce::MemoryBlock (seed, std::strlen (seed)));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    writeSeeds();
    if (auto xml = ulka::parseXmlBytesSafely (data, size))
    {
        const auto tree = ulka::valueTreeFromXmlSafely (*xml, 1 << 20);
        (void)tree.getNumChildren();
        (void)ulka::readIntAttribute (*xml, "cc", -1);
    }
    return 0;
}
