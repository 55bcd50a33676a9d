// Input reports from the amplifier, 257 bytes each, through the transport,
// the frame check, the reply reassembly and the device model's dispatch,
// with scripted actions (connect, reads, writes, scene loads, timers, plug)
// between them. See amplifiersession.h for the script.

#include "amplifiersession.h"
#include "fuzzsupport.h"
#include "monotonicclock.h"
#include "mzvirtualdevicekv260.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    qInstallMessageHandler(kvfuzz::quietMessages);
    static kvplatform::ManualClock clock; // coalescing by the script, not by the machine's speed
    kvfuzz::AmplifierSession::sceneFilePath();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    kvfuzz::Script script(data, size);
    kvfuzz::AmplifierSession session(&script);
    session.run();
    if (!kvfuzz::allValuesFinite(session.device()))
        std::abort();
    return 0;
}
