// SPDX-License-Identifier: GPL-3.0-or-later
// JSP and ASP pages as a browser should see them without a server, over one file of a run.
#pragma once

#include "core/server/ServerFiles.h"

// Puts the source's includes in place and hides its code (ASP's when asp), into the run's output.
void ProcessJsp(ServerPageRun &run, const ServerSource &source, bool asp);
