// The start-up baseline: the least a Qt Widgets program does to show a window.
// It ends the same way the desktop program does under TORVANA_QUIT_WHEN_SHOWN,
// once its window has been exposed, so that both pay for one painted window.

#include "app/QuitWhenShown.h"
#include <QApplication>
#include <QDialog>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Veltrano::Torvana::CQuitWhenShown quitWhenShown;
    app.installEventFilter(&quitWhenShown);
    QDialog dialog;
    dialog.show();
    return app.exec();
}
