// The whole window: its fixed geometry, its own painting, logo clicks, file
// drops and a golden image of the panel.

#include "EditorFixture.h"
#include "EditorTestSupport.h"
#include "SampleFixtures.h"
#include "editor/look/Fonts.h"

#include <cmath>

using ulka::test::EditorFixture;

namespace
{
// Tests the whole UlkaEditor through EditorFixture. It checks the exact bounds of the panel's
// components, keys placed in cells where knobs would be, painted pixels of the background, lower
// panel, status line and drop outline, and the five-click logo toggle of an overlay picture. It
// also covers file drops, opening on the stored track, a golden-image comparison, and the preset
// browser and manual opening over the panel. textWidth rounds a font's float string width up to
// whole pixels, and the expected widths of text-sized keys and fields are built from it. Logo
// clicks run against an injected millisecond clock, so their timing is fixed.
int textWidth (const juce::Font& font, const juce::String& text)
{
    return (int)std::ceil (font.getStringWidthFloat (text));
}
} // namespace

TEST_F (EditorFixture, FixedGeometryOfThePanel)
{
    // The window has a fixed size of 1440 by 806, and every position below is absolute within it.
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 1440, 806));
    EXPECT_EQ (editor->screen.getBounds(), juce::Rectangle<int> (22, 94, 1396, 180));
    EXPECT_EQ (editor->trackPads.getBounds(), juce::Rectangle<int> (36, 514, 1368, 162));
    EXPECT_EQ (editor->trigRow.getBounds(), juce::Rectangle<int> (36, 690, 1368, 93));
    EXPECT_EQ (editor->meter.getBounds(), juce::Rectangle<int> (1300, 18, 118, 30));
    EXPECT_EQ (editor->transportKeys.getBounds(), juce::Rectangle<int> (454, 480, 110, 26));
    EXPECT_EQ (editor->seqKey.getBounds(), juce::Rectangle<int> (36, 480, 58, 26));
    EXPECT_EQ (editor->functionKey.getBounds(), juce::Rectangle<int> (100, 480, 62, 26));
    EXPECT_EQ (editor->lockKey.getBounds(), juce::Rectangle<int> (166, 480, 62, 26));
    EXPECT_EQ (editor->muteKey.getBounds(), juce::Rectangle<int> (232, 480, 62, 26));
    EXPECT_EQ (editor->patternKey.getBounds(), juce::Rectangle<int> (298, 480, 62, 26));
    EXPECT_EQ (editor->randomKey.getBounds(), juce::Rectangle<int> (364, 480, 78, 26));
    EXPECT_EQ (editor->presetBrowser.getBounds(), juce::Rectangle<int> (220, 123, 1000, 560));
    EXPECT_EQ (editor->manualView.getBounds(), juce::Rectangle<int> (220, 103, 1000, 600));
    EXPECT_EQ (editor->pageDots.getBounds(), juce::Rectangle<int> (1440 - 64 - 36, 480, 64, 26));

    // Page keys from x 152 with 6-pixel gaps, each as wide as its title in mono 11.
    int x = 152;
    for (auto& key : editor->pageKeys)
    {
        // Each page key is 26 pixels wider than its title, and the next key starts 6 pixels after
        // it.
        const int w = textWidth (ulka::monoFont (11.0f, 0.06f), key->text) + 26;
        EXPECT_EQ (key->getBounds(), juce::Rectangle<int> (x, 18, w, 30)) << key->text;
        x += w + 6;
    }
    // After the loop, a is the x just past the last page key's trailing 6-pixel gap, and the
    // preset controls are placed from it.
    const int a = x;

    // The volume field is sized for the text "-60.0 dB" and right-aligned 150 pixels from the
    // window's edge.
    const int v = editor->volumeValue.getPreferredWidth ("-60.0 dB");
    EXPECT_EQ (editor->volumeValue.getBounds(), juce::Rectangle<int> (1440 - v - 150, 21, v, 24));
    // The preset button takes the space that is left, but never less than 180. For example, v = 60
    // and a = 700 give 1440 - 60 - 700 - 238 = 442, and any a above 962 keeps the width at 180.
    const int c = juce::jmax (1440 - v - a - 238, 180);
    EXPECT_EQ (editor->previousPresetButton.getBounds(), juce::Rectangle<int> (a + 14, 20, 26, 26));
    EXPECT_EQ (editor->presetButton.getBounds(), juce::Rectangle<int> (a + 44, 20, c, 26));
    // The next button sits 4 pixels after the preset button's right end: a + 44 + c + 4 = a + c +
    // 48.
    EXPECT_EQ (editor->nextPresetButton.getBounds(), juce::Rectangle<int> (a + c + 48, 20, 26, 26));
    // The save button starts 62 pixels before the preset button's right end and, being 56 wide,
    // ends 6 pixels inside it.
    EXPECT_EQ (editor->savePresetButton.getBounds(), juce::Rectangle<int> (a + c - 18, 23, 56, 20));

    // Sub-page keys are small keys from x 22 with 5-pixel gaps.
    x = 22;
    for (auto& key : editor->subPageKeys)
    {
        const int w = textWidth (ulka::monoFont (9.5f, 0.08f), key->text) + 20;
        EXPECT_EQ (key->getBounds(), juce::Rectangle<int> (x, 60, w, 24)) << key->text;
        x += w + 5;
    }
    const int e = textWidth (ulka::monoFont (9.5f, 0.08f), "HELP") + 20;
    // The help key is right-aligned 22 pixels from the edge. The 520-wide gesture legend ends 10
    // pixels to its left, since 1440 - e - 552 + 520 = 1440 - e - 32.
    EXPECT_EQ (editor->helpKey.getBounds(), juce::Rectangle<int> (1440 - e - 22, 60, e, 24));
    EXPECT_EQ (editor->gestureLegend.getBounds(), juce::Rectangle<int> (1440 - e - 552, 60, 520, 24));

    // Fields from x 650: caption and template measured in mono, plus 22.
    x = 650;
    const std::pair<ulka::panel::InlineValue*, const char*> fields[] = {{&editor->lengthValue, "128"},
                                                                        {&editor->scaleValue, "1/16"},
                                                                        {&editor->swingValue, "100 %"},
                                                                        {&editor->gateValue, "100 %"},
                                                                        {&editor->bankValue, "A"}};
    for (const auto& [field, sample] : fields)
    {
        // A field's width is its caption's width, plus the width of its widest sample value, plus
        // 22, and fields follow one another with 4-pixel gaps.
        const int w = textWidth (ulka::monoFont (field->captionHeight, 0.06f), field->caption) +
                      textWidth (ulka::monoFont (field->valueHeight, 0.02f), sample) + 22;
        EXPECT_EQ (field->getBounds(), juce::Rectangle<int> (x, 480, w, 26)) << field->caption;
        x += w + 4;
    }

    // The first page's cells carry knobs in two rows of four.
    for (int i = 0; i < 8; ++i)
    {
        ASSERT_NE (editor->cellKnobs[i], nullptr) << i;
        // Cells are 342-pixel columns starting at x 36, with rows at y 284 and y 372, so cell 5
        // sits at (378, 372).
        EXPECT_EQ (editor->cellKnobs[i]->getBounds(),
                   juce::Rectangle<int> (342 * (i % 4) + 36, i < 4 ? 284 : 372, 342, 84));
    }
}

