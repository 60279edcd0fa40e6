// SPDX-License-Identifier: GPL-3.0-or-later
// Server-side include directives as Apache 2.4's mod_include runs them, over one file of a run.
#pragma once

#include "core/server/ServerFiles.h"

// Processes the source's directives into the run's output; query is what followed "?" in the URL
// that included it.
void ProcessSsi(ServerPageRun &run, const ServerSource &source, const std::optional<QByteArray> &query = std::nullopt);
