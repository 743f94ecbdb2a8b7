#pragma once

// The instrument's window: a fixed 1440 x 806 panel with the page keys, the
// eight-cell screen, the key row, the track pads and the trig row. It owns
// every panel component, wires their callbacks to its own operations and
// follows the processor on a 50 ms timer. Its behaviour is split by concern:
//   editor/window/UlkaEditor.cpp             construction, destruction, timer, file drops
//   editor/window/EditorLayout.cpp           layout, painting, logo clicks
//   editor/window/EditorSequencing.cpp       step and track edits, selection, modes
//   editor/window/EditorPanelRefresh.cpp     copying the processor's state into the panel
//   editor/window/EditorPanelActions.cpp     keys, fields, transport, pattern and preset bar
//   editor/window/EditorPages.cpp            pages, sub-pages and the screen's cells
//   editor/window/EditorScreen.cpp           the cells' texts, the wiring of the screen's gestures
//   editor/window/EditorScreenCallbacks.cpp  drags, wheel turns, double-clicks and typed values on cells
//   editor/window/EditorParameterMenu.cpp    a parameter's right-click menu (MIDI learn, locks, typed value)
//   editor/window/EditorMenus.cpp            the step and track pop-up menus
//   editor/window/EditorClipboard.cpp        clipboard and single-level undo
//   editor/window/EditorRandomiser.cpp       the RANDOM key
//   editor/window/EditorHeldKeys.cpp         held computer keys (F, N, V, P), note and velocity gesture
//   editor/window/EditorSamples.cpp          the sampler pages' actions: samples, zones, slices
//   editor/window/EditorSampleScreen.cpp     the screen's graphics on the sampler and key range pages
//   editor/window/EditorZoneMap.cpp          the zone map: zones on a key strip, dragged and auditioned
// Logic that needs no component lives in plain functions (editor/editing/StepEdits.h,
// editor/panel/PanelTexts.h, editor/window/LogoClicks.h) that the tests call directly.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "core/SequencerRecords.h"
#include "editor/screen/CellFields.h"
#include "editor/screen/CellGesture.h"
#include "editor/editing/EditClipboard.h"
#include "editor/editing/HeldKeys.h"
#include "editor/look/Knob.h"
#include "editor/window/LogoClicks.h"
#include "editor/browser/ManualView.h"
#include "editor/browser/PresetBrowser.h"
#include "editor/editing/StepMenu.h"
#include "editor/look/UlkaLookAndFeel.h"
#include "editor/editing/UndoRecord.h"
#include "editor/sampler/WaveDisplay.h"
#include "editor/panel/GestureLegend.h"
#include "editor/panel/InlineValue.h"
#include "editor/panel/Key.h"
#include "editor/panel/PageDots.h"
#include "editor/panel/PageTable.h"
#include "editor/panel/PanelMeter.h"
#include "editor/panel/Screen.h"
#include "editor/panel/TrackPads.h"
#include "editor/panel/TransportKeys.h"
#include "editor/panel/TrigRow.h"

class UlkaProcessor;

class UlkaEditor : public juce::AudioProcessorEditor, public juce::FileDragAndDropTarget, private juce::Timer
{
public:
    static constexpr int kWidth = 1440;
    static constexpr int kHeight = 806;
    static constexpr int kTimerIntervalMs = 50;

    // What one screen cell is bound to.
    struct CellBinding
    {
        juce::RangedAudioParameter* parameter = nullptr;
        int parameterIndex = -1;
        std::function<void (float)> action;
        float remainder = 0.0f;
        bool active = false;
    };

    explicit UlkaEditor (UlkaProcessor& processor);
    ~UlkaEditor() override;

    //==============================================================================
    // Component.
    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;
    bool keyStateChanged (bool isKeyDown) override;

    // File drops.
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    // One tick of the 50 ms timer, run at once.
    void timerCallback() override;

