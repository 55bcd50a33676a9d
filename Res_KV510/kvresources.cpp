/*
 * Registers the kv510 resource tree with Qt, at most once per process.
 */
#include "kvresources.h"

#include <QtGlobal>

static void registerTree()
{
    Q_INIT_RESOURCE(kv510);
}

void kvInitResources()
{
    // The static's initializer runs registerTree only on the first call; later calls skip it.
    static const bool done = (registerTree(), true);
    Q_UNUSED(done);
}
