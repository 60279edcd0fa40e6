// SPDX-License-Identifier: GPL-3.0-or-later
// Asking a page what the engine made of it: a script's answer, waited for.
#pragma once

#include "support/Within.h"

#include <QVariant>
#include <QWebEnginePage>

#include <optional>

// The script's result, or nothing when the page gave none within the time.
inline std::optional<QVariant> RunScript(QWebEnginePage *page, const QString &script, int ms = 10000)
{
    std::optional<QVariant> result;
    bool answered = false;
    page->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        answered = true;
    });
    Within(ms, [&] { return answered; });
    return answered ? result : std::nullopt;
}
