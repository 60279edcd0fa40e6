// SPDX-License-Identifier: GPL-3.0-or-later
// What the browser engine reads as it starts, set before the application object is created: the
// sandbox left off for root (Chromium refuses it there), the OpenGL contexts shared, and one
// renderer process shared by every page. The pages keep apart all the same: each preview address
// is an origin of its own, so no page's scripts reach another document's page or storage.
#pragma once

void PrepareBrowserEnvironment();
