#include "app/TorvanaApp.h"

#include "app/QuitWhenShown.h"

#include <csignal>

int main(int argc, char** argv)
{
    // A save or an export beyond the file size limit (ulimit -f) then fails
    // with EFBIG and is reported, instead of the signal ending the program
    // with the project unsaved.
    std::signal(SIGXFSZ, SIG_IGN);
    QString project;
    QString exportPdf;
    if (const auto done =
            Veltrano::Torvana::CTorvanaApp::ParseCommandLine(argc, argv, project, &exportPdf))
        return *done;
    // The report is written without any window shown, with or without a display.
    if (!exportPdf.isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Veltrano::Torvana::CTorvanaApp app(argc, argv);
    if (!exportPdf.isEmpty())
        return app.ExportReport(project, exportPdf);
    // Measurement hook for the start-up benchmark.
    Veltrano::Torvana::CQuitWhenShown quitWhenShown;
    if (qEnvironmentVariableIsSet("TORVANA_QUIT_WHEN_SHOWN"))
        app.installEventFilter(&quitWhenShown);
    return app.InitInstance(project);
}
