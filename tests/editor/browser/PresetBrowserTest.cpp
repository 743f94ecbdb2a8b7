// The preset browser against a real processor and preset manager: listing,
// filtering, loading, the track toggle, the save and delete dialogs (answered
// through the browser's box runners), and the panel's painting.

#include "EditorTestSupport.h"
#include "instrument/PresetRig.h"

#include "editor/look/Palette.h"
#include "editor/browser/PresetBrowser.h"
#include "editor/browser/PresetBrowserRules.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace ulka::test
{
namespace
{
// Four factory presets in three categories; "Pad Bass" has no params block. With the user file's
// "Leads" this gives the category order the tests expect.
const char* const kBank = R"({"bank": "Test", "version": 1, "presets": [
  {"name": "Warm Pad", "category": "Pads", "params": {"fACutoff": 800}},
  {"name": "Deep Bass", "category": "Bass", "params": {"fACutoff": 300}},
  {"name": "Pad Bass", "category": "Pads"},
  {"name": "Glass Keys", "category": "Keys", "params": {"fACutoff": 5000}}
]})";

// A minimal user preset holding only the given attributes; files written without a name are listed
// under their file name, as "One" is below.
juce::String userFile (const juce::String& attributes)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ULKA1600_PRESET " + attributes + "/>\n";
}

// A dialog the browser opened, held until the test answers it.
struct OpenDialog
{
    // The dialog's contents as the browser filled them in, and the callback that acts on the
    // answer.
    PresetBrowser::NameDialog dialog;
    PresetBrowser::NameAnswer answer;
};

struct OpenBox
{
    juce::MessageBoxOptions options;
    std::function<void (int)> answer;
};

// Builds on PresetRig, whose folder, processor and preset manager the tests use.
class PresetBrowserTest : public PresetRig
{
protected:
    // The user file is written before the manager is made so its first scan finds it, and the
    // browser comes after the manager it lists.
    void SetUp() override
    {
        folder.createDirectory();
        writeFile ("Mine.ulka", userFile ("name=\"Mine\" category=\"Leads\""));
        makeManager (kBank);
        makeBrowser();
    }

    void makeBrowser()
    {
        // The track comes from a lambda, so the browser asks for the current track at each use
        // rather than keeping the one from construction.
        browser = std::make_unique<PresetBrowser> (manager(), [this] { return processor.getCurrentTrack(); });
        browser->setSize (760, 480);
        browser->onClose = [this] { ++closes; };
        // The framework's boxes are the defaults; the tests answer their own.
        EXPECT_TRUE (browser->runNameDialog && browser->runOkCancelBox && browser->runMessageBox);
        // The runners only record what was asked; each test answers later through the stored
        // callback, or never.
        browser->runNameDialog = [this] (const PresetBrowser::NameDialog& d, PresetBrowser::NameAnswer answer) {
            dialogs.push_back ({d, std::move (answer)});
        };
        browser->runOkCancelBox = [this] (const juce::MessageBoxOptions& o, std::function<void (int)> answer) {
            boxes.push_back ({o, std::move (answer)});
        };
        browser->runMessageBox = [this] (const juce::MessageBoxOptions& o) { messages.push_back (o); };
    }

    // Names of the shown entries in display order, mapped through the browser's filtered indices
    // into the manager's entries.
    std::vector<juce::String> shownNames()
    {
        std::vector<juce::String> names;
        for (int i : browser->getFilteredIndices())
            names.push_back (manager().getEntries()[(size_t)i].name);
        return names;
    }

    // Row of a shown entry by name, or -1 when the filter hides it.
    int rowOf (const juce::String& name)
    {
        const auto& shown = browser->getFilteredIndices();
        for (size_t r = 0; r < shown.size(); ++r)
            if (manager().getEntries()[(size_t)shown[r]].name == name)
                return (int)r;
        return -1;
    }

    void selectCategory (const juce::String& name)
    {
        browser->categoryList.selectRow (browser->getCategoryNames().indexOf (name));
    }

    void search (const juce::String& text)
    {
        browser->searchEditor.setText (text);
        // Pumps the queue so anything the text change posts has run before the test checks the
        // list.
        runPendingMessages();
    }

