#pragma once

// A boot loader in process, and the file to expect on it.

#include "firmwarefilewriter.h"
#include "firmwareimage.h"
#include "intervals.h"
#include "simbootloader.h"
#include "simhidbackend.h"

#include <QtTest>

Q_DECLARE_METATYPE(simamp::SimBootLoader::Stage)
Q_DECLARE_METATYPE(simamp::SimBootLoader::Reaction)

inline simamp::SimBootLoader::Expected expectedOn(const fwtest::Firmware &f, bool withConstants = true)
{
    simamp::SimBootLoader::Expected e;
    e.codeLength = f.appCode.size();
    e.constantLength = withConstants ? f.constants.size() : 0;
    e.constantWord = withConstants ? f.constantWord : 0;
    e.updateFlag = f.updateFlag;
    e.codeBlocks = f.expectedCode(withConstants);
    e.constantBlocks = withConstants ? f.expectedConstants() : QByteArray();
    return e;
}

// Shortened waits: an answer is late after 300 ms, the boot loader must come within 300 ms.
inline void shortenFirmwareIntervals()
{
    kvplatform::resetIntervals();
    kvplatform::intervals().firmwareReply = 300;
    kvplatform::intervals().bootLoaderWait = 300;
    kvplatform::intervals().hidReadPause = 1;
}
