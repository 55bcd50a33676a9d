#pragma once

#include <QObject>

// Makes (on) or cuts (off) one connection. Panels cut the link that would
// carry a partner's answer back to them while they set the partner, and make
// it again afterwards.
template <typename Sender, typename Signal, typename Receiver, typename Slot>
void kvRelink(bool on, const Sender *sender, Signal signal, const Receiver *receiver, Slot slot)
{
    if (on)
        QObject::connect(sender, signal, receiver, slot);
    else
        QObject::disconnect(sender, signal, receiver, slot);
}

// Runs `call` with one connection cut, and makes it again afterwards: the
// partner set in `call` does not hand its answer back.
template <typename Sender, typename Signal, typename Receiver, typename Slot, typename Call>
void kvWithoutLink(const Sender *sender, Signal signal, const Receiver *receiver, Slot slot, Call call)
{
    kvRelink(false, sender, signal, receiver, slot);
    call();
    kvRelink(true, sender, signal, receiver, slot);
}
