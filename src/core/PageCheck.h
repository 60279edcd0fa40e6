// SPDX-License-Identifier: GPL-3.0-or-later
// The check the helper process runs (the program started as "tagsmith --check-page FOLDER", the
// page's text on its standard input, its problems on its standard output): the markup
// (MarkupCheck) and the local files the page names that are not there (MissingFiles). The
// editor's side, which starts the helper and ends it when it takes too long, is ProblemChecker.
#pragma once

#include "core/PageProblems.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

inline constexpr const char *PageCheckOption = "--check-page";

// The arguments of the helper for a page in documentFolder (empty: no files are looked for).
QStringList PageCheckArguments(const QString &documentFolder);

// What the helper writes for the page (UTF-8) and its arguments after the option.
QByteArray RunPageCheck(const QByteArray &utf8, const QStringList &arguments);
