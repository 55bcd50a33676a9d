#pragma once

#include "simamplifier.h"

#include <QString>

namespace simamp {

// A received frame as the tests write requests: access, command and payload,
// "W0.3:11", "R0.4:01", "R0.21:".
inline QString describeFrame(const ReceivedFrame &f)
{
    return QStringLiteral("%1%2.%3:%4")
        .arg(f.isRead() ? QLatin1Char('R') : QLatin1Char('W'))
        .arg(f.group)
        .arg(f.code)
        .arg(QString::fromLatin1(f.payload.toHex()));
}

} // namespace simamp
