// SPDX-License-Identifier: GPL-3.0-or-later
// The case of generated tags. Every markup generator takes it as a value; the command that runs a
// generator reads it once from the "lowercase" setting (SettingsStore::tagCase).
#pragma once

#include <QString>

enum class TagCase { Lower, Upper };

// The text wholly in lower case, or wholly in upper case.
QString ApplyTagCase(TagCase tagCase, const QString &text);
