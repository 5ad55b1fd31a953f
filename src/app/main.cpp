#include "app/TorvanaApp.h"

#include <QWindow>

namespace {

// Measurement hook for the start-up benchmark: with TORVANA_QUIT_WHEN_SHOWN set
// the program ends as soon as its first window has been exposed, and so painted.
class CQuitWhenShown : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && qobject_cast<QWindow*>(watched) &&
            static_cast<QWindow*>(watched)->isExposed())
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    Veltrano::Torvana::CTorvanaApp app(argc, argv);
    CQuitWhenShown quitWhenShown;
    if (qEnvironmentVariableIsSet("TORVANA_QUIT_WHEN_SHOWN"))
        app.installEventFilter(&quitWhenShown);
    return app.InitInstance();
}
