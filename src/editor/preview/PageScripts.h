// SPDX-License-Identifier: GPL-3.0-or-later
// The scripts the program runs in previewed pages, each a file of its own in resources/page/: one
// JavaScript function expression, with a line above it saying what it does.
#pragma once

#include <QString>
#include <QVariantList>

// The script of resources/page/NAME.js called with these arguments (numbers, strings, booleans).
QString PageScript(const char *name, const QVariantList &arguments = {});
