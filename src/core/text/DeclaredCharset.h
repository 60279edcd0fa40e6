// SPDX-License-Identifier: GPL-3.0-or-later
// The encoding a page declares for itself in its first 1,024 bytes, found as a browser's prescan
// finds it: <meta charset="..."> or <meta http-equiv="Content-Type" content="...; charset=...">,
// comments and other tags skipped. Whether the label names an encoding, and whether it reads the
// file, is TextFormat's.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The label as the page spells it, or empty when the page declares none.
QByteArray DeclaredCharset(QByteArrayView page);
