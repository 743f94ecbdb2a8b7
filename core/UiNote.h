#pragma once

namespace ulka
{
// A note played from the editor; a velocity of -1 releases the note.
struct UiNote
{
    int note = 60;
    float velocity = -1.0f;
};
} // namespace ulka