    //==============================================================================
    // Sequencer editing. Step indices are on the shown page unless named "step".
    bool editStep (int index, const std::function<void (ulka::Step&)>& fn);
    void editSelectedStep (const std::function<void (ulka::Step&)>& fn);
    void editTrack (const std::function<void (ulka::Track&)>& fn);
    void toggleStep (int index);
    bool fillStep (int index);
    bool toggleStepAccent (int index);
    void nudgeStep (int index, int delta, bool octave, bool velocityMode);
    void clearStep (int index);
    void selectStep (int step);
    void selectTrack (int track);
    void setStepPage (int page);
    void setStepHold (bool on);
    void setMuteMode (bool on);
    void setPatternMode (bool on);
    void setFunction (bool on);
    int getCurrentTrack() const noexcept { return trackPads.selectedTrack; }

    //==============================================================================
    // Panel refresh.
    void refreshPanel();
    void refreshScreen();

    //==============================================================================
    // Panel actions.
    void adjustParameterField (const juce::String& parameterId, float delta, bool fine);
    void resetParameterToDefault (const juce::String& parameterId);
    void adjustTrackLength (float delta);
    void adjustTrackScale (float delta);
    void adjustBank (float delta);
    juce::String lengthText();
    juce::String scaleText();
    void transportKeyPressed (int key);
    void patternPadPressed (int pad);
    void mutePadPressed (int track);
    void toggleSequencer();
    void randomPressed();
    void stepPreset (int step);
    void togglePresetBrowser();
    void showSavePresetDialog();
    void toggleManual();
    void updatePresetButton();

    // Clipboard and single-level undo.
    void copyStep (int index);
    void pasteStep (int index);
    void copyTrack();
    void pasteTrack();
    void clearTrack();
    void pasteSoundOntoTrack (int track);
    void undo();

    // Pattern randomiser.
    void randomise (bool wholePattern);

    //==============================================================================
    // Pages and the screen's cells.
    const ulka::panel::SubPageSpec& currentSubPageSpec() const;
    void selectPage (int page);
    void selectSubPage (int subPage);
    void pageKeyPressed (int page);
    void buildPageControls();
    void bindScreenCells();
    void pressCell (int cell);

    //==============================================================================
    // Screen callbacks: drags, wheel turns, double-clicks and typed values on the cells.
    void adjustCell (int cell, float delta, bool fine);
    void beginCellGesture (int cell);
    void endCellGesture (int cell);
    void resetCellToDefault (int cell);
    void showValueEntry (int cell);
    void showValueEntryFor (juce::RangedAudioParameter& parameter, const juce::String& title);

    // Menus.
    void showParameterMenu (int parameterIndex);
    void showStepMenu (int index);
    void showTrackMenu (int track);

    // Held keys and the note/velocity gesture. True exactly when P changed state.
    bool pollHeldKeys();

    //==============================================================================
    // Step and track menus, and the clipboard on a given track and step. A
    // menu's answer acts on the step or track it was opened on, whatever page
    // or track is shown when the answer comes.
    void handleStepMenuResult (const ulka::StepMenuTarget& target, int item);
    void handleTrackMenuResult (int track, int item);
    void copyStepOf (int track, int step);
    void pasteStepOf (int track, int step);
    void copyTrackOf (int track);
    void pasteTrackOf (int track);
    void clearTrackOf (int track);
    // Shows a menu asynchronously and hands its answer (0 when dismissed) to
    // the callback; the tests replace it, so no real menu opens.
    std::function<void (juce::PopupMenu, std::function<void (int)>)> showMenu =
        [this] (juce::PopupMenu menu, std::function<void (int)> done) { showPopupMenu (menu, std::move (done)); };
    void showPopupMenu (juce::PopupMenu& menu, std::function<void (int)> done);
    // Gives the held keys their keyboard, mouse and clock (the tests inject
    // their own) and connects them to the window.
    void useHeldKeyInputs (ulka::HeldKeys::Inputs inputs);