    void click (const juce::String& name, int clicks = 1)
    {
        const int row = rowOf (name);
        ASSERT_GE (row, 0) << name;
        // The position inside the list does not matter; the row index is passed straight to the
        // model, and two clicks take the double-click path.
        const auto e = mouseEvent (browser->presetList, {10.0f, 10.0f}, leftButton(), clicks);
        if (clicks == 2)
            browser->presetModel.listBoxItemDoubleClicked (row, e);
        else
            browser->presetModel.listBoxItemClicked (row, e);
    }

    float trackValue (int track, const char* id)
    {
        // The per-track sound values are read under the processor's soundsLock.
        const juce::SpinLock::ScopedLockType lock (processor.soundsLock);
        return processor.trackSoundValues[track].values[findParameterIndex (id)];
    }

    // Opens the name dialog with button and answers it with name and the category it offers.
    void saveThroughDialog (juce::TextButton& button, const juce::String& name, int answer = 1)
    {
        button.onClick();
        ASSERT_EQ (dialogs.size(), 1u);
        const auto& d = dialogs[0].dialog;
        // Answers with the dialog's preset category, or else its first category, as the box would
        // show selected.
        dialogs[0].answer (answer, name, d.category.isNotEmpty() ? d.category : d.categories[0]);
        dialogs.clear();
        runPendingMessages();
    }

    std::unique_ptr<PresetBrowser> browser;
    std::vector<OpenDialog> dialogs;
    std::vector<OpenBox> boxes;
    std::vector<juce::MessageBoxOptions> messages;
    int closes = 0;
};

using Names = std::vector<juce::String>;
} // namespace

TEST_F (PresetBrowserTest, ListsAndFiltersByCategoryAndSearch)
{
    // "All" comes first, then the bank's categories in order of appearance, then the user file's.
    EXPECT_EQ (browser->getCategoryNames(), juce::StringArray ({"All", "Pads", "Bass", "Keys", "Leads"}));
    EXPECT_EQ (browser->getSelectedCategory(), "All");
    EXPECT_EQ (browser->categoryList.getSelectedRow(), 0);

    const struct
    {
        const char* category;
        const char* search;
        Names names;
    } cases[] = {
        {"All", "", {"Warm Pad", "Deep Bass", "Pad Bass", "Glass Keys", "Mine"}},
        {"Pads", "", {"Warm Pad", "Pad Bass"}},
        {"Pads", "BASS", {"Pad Bass"}},
        {"All", "pad", {"Warm Pad", "Pad Bass"}},
        {"All", "lEaDs", {"Mine"}},                  // the category matches too
        {"All", " bass", {"Deep Bass", "Pad Bass"}}, // the text is used as given
        {"Keys", "pad", {}},
    };
    // Category is set before the search in each case, and both must read back as given.
    for (const auto& c : cases)
    {
        selectCategory (c.category);
        search (c.search);
        EXPECT_EQ (browser->getSelectedCategory(), c.category);
        EXPECT_EQ (browser->getSearchText(), c.search);
        EXPECT_EQ (shownNames(), c.names) << c.category << " / " << c.search;
        EXPECT_EQ (browser->presetModel.getNumRows(), (int)c.names.size());
    }
}

TEST_F (PresetBrowserTest, ClickLoadsTheWholePresetAndDoubleClickCloses)
{
    click ("Glass Keys");
    // A click loads the whole preset into the processor's parameters and moves the current marker
    // to it.
    EXPECT_FLOAT_EQ (value ("fACutoff"), 5000.0f);
    EXPECT_EQ (manager().getCurrentIndex(), 3);
    EXPECT_EQ (closes, 0);

    // A double-click loads as well and also calls onClose.
    click ("Deep Bass", 2);
    EXPECT_FLOAT_EQ (value ("fACutoff"), 300.0f);
    EXPECT_EQ (manager().getCurrentIndex(), 1);
    EXPECT_EQ (closes, 1);

    // A row beyond the list does nothing.
    browser->presetModel.listBoxItemClicked (99, mouseEvent (browser->presetList, {1.0f, 1.0f}));
    EXPECT_EQ (manager().getCurrentIndex(), 1);

    browser->closeButton.onClick();
    EXPECT_EQ (closes, 2);
}

