// The start-up baseline: the least a Qt Widgets program does to show a window.
// It ends the same way the desktop program does under TORVANA_QUIT_WHEN_SHOWN,
// once its window has been exposed, so that both pay for one painted window.

#include <QApplication>
#include <QDialog>
#include <QWindow>

namespace {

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
    QApplication app(argc, argv);
    CQuitWhenShown quitWhenShown;
    app.installEventFilter(&quitWhenShown);
    QDialog dialog;
    dialog.show();
    return app.exec();
}
