#pragma once
// Whether the user pressed Escape, asked by long reads on the UI thread between rows; a seam so
// tests can press the key.

namespace platform
{
class KeyPoller
{
public:
    virtual ~KeyPoller() = default;
    // True while Escape is held down. Cheap enough to ask after every row: the real poller asks
    // the X server at most every few milliseconds and answers from the last answer in between.
    virtual bool IsEscapeDown() = 0;
};

KeyPoller& GetKeyPoller();
// Tests install a poller of their own; nullptr restores the real one. The caller keeps ownership.
void SetKeyPoller(KeyPoller* poller);
} // namespace platform