TEST_F (PresetBrowserTest, TrackToggleLoadsASoundOntoTheTrackCurrentAtTheClick)
{
    processor.selectTrack (2);
    browser->refresh();
    EXPECT_EQ (browser->toTrackButton.getButtonText(), "TO TRK 3");

    // dontSendNotification turns the toggle on without running its click handler.
    browser->toTrackButton.setToggleState (true, juce::dontSendNotification);
    const float otherTrack = trackValue (0, "fACutoff");
    click ("Warm Pad");
    EXPECT_FLOAT_EQ (trackValue (2, "fACutoff"), 800.0f);
    EXPECT_FLOAT_EQ (trackValue (0, "fACutoff"), otherTrack);
    EXPECT_EQ (manager().getCurrentIndex(), -1); // the current-entry marker does not move

    // Selecting a track does not rename the toggle, but the click uses it.
    processor.selectTrack (4);
    EXPECT_EQ (browser->toTrackButton.getButtonText(), "TO TRK 3");
    click ("Glass Keys");
    EXPECT_FLOAT_EQ (trackValue (4, "fACutoff"), 5000.0f);
    EXPECT_FLOAT_EQ (trackValue (2, "fACutoff"), 800.0f);
    runPendingMessages(); // the manager's change message refreshes the toggle
    EXPECT_EQ (browser->toTrackButton.getButtonText(), "TO TRK 5");
}

TEST_F (PresetBrowserTest, StepsThroughWhatTheBrowserShows)
{
    selectCategory ("Pads");
    Names loaded;
    for (int i = 0; i < 3; ++i)
    {
        // Stepping forward through the two Pads entries wraps past the end: Pad Bass, Warm Pad,
        // then Pad Bass again.
        ASSERT_TRUE (manager().loadAdjacent (1, browser->getSelectedCategory(), browser->getSearchText()));
        loaded.push_back (manager().getCurrentPresetName());
    }
    EXPECT_EQ (loaded, (Names{"Pad Bass", "Warm Pad", "Pad Bass"}));

    search ("deep");
    selectCategory ("All");
    // With the search "deep" on All only Deep Bass qualifies, so stepping back lands on it.
    ASSERT_TRUE (manager().loadAdjacent (-1, browser->getSelectedCategory(), browser->getSearchText()));
    EXPECT_EQ (manager().getCurrentPresetName(), "Deep Bass");
}

TEST_F (PresetBrowserTest, CategoryStaysSelectedByNameWhenARescanMovesTheRows)
{
    // A second user file, with no name, adds the "Zeta" category.
    writeFile ("One.ulka", userFile ("category=\"Zeta\""));
    manager().rescan();
    runPendingMessages();

    // Select whichever user category comes later; removing the other one
    // moves it up by a row.
    const auto& names = browser->getCategoryNames();
    const bool zetaFirst = names.indexOf ("Zeta") < names.indexOf ("Leads");
    const juce::String kept = zetaFirst ? "Leads" : "Zeta";
    const juce::String removed = zetaFirst ? "Zeta" : "Leads";
    const int oldRow = names.indexOf (kept);
    selectCategory (kept);

    folder.getChildFile (zetaFirst ? "One.ulka" : "Mine.ulka").deleteFile();
    manager().rescan();
    runPendingMessages();

    EXPECT_EQ (browser->getCategoryNames().indexOf (removed), -1);
    EXPECT_EQ (browser->getSelectedCategory(), kept);
    // The selection follows the category's name to the row above, not its old row number.
    EXPECT_EQ (browser->categoryList.getSelectedRow(), oldRow - 1);
    EXPECT_EQ (shownNames(), (Names{zetaFirst ? "Mine" : "One"}));

    // A category that disappears leaves "All" selected.
    folder.getChildFile (zetaFirst ? "Mine.ulka" : "One.ulka").deleteFile();
    manager().rescan();
    runPendingMessages();
    EXPECT_EQ (browser->getSelectedCategory(), "All");
    EXPECT_EQ (browser->categoryList.getSelectedRow(), 0);
    // Only the four factory presets remain under "All".
    EXPECT_EQ (shownNames().size(), 4u);
}

