#pragma once

#include <functional>

// Runs f on the UI thread (the application's main thread) and waits until it has run; an exception
// thrown by f is rethrown here. Runs f directly when already on the UI thread or without an
// application object.
void RunOnUiThread(const std::function<void()>& f);

// Lets the UI thread process its pending events (repaints, taps, forwarded callbacks).
void ProcessUiEvents();
