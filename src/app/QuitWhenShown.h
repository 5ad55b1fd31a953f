#pragma once
// Measurement hook for the start-up benchmark: installed on the application,
// it ends the program as soon as its first window has been exposed, and so
// painted, whichever window that is. The benchmark's minimal baseline program ends the same way.

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

namespace Veltrano::Torvana {

class CQuitWhenShown : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // exit, not quit: it also ends a modal loop (such as a start-up
        // message box) that runs inside the main one.
        if (event->type() == QEvent::Expose && qobject_cast<QWindow*>(watched) &&
            static_cast<QWindow*>(watched)->isExposed()) {
            QMetaObject::invokeMethod(
                qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace Veltrano::Torvana