TEST_F (PresetBrowserTest, SavePresetDialogOffersTheCurrentNameAndSavesOnlyOnSave)
{
    browser->saveButton.onClick();
    ASSERT_EQ (dialogs.size(), 1u);
    const auto& d = dialogs[0].dialog;
    EXPECT_EQ (d.title, "Save preset");
    EXPECT_EQ (d.name, "Init");
    EXPECT_EQ (d.categories, juce::StringArray ({"Pads", "Bass", "Keys", "Leads"})); // without "All"
    EXPECT_EQ (d.category, "");                                                      // the box selects the first
    dialogs[0].answer (0, "Init", "Pads");                                           // Cancel
    dialogs.clear();
    // Cancel leaves the four factory presets plus Mine.
    EXPECT_EQ (manager().getEntries().size(), 5u);

    click ("Glass Keys");
    browser->saveButton.onClick();
    ASSERT_EQ (dialogs.size(), 1u);
    EXPECT_EQ (dialogs[0].dialog.name, "Glass Keys");
    dialogs[0].answer (1, "Glass Keys", "Keys");
    dialogs[0].answer (1, "Twice", "Keys"); // a second answer does nothing
    runPendingMessages();

    const auto file = folder.getChildFile ("Glass Keys.ulka");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_FALSE (folder.getChildFile ("Twice.ulka").exists());
    EXPECT_EQ (juce::XmlDocument::parse (file)->getStringAttribute ("category"), "Keys");
    selectCategory ("Keys");
    EXPECT_EQ (shownNames(), (Names{"Glass Keys", "Glass Keys"})); // factory first, then the user file
    EXPECT_EQ (manager().getCurrentIndex(), 3);                    // found by name: the factory one
    EXPECT_TRUE (messages.empty());
}

TEST_F (PresetBrowserTest, FailedSavesShowTheSaveFailedBox)
{
    // An empty name through Save As and a blank one through Save Sound each end in a box instead
    // of a file.
    saveThroughDialog (browser->saveAsButton, "");
    saveThroughDialog (browser->saveSoundButton, "   ");
    ASSERT_EQ (messages.size(), 2u);
    const char* expected[] = {"The preset needs a name.", "The sound needs a name."};
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ (messages[i].getTitle(), "Save failed");
        EXPECT_EQ (messages[i].getMessage(), expected[i]);
        EXPECT_EQ (messages[i].getIconType(), juce::MessageBoxIconType::InfoIcon);
        // An info box with no buttons set.
        EXPECT_EQ (messages[i].getNumButtons(), 0);
    }
    EXPECT_EQ (manager().getEntries().size(), 5u);
}

TEST_F (PresetBrowserTest, SaveAsStartsEmptyAndCancelSavesNothing)
{
    browser->saveAsButton.onClick();
    ASSERT_EQ (dialogs.size(), 1u);
    EXPECT_EQ (dialogs[0].dialog.name, "");
    dialogs.clear(); // dismissed without an answer

    // An answer of 0 is Cancel: no file and no box.
    saveThroughDialog (browser->saveAsButton, "Never", 0);
    EXPECT_FALSE (folder.getChildFile ("Never.ulka").exists());
    EXPECT_TRUE (messages.empty());
}

TEST_F (PresetBrowserTest, TypedNamesFollowTheFileNameRulesAndTheNameAttributeKeepsThem)
{
    juce::String wide;
    for (int i = 0; i < 300; ++i)
        wide << juce::String::charToString ((juce::juce_wchar)0xe9);

    const struct
    {
        juce::String typed;
        juce::String stem;
    } cases[] = {
        {"..Warm/Pad", "WarmPad"},
        {juce::String ("Bass") + juce::String::charToString (1) + "Line", "BassLine"},
        {"  Dusk  ", "Dusk"},
        {wide, wide.substring (0, 118)}, // fits 255 bytes also while written through a temporary file
    };
    for (const auto& c : cases)
    {
        saveThroughDialog (browser->saveAsButton, c.typed);
        const auto file = folder.getChildFile (c.stem + ".ulka");
        ASSERT_TRUE (file.existsAsFile()) << (messages.empty() ? "" : messages.back().getMessage());
        EXPECT_LE (file.getFileName().getNumBytesAsUTF8(), 255u);
        // Except for the control-character case, the name attribute keeps the typed text trimmed
        // even where the file name differs.
        if (!c.typed.containsAnyOf (juce::String::charToString (1)))
        {
            EXPECT_EQ (juce::XmlDocument::parse (file)->getStringAttribute ("name"), c.typed.trim());
        }
    }
    EXPECT_TRUE (messages.empty());
}

