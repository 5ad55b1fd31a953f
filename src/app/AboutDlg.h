#pragma once
// The about box: the program's icon, name and version, a notice, and the
// versions of the libraries it runs on.

#include <QDialog>

namespace Veltrano::Torvana {

class CAboutDlg : public QDialog
{
    Q_OBJECT

public:
    // The name line reads appName + ", " + versionLine.
    CAboutDlg(const QString& appName, const QString& versionLine, QWidget* parent = nullptr);
};

} // namespace Veltrano::Torvana
