#pragma once

/** What the processor asks of its editor once a power or bypass fade-out has
    finished and the effect has been reset: the displays that keep a history
    of the effect's output (the spectrum) start again from nothing, so no
    stale picture remains when the effect is switched on again.

    Called on the message thread only. The editor implements it; the
    processor never touches the editor from the audio thread. */
class EditorDisplays
{
public:
    virtual void resetDisplays() = 0;

protected:
    ~EditorDisplays() = default;
};
