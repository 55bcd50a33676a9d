#pragma once

// The program's own debug lines, by area. They are silent unless turned on,
// for example all of them:
//   QT_LOGGING_RULES="kv260.*.debug=true" kv260-tuning
// or one area: QT_LOGGING_RULES="kv260.usb.debug=true". Warnings always show.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(kvLogUsb)      // "kv260.usb": reports to and from the amplifier
Q_DECLARE_LOGGING_CATEGORY(kvLogDevice)   // "kv260.device": the device model
Q_DECLARE_LOGGING_CATEGORY(kvLogWindow)   // "kv260.window": the window and its dialogs
Q_DECLARE_LOGGING_CATEGORY(kvLogFirmware) // "kv260.firmware": the boot-loader transfer
