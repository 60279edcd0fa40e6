// SPDX-License-Identifier: GPL-3.0-or-later
// What the browser engine reads as it starts, set before the application object is created: the
// sandbox left off for root (Chromium refuses it there), and drawing in software on a machine without
// a graphics device (EngineDrawing.h). Each page keeps the renderer process of its
// own that the engine gives it. The engine shares the OpenGL contexts itself as it is loaded: asked for before the
// application is created, that costs the splash the time of making a context it does not use. The pages keep apart all
// the same: each preview address is an origin of its own, so no page's scripts reach another document's page or
// storage.
#pragma once

#include <initializer_list>

void PrepareBrowserEnvironment();

// While it lives, Qt's messages that begin with one of the given texts are not shown: for warnings
// about something the program does on purpose and has seen to (the engine loaded after the
// application object was created). One at a time; the launcher's alone, so that the state behind it
// exists once in the process.
class QuietMessages
{
public:
    explicit QuietMessages(std::initializer_list<const char *> beginnings);
    ~QuietMessages();
    QuietMessages(const QuietMessages &) = delete;
    QuietMessages &operator=(const QuietMessages &) = delete;
};