TEST_F (EditorFixture, PressCellsCarryKeysWhereTheirKnobsWouldBe)
{
    // The sampler's SOURCE sub-page has a CLEAN key; SOURCES shows a count instead.
    editor->selectPage (1);
    editor->selectSubPage (0);
    ASSERT_STREQ (editor->currentSubPageSpec().title, "SOURCE");
    ASSERT_NE (editor->cellKeys[6], nullptr);
    EXPECT_EQ (editor->cellKnobs[6], nullptr);
    // A cell key is 104 by 28, set 155 pixels into its column and 18 below its row's top, so cell
    // 6 sits at (839, 390).
    EXPECT_EQ (editor->cellKeys[6]->getBounds(), juce::Rectangle<int> (342 * 2 + 155, 372 + 18, 104, 28));
    EXPECT_EQ (editor->cellKeys[6]->text, "CLEAN");
    // Cell 7 shows a count rather than a key.
    EXPECT_EQ (editor->cellKeys[7], nullptr);

    // The WAVE sub-page's last two cells are both keys.
    editor->selectSubPage (1);
    ASSERT_STREQ (editor->currentSubPageSpec().title, "WAVE");
    for (int i : {6, 7})
    {
        ASSERT_NE (editor->cellKeys[i], nullptr) << i;
        EXPECT_EQ (editor->cellKeys[i]->getBounds(), juce::Rectangle<int> (342 * (i % 4) + 155, 372 + 18, 104, 28));
    }
}