    // Sampler pages.
    void chooseSampleFile (const juce::String& title, std::function<void (const juce::String&)> action);
    void loadSample (const juce::String& path);
    void addSampleAsZone (const juce::String& path);
    void replaceZoneSample (const juce::String& path);
    void removeZone();
    void sliceSample();
    void cleanSampleVoice();
    void allSourcesOff();
    void editSelectedZone (const std::function<void (ulka::SampleZone&)>& fn);
    void paintSampleScreen (juce::Graphics& g, juce::Rectangle<int> area);
    void paintZoneMap (juce::Graphics& g, juce::Rectangle<int> area);
    void paintOscillatorScreen (juce::Graphics& g, juce::Rectangle<int> area);
    bool pressZoneMap (juce::Point<int> p, const juce::MouseEvent& e);
    void dragZoneMap (juce::Point<int> p);
    void releaseZoneMap();
    void auditionKey (int key, bool on);

    //==============================================================================
    // Seams for the tests: the millisecond clock of the logo clicks.
    std::function<juce::uint32()> millisecondClock = [] { return juce::Time::getMillisecondCounter(); };

    //==============================================================================
    // The screen at work: drags and wheel turns on the cells, the fields that
    // cells without a parameter edit, the content cursor, and what the parameter
    // menu and the value entry act on.
    void dragScreenCell (int cell, float pixels, bool fine);
    void turnCellWheel (int cell, float wheelDelta, bool fine);
    void adjustCellField (ulka::CellField field, int n);
    void pointContentAt (juce::Point<int> p);

    // What the parameter menu was opened on: the parameter, whether it was the
    // MIDI learn target, the step held on which track (-1: none), and the
    // title a value typed from it is asked under.
    struct ParameterMenuContext
    {
        int parameterIndex = -1;
        bool wasLearnTarget = false;
        int heldStep = -1;
        int track = 0;
        juce::String valueEntryTitle;
    };
    juce::String valueEntryTitle (int parameterIndex) const;
    void handleParameterMenuResult (int result, const ParameterMenuContext& context);

    // What a value entry shows: its title and the text it starts with. Its
    // answer is 1 (Set) or 0 (Cancel, dismissed) with the text as it stood.
    struct ValueEntry
    {
        juce::String title;
        juce::String text;
    };
    using ValueEntryAnswer = std::function<void (int result, const juce::String& text)>;
    void applyValueEntry (juce::RangedAudioParameter& parameter, int result, const juce::String& text);

    // How the parameter menu and the value entry are shown. The defaults open
    // the framework's asynchronous menu and an AlertWindow that its answer
    // owns and deletes; tests put their own here and answer directly. Answers
    // act at most once, only while the window exists, and on the parameter
    // they were opened for.
    std::function<void (juce::PopupMenu menu, juce::PopupMenu::Options options, std::function<void (int)> answer)>
        runParameterMenu = [] (juce::PopupMenu menu, juce::PopupMenu::Options options, std::function<void (int)> answer)
    { menu.showMenuAsync (options, std::move (answer)); };
    std::function<void (const ValueEntry& entry, ValueEntryAnswer answer)> runValueEntry = runValueEntryBox;
    static std::unique_ptr<juce::AlertWindow> makeValueEntryWindow (const ValueEntry& entry);
    static void runValueEntryBox (const ValueEntry& entry, ValueEntryAnswer answer);

    // The change gesture that a press on a screen cell holds open.
    ulka::CellGesture cellGesture;

