#pragma once

class QAction;
class QActionGroup;
class QMenu;

// The window's drop-down menus and their entries. The option menu hangs on
// title_btn_option; most of its entries stay hidden but keep their
// connections. The scenes menu hangs on title_btn_scenes, which lies outside
// the window. The window owns all of them (Qt parent).
struct KV260Menus
{
    // User presets 1 to 6, then the built-in presets 8 to 15.
    static constexpr int PresetCount = 14;
    static constexpr int SaveCount = 6;

    QMenu *option = nullptr;
    QMenu *scenes = nullptr;
    QMenu *save = nullptr;
    QMenu *preset = nullptr;
    QMenu *source = nullptr;
    QMenu *sourcePreference = nullptr;
    QActionGroup *presetGroup = nullptr;
    QActionGroup *sourceGroup = nullptr;

    // The option menu, in its order.
    QAction *language = nullptr; // names the language it switches to
    QAction *presetEntry = nullptr;
    QAction *factoryReset = nullptr;
    QAction *sourceEntry = nullptr;
    QAction *sourceHighLevel = nullptr;
    QAction *sourceUSB = nullptr;
    QAction *highLevelGain = nullptr;
    QAction *bluetoothGain = nullptr;
    QAction *usbAudioGain = nullptr;
    QAction *noiseGate = nullptr;
    QAction *sourcePreferenceEntry = nullptr;
    QAction *preferHighLevel = nullptr;
    QAction *preferBluetooth = nullptr;
    QAction *preferUSB = nullptr;
    QAction *highPriorityAction = nullptr;
    QAction *activationDEQ = nullptr;
    QAction *firmwareVersion = nullptr;
    QAction *softwareVersion = nullptr;

    // The scenes menu.
    QAction *load = nullptr;      // holds the preset submenu
    QAction *saveEntry = nullptr; // holds the save submenu
    QAction *importFile = nullptr;
    QAction *exportFile = nullptr;

    // Data: the preset number; the save entries carry n | 0x80 as a signed
    // byte (-127 to -122), which the mode attribute sends as 0x81 to 0x86.
    QAction *presets[PresetCount] = {};
    QAction *saves[SaveCount] = {};
};
