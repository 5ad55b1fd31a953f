#include "app/TorvanaApp.h"

#include "app/QuitWhenShown.h"

int main(int argc, char** argv)
{
    Veltrano::Torvana::CTorvanaApp app(argc, argv);
    // Measurement hook for the start-up benchmark.
    Veltrano::Torvana::CQuitWhenShown quitWhenShown;
    if (qEnvironmentVariableIsSet("TORVANA_QUIT_WHEN_SHOWN"))
        app.installEventFilter(&quitWhenShown);
    return app.InitInstance();
}