    //==============================================================================
    UlkaProcessor& processor;
    ulka::UlkaLookAndFeel lookAndFeel;
    juce::TooltipWindow tooltipWindow{this, 650};
    std::vector<std::unique_ptr<ulka::panel::Key>> pageKeys;
    std::vector<std::unique_ptr<ulka::panel::Key>> subPageKeys;
    CellBinding cells[8];
    std::unique_ptr<ulka::Knob> cellKnobs[8];
    std::unique_ptr<ulka::panel::Key> cellKeys[8];
    ulka::panel::Screen screen;
    ulka::panel::TrackPads trackPads;
    ulka::panel::TrigRow trigRow;
    ulka::panel::TransportKeys transportKeys;
    ulka::panel::PanelMeter meter;
    ulka::panel::PageDots pageDots;
    ulka::panel::Key seqKey{"SEQ", false};
    ulka::panel::Key lockKey{"LOCK", false};
    ulka::panel::Key muteKey{"MUTE", false};
    bool muteMode = false;
    ulka::panel::Key patternKey{"PTN", false};
    bool patternMode = false;
    int bank = 0;
    ulka::panel::InlineValue bankValue{"BANK"};
    ulka::panel::Key randomKey{"RANDOM", false};
    juce::Random random{1};
    ulka::panel::Key functionKey{"FUNC", false};
    bool functionOn = false;
    bool stepHold = false;

    // Held keys F, N, V, P and the note/velocity gesture.
    ulka::HeldKeys heldKeys;

    ulka::panel::InlineValue volumeValue{"VOL"};
    ulka::panel::InlineValue lengthValue{"LEN"};
    ulka::panel::InlineValue scaleValue{"SCALE"};
    ulka::panel::InlineValue swingValue{"SWING"};
    ulka::panel::InlineValue gateValue{"GATE"};
    ulka::panel::GestureLegend gestureLegend;
    ulka::PresetBrowser presetBrowser;
    ulka::ManualView manualView;
    ulka::panel::Key helpKey{"HELP", true};
    juce::TextButton presetButton;
    juce::TextButton previousPresetButton{"<"}, nextPresetButton{">"};
    juce::TextButton savePresetButton{"SAVE"};
    int currentPage = 0;
    int currentSubPage = 0;
    int pressedCell = -1;
    int stepPage = 0;
    std::vector<int> rememberedSubPages;
    bool lockedMask[ulka::kNumParameters] = {};
    bool learnMask[ulka::kNumParameters] = {};
    int selectedStep = -1;
    int trackNotes[ulka::kNumTracks] = {60, 60, 60, 60, 60, 60, 60, 60};
    int selectedZone = 0;
    int sliceCount = 16;
    int sliceBaseNote = 36;
    std::unique_ptr<juce::FileChooser> sampleChooser;
    // Seam for the tests: starts the chooser and later hands the chosen file (an
    // empty juce::File when cancelled) to the completion. When empty, the
    // chooser is launched asynchronously with the platform's dialog.
    std::function<void (juce::FileChooser&, std::function<void (const juce::File&)>)> launchChooser;
    ulka::WaveDisplay waveDisplay;
    juce::String statusText;
    int lastPaintedTrack = -1;
    juce::String lastPaintedStatus;
    float valueRemainder = 0.0f;
    float fieldRemainder = 0.0f;

    // Zone map: the drag in progress and the auditioned key.
    int zoneDragMode = 0;
    int zoneDragStartKey = 0, zoneDragStartLow = 0, zoneDragStartHigh = 0, zoneDragStartRoot = 0;
    int auditionedKey = -1;
    juce::Rectangle<int> zoneMapArea;

    // Single-level undo and the clipboard (large records: kept on the heap).
    std::unique_ptr<ulka::UndoRecord> undoRecord = std::make_unique<ulka::UndoRecord>();
    std::unique_ptr<ulka::EditClipboard> clipboard = std::make_unique<ulka::EditClipboard>();

    ulka::LogoClicks logoClicks;
    bool overlayVisible = false;
    bool fileDragHover = false;
    juce::Image overlayImage;

private:
    void wireScreen();
    void wireHeldKeys();
    void wireKeys();
    void wireFields();
    void continueHeldKeyGesture();
    void wirePresetBar();
    void layoutPresetBar (int afterPageKeys, int volumeWidth);
    int countStepPages();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UlkaEditor)
};
