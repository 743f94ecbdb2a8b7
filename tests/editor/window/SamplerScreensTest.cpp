// The sampler's screens in the window: the sample screen, the zone map with
// its drags and auditioned keys, and the oscillator key ranges, painted into
// images and probed, with the notes the window queues on the processor.

#include "EditorFixture.h"
#include "EditorTestSupport.h"
#include "SampleFixtures.h"

#include "editor/look/Palette.h"

#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace
{
using ulka::Palette;
using ulka::SampleZone;
using ulka::test::EditorFixture;
using ulka::test::TempFolder;

// (key, velocity); velocity -1 is a note-off.
using Notes = std::vector<std::pair<int, float>>;

juce::Colour over (juce::Colour below, juce::Colour colour, int alpha)
{
    return below.overlaidWith (ulka::withAlphaByte (colour, alpha));
}

struct SamplerScreens : EditorFixture
{
    TempFolder folder;

    // The notes the window queued since the last call, taken as the audio
    // thread takes them.
    Notes takeNotes()
    {
        const juce::SpinLock::ScopedLockType lock (processor.uiNoteLock);
        Notes notes;
        for (const auto& n : processor.uiNoteQueue)
            notes.push_back ({n.note, n.velocity});
        processor.uiNoteQueue.clear();
        return notes;
    }

    void showSubPage (const char* page, const char* subPage)
    {
        const auto& pages = ulka::panel::pageTable();
        for (size_t p = 0; p < pages.size(); ++p)
            if (std::strcmp (pages[p].title, page) == 0)
                for (size_t s = 0; s < pages[p].subPages.size(); ++s)
                    if (std::strcmp (pages[p].subPages[s].title, subPage) == 0)
                    {
                        editor->selectPage ((int)p);
                        editor->selectSubPage ((int)s);
                        return;
                    }
        FAIL() << page << " / " << subPage;
    }

    juce::Image paint (void (UlkaEditor::*hook) (juce::Graphics&, juce::Rectangle<int>), juce::Rectangle<int> area)
    {
        juce::Image image (juce::Image::ARGB, area.getRight(), area.getBottom(), true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        (editor.get()->*hook) (g, area);
        return image;
    }

    // The zone map painted in a 520 x 200 area: a white key is 10 pixels
    // wide, key 60 starts at x 230, rows start at y 40.
    juce::Image paintMap() { return paint (&UlkaEditor::paintZoneMap, {0, 0, 520, 200}); }

    bool press (int x, int y)
    {
        auto e = ulka::test::mouseEvent (editor->screen, {(float)x, (float)y});
        return editor->pressZoneMap ({x, y}, e);
    }
};

//==============================================================================
TEST_F (SamplerScreens, KeysPlayWhileHeldAndFollowThePointer)
{
    showSubPage ("SAMPLE", "KEY MAP");
    takeNotes();
    paintMap();

    // With no zones the keys still play.
    ASSERT_TRUE (press (235, 5));
    EXPECT_EQ (takeNotes(), (Notes{{60, 0.85f}}));
    EXPECT_EQ (editor->auditionedKey, 60);

    const struct
    {
        juce::Point<int> p;
        Notes notes;
    } drags[] = {
        {{236, 20}, {}},                        // the same key: nothing new
        {{241, 5}, {{60, -1.0f}, {62, 0.85f}}}, // the next white key: the old one ends first
        {{238, 5}, {{62, -1.0f}, {61, 0.85f}}}, // the black key between
        {{300, 120}, {}},                       // off the keys: the key keeps sounding
    };
    for (const auto& d : drags)
    {
        editor->dragZoneMap (d.p);
        EXPECT_EQ (takeNotes(), d.notes) << d.p.toString();
    }
    EXPECT_EQ (zones().size(), 0u);

    editor->releaseZoneMap();
    EXPECT_EQ (takeNotes(), (Notes{{61, -1.0f}}));
    EXPECT_EQ (editor->auditionedKey, -1);
    editor->releaseZoneMap();
    EXPECT_TRUE (takeNotes().empty());
}

TEST_F (SamplerScreens, AnAuditionedKeyNeverHangs)
{
    const struct
    {
        const char* what;
        std::function<void (SamplerScreens&)> end;
    } endings[] = {
        {"release", [] (SamplerScreens& t) { t.editor->releaseZoneMap(); }},
        {"sub-page change", [] (SamplerScreens& t) { t.showSubPage ("SAMPLE", "ZONE VEL"); }},
        {"page change", [] (SamplerScreens& t) { t.editor->pageKeyPressed (0); }},
        {"a file loaded",
         [] (SamplerScreens& t)
         {
             const auto file = t.folder.file ("a.wav");
             ASSERT_TRUE (ulka::test::writeWav (file, {std::vector<float> (100, 0.3f)}));
             t.editor->loadSample (file.getFullPathName());
         }},
        {"window closed", [] (SamplerScreens& t) { t.editor.reset(); }},
    };
    for (const auto& ending : endings)
    {
        if (editor == nullptr)
            editor = std::make_unique<UlkaEditor> (processor);
        showSubPage ("SAMPLE", "KEY MAP");
        paintMap();
        takeNotes();
        ASSERT_TRUE (press (265, 5)) << ending.what; // key 65
        ending.end (*this);
        EXPECT_EQ (takeNotes(), (Notes{{65, 0.85f}, {65, -1.0f}})) << ending.what;
        if (editor != nullptr)
        {
            EXPECT_EQ (editor->auditionedKey, -1) << ending.what;
        }
    }
}

TEST_F (SamplerScreens, PressesOutsideTheZoneMapPagesOrBesideTheBarsAreNotTaken)
{
    zones() = {zone (60, 71, 65)};
    showSubPage ("SAMPLE", "KEY MAP");
    paintMap();

    const struct
    {
        juce::Point<int> p;
        bool taken;
    } presses[] = {
        {{275, 36}, false},  // between the keys and the rows
        {{275, 60}, false},  // a row without a zone
        {{520, 45}, false},  // right of the area
        {{275, 200}, false}, // below the area
        {{275, 45}, true},   // the bar
    };
    for (const auto& p : presses)
    {
        EXPECT_EQ (press (p.p.x, p.p.y), p.taken) << p.p.toString();
        editor->releaseZoneMap();
    }

    showSubPage ("SAMPLE", "WAVE");
    EXPECT_FALSE (press (275, 45));
    EXPECT_FALSE (press (235, 5));
    EXPECT_TRUE (takeNotes().empty());
}

TEST_F (SamplerScreens, DraggingAZoneMovesItsEdgesItsKeysOrItsRoot)
{
    const struct
    {
        const char* what;
        SampleZone zone;
        juce::Point<int> press, drag;
        int mode;
        int lo, hi, root;
    } cases[] = {
        {"low edge past the high edge", zone (60, 71, 65), {235, 45}, {305, 45}, 1, 71, 71, 65},
        {"low edge to the lowest key", zone (60, 71, 65), {235, 45}, {5, 45}, 1, 21, 71, 65},
        {"high edge below the low edge", zone (60, 71, 65), {290, 45}, {100, 45}, 2, 60, 60, 65},
        {"root grabbed on its marker", zone (60, 71, 65), {263, 45}, {300, 45}, 4, 60, 71, 72},
        {"move", zone (60, 71, 65), {275, 45}, {305, 45}, 3, 65, 76, 70},
        {"move stops at key 127", zone (100, 120, 110), {475, 45}, {519, 45}, 3, 107, 127, 117},
        // Records from host states and presets: inverted or far out of range.
        {"inverted low edge", zone (90, 40, 300), {5, 45}, {305, 45}, 1, 40, 40, 300},
        {"out-of-range move", zone (-50, 500, -7), {275, 45}, {326, 45}, 3, 0, 127, 43},
        {"extreme move", zone (-2147483647 - 1, 2147483647, 2147483647), {275, 45}, {519, 45}, 3, 0, 127, 127},
    };
    showSubPage ("SAMPLE", "KEY MAP");
    for (const auto& c : cases)
    {
        zones() = {zone (30, 40, 35, "/nowhere/other.wav"), c.zone};
        editor->selectedZone = 1;
        paintMap(); // one bar per 18-pixel row: zone 1 from y 58
        const juce::Point<int> pressAt{c.press.x, c.press.y + 18};

        ASSERT_TRUE (press (pressAt.x, pressAt.y)) << c.what;
        EXPECT_EQ (editor->zoneDragMode, c.mode) << c.what;
        EXPECT_EQ (editor->selectedZone, 1) << c.what;
        editor->dragZoneMap ({c.drag.x, c.drag.y + 18});
        editor->releaseZoneMap();
        EXPECT_EQ (editor->zoneDragMode, 0) << c.what;

        const auto& z = zones()[1];
        EXPECT_EQ (z.loNote, c.lo) << c.what;
        EXPECT_EQ (z.hiNote, c.hi) << c.what;
        EXPECT_EQ (z.root, c.root) << c.what;
        EXPECT_EQ (zones()[0].loNote, 30) << c.what;

        // After the release a drag edits nothing.
        editor->dragZoneMap ({5, 63});
        EXPECT_EQ (zones()[1].loNote, c.lo) << c.what;
        EXPECT_EQ (processor.sampleEngine.getNumZones(), 2) << c.what;
    }
    EXPECT_TRUE (takeNotes().empty());
}

TEST_F (SamplerScreens, PressingABarSelectsItsZoneInAScrolledList)
{
    for (int i = 0; i < 30; ++i)
        zones().push_back (zone (i, i, i));
    showSubPage ("SAMPLE", "KEY MAP");
    editor->selectedZone = 25;
    paint (&UlkaEditor::paintZoneMap, {0, 10, 520, 220}); // rows 9 high from y 50, zones 10 to 29
    EXPECT_EQ (editor->zoneMapArea, juce::Rectangle<int> (0, 10, 520, 220));

    ASSERT_TRUE (press (200, 50 + 9 * 19 + 4));
    EXPECT_EQ (editor->selectedZone, 29);
    editor->releaseZoneMap();
    ASSERT_TRUE (press (200, 51));
    EXPECT_EQ (editor->selectedZone, 10);
    editor->releaseZoneMap();

    // A selection moved past the list by a removal elsewhere still paints and presses.
    zones().resize (3);
    editor->selectedZone = 25;
    paintMap();
    EXPECT_FALSE (press (200, 40 + 18 * 3 + 2));
}

//==============================================================================
TEST_F (SamplerScreens, TheZoneMapShowsTheZonesAndTheSoundingKey)
{
    zones() = {zone (60, 71, 65)};
    showSubPage ("SAMPLE", "KEY MAP");
    const auto barFill = over (juce::Colours::black, Palette::ledRed, 89); // 0.35 of 255

    auto image = paintMap();
    EXPECT_PIXEL (image, 244, 30, juce::Colour (0xffd8dade), 2); // key 62, white
    EXPECT_PIXEL (image, 280, 49, barFill, 3);
    EXPECT_PIXEL (image, 261, 49, Palette::ledGreen, 3); // the root marker
    EXPECT_PIXEL (image, 200, 49, juce::Colours::black, 0);

    ASSERT_TRUE (press (245, 5));
    image = paintMap();
    EXPECT_PIXEL (image, 244, 30, Palette::ledRed, 2);
    editor->releaseZoneMap();
    image = paintMap();
    EXPECT_PIXEL (image, 244, 30, juce::Colour (0xffd8dade), 2);
}

TEST_F (SamplerScreens, TheSampleScreenDrawsTheZoneOverItsWaveform)
{
    // A steady level of 0.5 over 4410 frames.
    const auto file = folder.file ("steady.wav");
    ASSERT_TRUE (ulka::test::writeWav (file, {std::vector<float> (4410, 0.5f)}));
    editor->loadSample (file.getFullPathName());
    ASSERT_EQ (editor->currentSubPage, 1);
    zones()[0].start = 2205; // the second half plays
    const juce::Rectangle<int> area{0, 0, 400, 100};

    auto image = paint (&UlkaEditor::paintSampleScreen, area);
    EXPECT_EQ (editor->waveDisplay.wavePeaksWidth, 400);
    const auto range = over (juce::Colours::black, Palette::ledRed, 41);
    // Centre 50, half height 49: the wave fills y 26 to 50.
    EXPECT_PIXEL (image, 100, 40, over (juce::Colours::black, Palette::screenText, 230), 3);
    EXPECT_PIXEL (image, 300, 40, over (range, Palette::screenText, 230), 3);
    EXPECT_PIXEL (image, 100, 10, juce::Colours::black, 0);
    EXPECT_PIXEL (image, 300, 10, range, 3);
    EXPECT_PIXEL (image, 300, 70, range, 3);

    // Four slices: markers near columns 100, 200 and 300; the last slice
    // plays from the last marker to the end.
    editor->sliceCount = 4;
    editor->sliceSample();
    EXPECT_EQ (editor->statusText, "4 slices from C1");
    editor->selectedZone = 3;
    image = paint (&UlkaEditor::paintSampleScreen, area);
    EXPECT_PIXEL (image, 200, 10, over (juce::Colours::black, Palette::ledRed, 191), 3);
    EXPECT_PIXEL (image, 250, 10, juce::Colours::black, 0);
    EXPECT_PIXEL (image, 350, 10, range, 3);
    EXPECT_PIXEL (image, 250, 40, over (juce::Colours::black, Palette::screenText, 230), 3);
}

// Zone records from host states and presets may hold any numbers: the
// overlays stay inside the picture.
TEST_F (SamplerScreens, RecordsFromHostStatesPaintInsideThePicture)
{
    const auto file = folder.file ("steady.wav");
    ASSERT_TRUE (ulka::test::writeWav (file, {std::vector<float> (4410, 0.5f)}));
    editor->loadSample (file.getFullPathName());
    auto& z = zones()[0];
    z.start = std::numeric_limits<int64_t>::max();
    z.end = std::numeric_limits<int64_t>::min();
    z.loop = 1;
    z.loopStart = std::numeric_limits<int64_t>::min();
    z.loopEnd = std::numeric_limits<int64_t>::max();
    z.loNote = std::numeric_limits<int32_t>::min();
    z.hiNote = std::numeric_limits<int32_t>::max();
    z.root = std::numeric_limits<int32_t>::min();

    const auto wave = paint (&UlkaEditor::paintSampleScreen, {0, 0, 400, 100});
    // Nothing plays from a start past the end; the loop band covers the sample.
    EXPECT_PIXEL (wave, 100, 10, over (juce::Colours::black, Palette::ledGreen, 46), 3);
    EXPECT_PIXEL (wave, 100, 40, over (over (juce::Colours::black, Palette::ledGreen, 46), Palette::screenText, 230),
                  3);

    showSubPage ("SAMPLE", "KEY MAP");
    const auto map = paintMap();
    EXPECT_PIXEL (map, 100, 49, over (juce::Colours::black, Palette::ledRed, 89), 3); // the bar spans the keys
}

// Pixels of the message text's ink in the accent red or in the grey-blue of
// the normal message (antialiased glyphs: told apart by their channels).
bool redInk (juce::Colour c)
{
    return c.getRed() > 40 && c.getRed() > 2 * c.getGreen() && c.getRed() > 2 * c.getBlue();
}

bool greyInk (juce::Colour c)
{
    return c.getBlue() > 30 && c.getBlue() >= c.getGreen() && c.getGreen() >= c.getRed();
}

int inkPixels (const juce::Image& image, bool (*ink) (juce::Colour), int fromY = 0, int toY = -1)
{
    int n = 0;
    for (int y = fromY; y < (toY < 0 ? image.getHeight() : toY); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (ink (image.getPixelAt (x, y)))
                ++n;
    return n;
}

TEST_F (SamplerScreens, WithoutAWaveformTheSampleScreenShowsAMessage)
{
    showSubPage ("SAMPLE", "WAVE");
    const juce::Rectangle<int> area{0, 0, 400, 100};

    auto image = paint (&UlkaEditor::paintSampleScreen, area);
    EXPECT_GT (inkPixels (image, greyInk), 50);
    EXPECT_EQ (inkPixels (image, redInk), 0);

    editor->fileDragEnter ({"/x/a.wav"}, 0, 0);
    image = paint (&UlkaEditor::paintSampleScreen, area);
    EXPECT_GT (inkPixels (image, redInk), 50);
    EXPECT_EQ (inkPixels (image, greyInk), 0);
    editor->fileDragExit ({"/x/a.wav"});

    // A zone whose file is missing: a red first line over a grey second line.
    zones() = {zone (0, 127, 60, folder.file ("moved.wav").getFullPathName().toStdString())};
    image = paint (&UlkaEditor::paintSampleScreen, area);
    EXPECT_GT (inkPixels (image, redInk, 0, 50), 50);
    EXPECT_EQ (inkPixels (image, greyInk, 0, 50), 0);
    EXPECT_GT (inkPixels (image, greyInk, 50, 100), 50);
    EXPECT_EQ (inkPixels (image, redInk, 50, 100), 0);

    // A report of the last action takes the place of the hint.
    zones().clear();
    editor->statusText = "clean sample voice";
    const auto report = paint (&UlkaEditor::paintSampleScreen, area);
    editor->statusText = {};
    const auto hint = paint (&UlkaEditor::paintSampleScreen, area);
    EXPECT_GT (inkPixels (report, greyInk), 50);
    EXPECT_NE (inkPixels (report, greyInk), inkPixels (hint, greyInk));
}

//==============================================================================
TEST_F (SamplerScreens, TheOscillatorRangesStressTheSubPagesPair)
{
    setParameter ("osc1On", 1.0f);
    setParameter ("osc2On", 0.0f);
    setParameter ("osc3On", 1.0f);
    setParameter ("osc4On", 1.0f);
    const juce::Rectangle<int> area{0, 0, 500, 200};
    const auto grey = juce::Colour (0xff8d8d90);
    // Keys 0 to 127 without fades: every row is filled across the strip.
    // Rows are 41 high from y 36; probe each row's middle at x 250.
    const int rowY[4] = {60, 101, 142, 183};

    const struct
    {
        const char* subPage;
        juce::Colour rows[4];
    } cases[] = {
        {"ZONE 1 - 2",
         {over (juce::Colours::black, Palette::ledRed, 56), over (juce::Colours::black, grey, 56),
          over (juce::Colours::black, Palette::ledRed, 20), over (juce::Colours::black, Palette::ledRed, 20)}},
        {"ZONE 3 - 4",
         {over (juce::Colours::black, Palette::ledRed, 20), over (juce::Colours::black, grey, 20),
          over (juce::Colours::black, Palette::ledRed, 56), over (juce::Colours::black, Palette::ledRed, 56)}},
    };
    for (const auto& c : cases)
    {
        showSubPage ("SOUND", c.subPage);
        const auto image = paint (&UlkaEditor::paintOscillatorScreen, area);
        for (int k = 0; k < 4; ++k)
            EXPECT_PIXEL (image, 250, rowY[k], c.rows[k], 3);
        EXPECT_PIXEL (image, 255, 20, juce::Colour (0xffd8dade), 2); // a white key
    }

    // Keys 48 to 72 with fades of 12 on oscillator 1: the shape starts at key 48.
    setParameter ("osc1KeyLo", 48.0f);
    setParameter ("osc1KeyHi", 72.0f);
    setParameter ("osc1FadeIn", 12.0f);
    setParameter ("osc1FadeOut", 12.0f);
    showSubPage ("SOUND", "ZONE 1 - 2");
    const auto image = paint (&UlkaEditor::paintOscillatorScreen, area);
    EXPECT_PIXEL (image, 60, 60, juce::Colours::black, 0);
    EXPECT_PIXEL (image, 250, 45, juce::Colours::black, 0);
    EXPECT_PIXEL (image, 450, 60, juce::Colours::black, 0);
}

// When the screen's hooks lead to these painters, the screen shows the same.
TEST_F (SamplerScreens, TheScreensHooksWhenSet)
{
    zones() = {zone (60, 71, 65)};
    showSubPage ("SAMPLE", "KEY MAP");
    ASSERT_TRUE (editor->screen.paintMap);
    editor->screen.setBounds (0, 0, 600, 300);
    ulka::test::render (editor->screen);
    EXPECT_EQ (editor->zoneMapArea, editor->screen.contentArea);
}
} // namespace
