// SPDX-License-Identifier: GPL-3.0-or-later
// Setting up the browser engine for previews: the preview's scheme registered before the engine
// starts, the OpenGL context its views share, and the scheme's server with the request guard on
// the default profile.
#pragma once

// Registers the scheme; must run before the browser engine starts (the first page or profile).
void RegisterPreviewScheme();
// Whether the engine and its views draw through OpenGL; on a machine without a graphics device
// they draw in software (EngineDrawing.h), and so does the window that holds them.
bool EngineDrawsWithOpenGL();
// The OpenGL context the engine's views share, when the engine was loaded after the application
// object was created (the program loads it after the splash); before the engine starts.
void ShareEngineContexts();
// Installs the scheme's server and the request guard on the default profile, once.
void InstallPreviewHandlers();
