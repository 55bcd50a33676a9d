#pragma once

// Registers the built-in resource tree. The tree lives in a static library,
// where nothing would pull its registration in by itself: the program and
// every test call this before they read a ":/Res_KV510/" path. Calling it
// again does nothing.
void kvInitResources();
