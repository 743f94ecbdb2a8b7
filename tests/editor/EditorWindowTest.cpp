// The whole window on a real processor, never put on the desktop.

#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "core/UlkaProcessor.h"
#include "editor/UlkaEditor.h"

namespace
{
// Member order matters: gui starts the framework before processor and editor are built, and
// reverse destruction removes the editor before the processor it was made with.
struct EditorFixture : ::testing::Test
{
    juce::ScopedJuceInitialiser_GUI gui;
    UlkaProcessor processor;
    std::unique_ptr<UlkaEditor> editor = std::make_unique<UlkaEditor> (processor);
};
} // namespace

TEST_F (EditorFixture, RendersTheWholePanel)
{
    EXPECT_EQ (editor->getWidth(), 1440);
    EXPECT_EQ (editor->getHeight(), 806);
    auto image = ulka::test::render (*editor);
    // The dump only happens when the variable is set; without it the test checks the size and that
    // painting runs.
    if (auto* dump = std::getenv ("ULKA_DUMP_EDITOR"))
    {
        // The stream may open at the end of an existing file, so the position reset and truncate
        // below drop its old bytes before writing.
        juce::FileOutputStream out{juce::File (juce::String (dump))};
        out.setPosition (0);
        out.truncate();
        juce::PNGImageFormat().writeImageToStream (image, out);
    }
}
