// SPDX-License-Identifier: GPL-3.0-or-later
// Asking a page what the engine made of it: a script's answer, waited for.
#pragma once

#include "support/Within.h"

#include <QVariant>
#include <QWebEnginePage>

#include <memory>
#include <optional>

// The script's result, or nothing when the page gave none within the time. An answer that comes
// later (a page that hangs) lands in a state the call no longer waits on.
inline std::optional<QVariant> RunScript(QWebEnginePage *page, const QString &script, int ms = 10000)
{
    auto result = std::make_shared<std::optional<QVariant>>();
    page->runJavaScript(script, [result](const QVariant &value) { *result = value; });
    Within(ms, [&] { return result->has_value(); });
    return *result;
}
