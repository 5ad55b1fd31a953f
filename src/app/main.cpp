#include "app/TorvanaApp.h"

#include "app/QuitWhenShown.h"

int main(int argc, char** argv)
{
    QString project;
    if (const auto done = Veltrano::Torvana::CTorvanaApp::ParseCommandLine(argc, argv, project))
        return *done;
    Veltrano::Torvana::CTorvanaApp app(argc, argv);
    // Measurement hook for the start-up benchmark.
    Veltrano::Torvana::CQuitWhenShown quitWhenShown;
    if (qEnvironmentVariableIsSet("TORVANA_QUIT_WHEN_SHOWN"))
        app.installEventFilter(&quitWhenShown);
    return app.InitInstance(project);
}