TEST_F (PresetBrowserTest, SaveSoundDialogOffersSoundsAndUsesTheTrackOfItsOpening)
{
    processor.selectTrack (2);
    {
        const juce::SpinLock::ScopedLockType lock (processor.soundsLock);
        // Track 5's value is set directly under the lock, while track 2 is current.
        processor.trackSoundValues[5].values[findParameterIndex ("fACutoff")] = 1234.0f;
    }
    processor.selectTrack (5);
    browser->saveSoundButton.onClick();
    ASSERT_EQ (dialogs.size(), 1u);
    const auto& d = dialogs[0].dialog;
    // Tracks are numbered from 1 in the title, so index 5 reads "track 6".
    EXPECT_EQ (d.title, "Save the sound of track 6");
    EXPECT_EQ (d.name, "");
    EXPECT_EQ (d.category, "Sounds");
    EXPECT_EQ (d.categories, juce::StringArray ({"Pads", "Bass", "Keys", "Leads", "Sounds"}));

    processor.selectTrack (1); // answered on another track
    dialogs[0].answer (1, "Bright", "Sounds");
    runPendingMessages();

    const auto xml = juce::XmlDocument::parse (folder.getChildFile ("Bright.ulka"));
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->getBoolAttribute ("sound"));
    EXPECT_EQ (xml->getStringAttribute ("category"), "Sounds");
    bool found = false;
    // Looks for the fACutoff child with the value 1234 that was on track 5; a later matching child
    // would overwrite found.
    for (auto* child : xml->getChildIterator())
        if (child->getStringAttribute ("id") == "fACutoff")
            found = std::abs (child->getDoubleAttribute ("value") - 1234.0) < 1.0e-3;
    EXPECT_TRUE (found);
    // The saved sound is tagged SOUND in the listing.
    EXPECT_EQ (presetTag (manager().getEntries()[(size_t)indexOf ("Bright")]), "SOUND");
}

TEST_F (PresetBrowserTest, DeleteAsksAboutUserFilesOnlyAndCancelKeepsTheFile)
{
    // A factory preset and an empty selection both give no box.
    browser->presetList.selectRow (rowOf ("Warm Pad"));
    browser->deleteButton.onClick();
    browser->presetList.deselectAllRows();
    browser->deleteButton.onClick();
    EXPECT_TRUE (boxes.empty());

    browser->presetList.selectRow (rowOf ("Mine"));
    browser->deleteButton.onClick();
    ASSERT_EQ (boxes.size(), 1u);
    const auto& o = boxes[0].options;
    EXPECT_EQ (o.getTitle(), "Delete preset");
    EXPECT_EQ (o.getMessage(), "Move \"Mine\" to the trash?");
    EXPECT_EQ (o.getIconType(), juce::MessageBoxIconType::QuestionIcon);
    ASSERT_EQ (o.getNumButtons(), 2);
    EXPECT_EQ (o.getButtonText (0), "OK");
    EXPECT_EQ (o.getButtonText (1), "Cancel");

    // The answer is a result code, not a button index: 0 keeps the file and 1 moves it to the
    // trash.
    boxes[0].answer (0);
    EXPECT_TRUE (folder.getChildFile ("Mine.ulka").existsAsFile());

    browser->deleteButton.onClick();
    ASSERT_EQ (boxes.size(), 2u);
    boxes[1].answer (1);
    EXPECT_FALSE (folder.getChildFile ("Mine.ulka").exists());
    runPendingMessages();
    // After the rescan only the four factory presets are shown.
    EXPECT_EQ (shownNames().size(), 4u);
}

TEST_F (PresetBrowserTest, DeleteRemovesTheFileThatWasShownEvenWhenARescanMovedTheIndex)
{
    // The asked-about entry moves to another index before the answer.
    writeFile ("Two.ulka", userFile ("category=\"Leads\""));
    manager().rescan();
    runPendingMessages();
    // Scan order decides the indices, so the later of the two files is asked about; removing the
    // earlier one moves it down an index before the answer.
    const bool mineFirst = indexOf ("Mine") < indexOf ("Two");
    const juce::String asked = mineFirst ? "Two" : "Mine";
    const juce::String other = mineFirst ? "Mine" : "Two";
    browser->presetList.selectRow (rowOf (asked));
    browser->deleteButton.onClick();
    ASSERT_EQ (boxes.size(), 1u);
    ASSERT_TRUE (manager().deletePreset (indexOf (other)).wasOk());
    runPendingMessages();
    // OK still removes the file that was asked about, at its new index.
    boxes[0].answer (1);
    EXPECT_FALSE (folder.getChildFile (asked + ".ulka").exists());
    boxes.clear();

    // Another file takes the asked-about entry's index: it is not deleted.
    writeFile ("Third.ulka", userFile ("category=\"Leads\""));
    manager().rescan();
    runPendingMessages();
    browser->presetList.selectRow (rowOf ("Third"));
    browser->deleteButton.onClick();
    ASSERT_EQ (boxes.size(), 1u);
    // After the rescan Fourth can hold the index Third had; answering OK must leave it alone.
    folder.getChildFile ("Third.ulka").deleteFile();
    writeFile ("Fourth.ulka", userFile ("category=\"Leads\""));
    manager().rescan();
    runPendingMessages();
    boxes[0].answer (1);
    EXPECT_TRUE (folder.getChildFile ("Fourth.ulka").existsAsFile());
}

