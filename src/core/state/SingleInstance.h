// SPDX-License-Identifier: GPL-3.0-or-later
// The single-instance hand-off of a start. A start that finds a running instance hands its file
// (or a request to flash) to it through the settings store and ends; otherwise it registers itself.
// The test and the registration run under a lock file, so simultaneous starts leave one instance.
#pragma once

#include <QString>
#include <chrono>

class SettingsStore;

enum class StartRole {
    First,        // no instance runs: this process registered itself as the running one
    HandedOver,   // a running instance takes the file (or the flash request)
    NotHandedOver // a running instance was too busy to take the file in time
};

struct HandOffTimeouts {
    // Waiting for the starts before this one: each holds the lock until the running instance took
    // its file, so a burst of starts queues here.
    std::chrono::milliseconds lock{300000};
    // Waiting for the running instance to take the last file. An instance that is itself still
    // starting (the browser engine's first load on a busy machine) takes it only once it is up.
    std::chrono::milliseconds fileSlot{60000};
};

StartRole ClaimInstance(SettingsStore &store, const QString &commandLine, HandOffTimeouts timeouts = {});

// The command-line text: the arguments joined by blanks, a relative path made absolute against the
// folder the program was started from. Its ".." are kept: the path is not cleaned.
QString CommandLineText(const QStringList &arguments, const QString &startFolder);