TEST_F (EditorFixture, PaintsBackgroundLowerPanelStatusAndDropOutline)
{
    auto image = ulka::test::render (*editor);
    EXPECT_PIXEL (image, 8, 300, juce::Colour (0xff141414), 3);   // the gradient's middle band
    EXPECT_PIXEL (image, 700, 1, juce::Colour (0xff1e1e1e), 3);   // top
    EXPECT_PIXEL (image, 8, 804, juce::Colour (0xff0b0b0b), 3);   // bottom
    EXPECT_PIXEL (image, 600, 470, juce::Colour (0xff0a0a0a), 2); // inside the lower panel
    EXPECT_PIXEL (image, 600, 468, ulka::Palette::divider, 6);    // its top outline
    EXPECT_PIXEL (image, 1417, 600, ulka::Palette::divider, 6);   // its right outline

    // No status text: the status band stays background.
    for (int x = 1300; x < 1418; x += 3)
        EXPECT_GT (ulka::test::colourDistance (image, x, 85, ulka::Palette::ledRed), 150) << x;

    // One render now has both the status line and the drop outline, since fileDragEnter turns the
    // outline on. The band just checked at y 85 is where the status text must appear.
    editor->statusText = "pattern a02";
    editor->fileDragEnter ({"/tmp/x.wav"}, 10, 10);
    image = ulka::test::render (*editor);
    int red = 0;
    for (int x = 1300; x < 1418; ++x)
        for (int y = 78; y < 92; ++y)
            red += ulka::test::colourDistance (image, x, y, ulka::Palette::ledRed) < 60 ? 1 : 0;
    // Pixels within distance 60 of the LED red in the band from x 1300 to 1417 and y 78 to 91 are
    // counted, and more than 20 of them show text was drawn.
    EXPECT_GT (red, 20) << "the status line draws at the right end";
    EXPECT_PIXEL (image, 700, 3, ulka::Palette::ledRed, 40); // the drop outline
    EXPECT_PIXEL (image, 3, 400, ulka::Palette::ledRed, 40);

    // Leaving the drag removes the outline, so the top edge moves away from the red again.
    editor->fileDragExit ({});
    image = ulka::test::render (*editor);
    EXPECT_GT (ulka::test::colourDistance (image, 700, 3, ulka::Palette::ledRed), 150);
}

TEST_F (EditorFixture, FiveQuickLogoClicksSwitchThePicture)
{
    juce::uint32 now = 10000;
    // The clock returns now, which the test advances by hand between clicks.
    editor->millisecondClock = [&now] { return now; };
    auto click = [this] (int x, int y) { editor->mouseDown (ulka::test::mouseEvent (*editor, {(float)x, (float)y})); };

    ASSERT_TRUE (editor->overlayImage.isValid());
    // Gaps of 1400 ms still count as quick: four clicks leave the picture off, and the fifth, 1400
    // ms after the fourth, turns it on.
    for (int i = 0; i < 4; ++i, now += 1400)
        click (30, 30);
    EXPECT_FALSE (editor->overlayVisible);
    click (30, 30);
    EXPECT_TRUE (editor->overlayVisible);

    // Four clicks, a pause of two seconds: the count restarts at the next click.
    for (int i = 0; i < 4; ++i, now += 100)
        click (131, 47);
    // Together with the 100 ms step after the last loop click, this makes a 2100 ms gap, so the
    // click at (22, 18) starts a new count and takes four more clicks to hide the picture. Clicks
    // at (131, 47) and (22, 18) lie inside the logo box, and those at (132, 30) and (30, 48) lie
    // outside it.
    now += 2000;
    click (22, 18);
    EXPECT_TRUE (editor->overlayVisible);
    for (int i = 0; i < 3; ++i, now += 100)
        click (100, 20);
    EXPECT_TRUE (editor->overlayVisible);
    click (100, 20);
    EXPECT_FALSE (editor->overlayVisible);

    // Presses outside the logo box do not count.
    for (int i = 0; i < 10; ++i, now += 10)
    {
        click (132, 30);
        click (30, 48);
    }
    EXPECT_FALSE (editor->overlayVisible);
}

TEST_F (EditorFixture, PictureShowsFaintlyBehindThePanel)
{
    const auto plain = ulka::test::render (*editor);
    editor->overlayVisible = true;
    const auto withPicture = ulka::test::render (*editor);
    int changed = 0;
    // Rows 100 to 799 are sampled every 7 pixels in both directions, and more than 100 changed
    // samples show the picture drawn behind the panel.
    for (int y = 100; y < 800; y += 7)
        for (int x = 0; x < 1440; x += 7)
            changed += plain.getPixelAt (x, y) != withPicture.getPixelAt (x, y) ? 1 : 0;
    EXPECT_GT (changed, 100);
}