TEST_F (PresetBrowserTest, AnswersAfterTheBrowserIsGoneDoNothing)
{
    browser->saveAsButton.onClick();
    browser->saveSoundButton.onClick();
    browser->presetList.selectRow (rowOf ("Mine"));
    browser->deleteButton.onClick();
    ASSERT_EQ (dialogs.size(), 2u);
    ASSERT_EQ (boxes.size(), 1u);

    // Answers given after the browser is destroyed must write no file, trash nothing and show no
    // box.
    browser.reset();
    for (auto& d : dialogs)
        d.answer (1, "Late", "Pads");
    boxes[0].answer (1);

    EXPECT_FALSE (folder.getChildFile ("Late.ulka").exists());
    EXPECT_TRUE (folder.getChildFile ("Mine.ulka").existsAsFile());
    EXPECT_TRUE (messages.empty());
}

TEST_F (PresetBrowserTest, ButtonRowAndListsFollowTheLayout)
{
    // Layout at 760x480: search field across the top, then the category and preset lists, then the
    // button row.
    EXPECT_EQ (browser->searchEditor.getBounds(), juce::Rectangle<int> (16, 40, 728, 24));
    EXPECT_EQ (browser->getCategoryListBounds(), juce::Rectangle<int> (16, 74, 128, 350));
    EXPECT_EQ (browser->presetList.getBounds(), juce::Rectangle<int> (161, 74, 583, 350));
    const struct
    {
        juce::Component* button;
        juce::Rectangle<int> bounds;
    } cases[] = {
        {&browser->toTrackButton, {16, 434, 104, 30}}, {&browser->saveSoundButton, {126, 434, 104, 30}},
        {&browser->saveButton, {244, 434, 88, 30}},    {&browser->saveAsButton, {338, 434, 88, 30}},
        {&browser->deleteButton, {432, 434, 88, 30}},  {&browser->revealButton, {526, 434, 88, 30}},
        {&browser->closeButton, {656, 434, 88, 30}},
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.button->getBounds(), c.bounds) << c.button->getName();

    // A narrow row cuts the buttons to what is left.
    const auto narrow = layoutPresetButtonRow ({0, 0, 150, 30});
    ASSERT_EQ (narrow.size(), 7u);
    EXPECT_EQ (narrow[0].getWidth(), 104);
    EXPECT_EQ (narrow[1].getWidth(), 40);
    EXPECT_EQ (narrow[6].getWidth(), 0);
}

TEST_F (PresetBrowserTest, PaintsThePanelSeparatorAndCurrentMarker)
{
    click ("Deep Bass");
    selectCategory ("All");
    const auto image = render (*browser);
    const auto panel = Palette::background.withAlpha ((juce::uint8)0xf7);
    // The panel's translucent background as it comes out over the black render background.
    const auto overBlack = juce::Colours::black.overlaidWith (panel);

    EXPECT_PIXEL (image, 8, 240, overBlack, 2);          // panel, left margin
    EXPECT_PIXEL (image, 152, 240, Palette::outline, 2); // separator at list right + 8
    EXPECT_PIXEL (image, 0, 0, juce::Colours::black, 2); // outside the rounded corner
    // Preset rows are 24 tall; the row's top is taken in browser coordinates.
    const int rowTop = browser->presetList.getY() + 24 * rowOf ("Deep Bass");
    // The current-entry square sits 3 in from the list's left edge and 11 down the row.
    EXPECT_PIXEL (image, 161 + 3, rowTop + 11, Palette::accent, 8); // current-entry square
    EXPECT_PIXEL (image, 161 + 3, rowTop + 24 + 11, overBlack, 8);  // none on the next row
}
} // namespace ulka::test
