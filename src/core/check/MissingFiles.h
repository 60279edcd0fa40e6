// SPDX-License-Identifier: GPL-3.0-or-later
// The local files a page names that are not there: the src or href of its images, style sheets,
// scripts, frames and links (a href), resolved as the browser resolves them for the saved page
// (against its <base>, else its folder; paths that begin with "/" against the page's root, as
// PageRoot finds it). Web addresses, other schemes, fragments and addresses that server code
// writes are not looked at. Part of the page check the helper process runs (PageCheck.h).
#pragma once

#include "core/check/PageIds.h"
#include "core/check/PageProblems.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The page is UTF-8; boundaries and the open sites decide its root as PageRoot says. A link to a
// part of a page ("#part", "other.html#part") whose id is not there is reported too (PageIds.h);
// the linked pages' ids come from ids when given (a check of many pages reads each page once).
QList<PageProblem> FindMissingFiles(const QByteArray &utf8, const QString &documentFolder,
                                    const QStringList &boundaries, const QStringList &sites = {},
                                    PageIdCache *ids = nullptr);
