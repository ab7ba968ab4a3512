/*
 * Runs a function on the application's main thread from any thread, blocking the caller on a
 * promise until the queued call has run or failed, and pumps the main thread's event queue on
 * demand.
 */
#include "UiThread.h"

#include <QCoreApplication>
#include <QThread>

#include <future>

void RunOnUiThread(const std::function<void()>& f)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        f();
        return;
    }
    std::promise<void> feito;
    std::future<void> aguardar = feito.get_future();
    // Capturing f and feito by reference holds only because this thread blocks below until the
    // queued call has finished.
    QMetaObject::invokeMethod(
        app,
        [&f, &feito] {
            try {
                f();
                feito.set_value();
            } catch (...) {
                feito.set_exception(std::current_exception());
            }
        },
        Qt::QueuedConnection);
    // Rethrows here any exception f raised on the UI thread.
    aguardar.get();
}

void ProcessUiEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}