TEST_F (EditorFixture, DropsLoadOnlyTheFirstAudioFile)
{
    ulka::test::TempFolder folder;
    const auto wav = folder.file ("KICK.WAV");
    // Each file is 4410 samples, a tenth of a second at 44100 Hz.
    ASSERT_TRUE (ulka::test::writeWav (wav, {ulka::test::sineWave (4410, 220.0, 44100.0, 0.5f)}));
    const auto second = folder.file ("snare.wav");
    ASSERT_TRUE (ulka::test::writeWav (second, {ulka::test::sineWave (4410, 440.0, 44100.0, 0.5f)}));
    const auto text = folder.file ("notes.txt");
    text.replaceWithText ("not audio");

    // A drag is wanted when any path has an audio extension, and the loop below shows that the
    // extension's case does not matter.
    EXPECT_TRUE (editor->isInterestedInFileDrag ({text.getFullPathName(), wav.getFullPathName()}));
    EXPECT_FALSE (editor->isInterestedInFileDrag ({text.getFullPathName(), "/tmp/a.wavx", "/tmp/b.mid"}));
    for (const char* name : {"a.wav", "a.AIF", "a.aiff", "a.Flac", "a.mp3", "a.OGG"})
        EXPECT_TRUE (editor->isInterestedInFileDrag ({juce::String ("/tmp/") + name})) << name;

    editor->fileDragEnter ({text.getFullPathName()}, 1, 1);
    // A drop containing only a text file loads nothing but still clears the hover flag set by
    // fileDragEnter.
    editor->filesDropped ({text.getFullPathName()}, 1, 1);
    EXPECT_FALSE (editor->fileDragHover);
    EXPECT_TRUE (processor.sampleMap.zones.empty());

    // Only the first audio file is loaded even though two .wav files are dropped, and the window
    // switches to page 1, sub-page 1.
    editor->filesDropped ({text.getFullPathName(), wav.getFullPathName(), second.getFullPathName()}, 1, 1);
    ASSERT_EQ (processor.sampleMap.zones.size(), 1u);
    EXPECT_EQ (juce::String (processor.sampleMap.zones[0].file), wav.getFullPathName());
    EXPECT_GT (processor.getParameterValue (ulka::param::sampleOn), 0.5f);
    EXPECT_EQ (editor->currentPage, 1);
    EXPECT_EQ (editor->currentSubPage, 1);
}

TEST_F (EditorFixture, AFileThatDoesNotDecodeChangesNothing)
{
    ulka::test::TempFolder folder;
    const auto broken = folder.file ("broken.wav");
    broken.replaceWithText ("RIFF but not really");
    // A file that fails to decode leaves the zones empty, the sample voice off and the page at 0,
    // and the status names the file.
    editor->filesDropped ({broken.getFullPathName()}, 1, 1);
    EXPECT_TRUE (processor.sampleMap.zones.empty());
    EXPECT_LT (processor.getParameterValue (ulka::param::sampleOn), 0.5f);
    EXPECT_EQ (editor->currentPage, 0);
    EXPECT_EQ (editor->statusText, "could not read broken.wav");
}

TEST_F (EditorFixture, OpensOnTheTrackOfTheLockEditBackup)
{
    setParameter ("seqTrack", 2.0f);
    editor.reset();
    // The editor is rebuilt so that the constructor reads the seqTrack value stored just before.
    editor = std::make_unique<UlkaEditor> (processor);
    EXPECT_EQ (editor->getCurrentTrack(), 2);

    // While a step is lock-edited the live value may be a lock; the backup names the track.
    processor.beginStepLockEdit (0);
    // With a step held for lock editing, the backup holds 5 and the editor opens on track 5.
    processor.lockEditBackup[(size_t)ulka::param::seqTrack].store (5.0f);
    editor.reset();
    editor = std::make_unique<UlkaEditor> (processor);
    EXPECT_EQ (editor->getCurrentTrack(), 5);
    // Building the editor ends the lock edit, and the held step returns to -1.
    EXPECT_EQ (processor.heldStep.load(), -1) << "selecting the track at construction ends the lock edit";
}

TEST_F (EditorFixture, GoldenImageOfTheWholeWindow)
{
    const auto image = ulka::test::render (*editor);
    // compareWithGolden returns an empty string when the image matches.
    EXPECT_EQ (ulka::test::compareWithGolden (image, "editor-window"), "");
}

TEST_F (EditorFixture, BrowserAndManualOpenOverThePanel)
{
    // The white pad of track 2 lies under the browser's panel.
    EXPECT_GT (ulka::test::colourDistance (ulka::test::render (*editor), 300, 600, ulka::Palette::background), 150);
    editor->togglePresetBrowser();
    // Once the browser is open, the same pixel lies within 24 of the background.
    EXPECT_PIXEL (ulka::test::render (*editor), 300, 600, ulka::Palette::background, 24);

    editor->toggleManual();
    // Opening the manual closes the browser.
    EXPECT_FALSE (editor->presetBrowser.isVisible());
    EXPECT_TRUE (editor->manualView.isVisible());
    EXPECT_PIXEL (ulka::test::render (*editor), 300, 680, ulka::Palette::background, 24);
    editor->toggleManual();
    // A second toggle closes the manual, and the pad beneath shows again.
    EXPECT_GT (ulka::test::colourDistance (ulka::test::render (*editor), 300, 600, ulka::Palette::background), 150);
}
