#include "logging.h"

// Debug lines are off unless a rule turns them on; information and warnings
// pass.
Q_LOGGING_CATEGORY(kvLogUsb, "kv260.usb", QtInfoMsg)
Q_LOGGING_CATEGORY(kvLogDevice, "kv260.device", QtInfoMsg)
Q_LOGGING_CATEGORY(kvLogWindow, "kv260.window", QtInfoMsg)
Q_LOGGING_CATEGORY(kvLogFirmware, "kv260.firmware", QtInfoMsg)
