#pragma once

// Every waiting time of the program in one place. The values are the ones the
// amplifier and the user interface are built around; tests shorten them so the
// suite does not sleep.
namespace kvplatform {

struct Intervals
{
    int hidReadPause = 30;          // read thread: pause before reading a reply, and around a re-send
    int coalesceWindow = 200;       // a newer write of a queued setting replaces it within this window
    int keepAlive = 3000;           // keep-alive after the last request while linked
    int responseTimeout = 5000;     // no reply within this time ends the exchange
    int statusPoll = 1000;          // status record poll while connected
    int autoConnectPause = 500;     // pause after a scan lists an amplifier
    int autoConnectDelay = 3000;    // then the connect button is pressed
    int dspNoticeHide = 1400;       // the DSP-on notice hides itself after this
    int firmwareReply = 5000;       // the boot loader's answer to a header or a block, at the latest
    int bootLoaderWait = 15000;     // after the switch, the boot loader must have appeared within this
    int bootLoaderPoll = 1000;      // meanwhile the interfaces are listed this often, should its notice be missed
};

// The intervals in force. Tests change the fields; the program never does.
Intervals &intervals();

// Puts every interval back to the program's values.
void resetIntervals();

} // namespace kvplatform
