/*
 * Builds the about box as a grid of three columns: the program icon spans three rows on the left,
 * the name and version line, a description and the library versions are stacked in the middle, and
 * a single OK button at the top right accepts the dialog.
 */
#include "app/AboutDlg.h"

#include "app/TorvanaApp.h"
#include "controls/ControlId.h"
#include "resource/DialogIds.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QtGlobal>

#include <qcustomplot.h>

namespace Veltrano::Torvana {

CAboutDlg::CAboutDlg(const QString& appName, const QString& versionLine, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About ") + appName);
    auto* grid = new QGridLayout(this);

    auto* icon = new QLabel(this);
    // The icon comes from ProgramIcon, which hands out the application object's decoded copy.
    icon->setPixmap(CTorvanaApp::ProgramIcon().pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    grid->addWidget(icon, 0, 0, 3, 1);

    auto* name = new QLabel(appName + QStringLiteral(", ") + versionLine, this);
    grid->addWidget(name, 0, 1);

    auto* notice = new QLabel(
        QStringLiteral("Sizes servo drives for conveyor belts, racks and ball screws."), this);
    notice->setWordWrap(true);
    grid->addWidget(notice, 1, 1);

    // qVersion() reports the Qt library loaded at run time, while the QCustomPlot version is the
    // one compiled in.
    auto* libraries = new QLabel(
        QStringLiteral("Qt %1, QCustomPlot %2")
            .arg(QString::fromLatin1(qVersion()), QStringLiteral(QCUSTOMPLOT_VERSION_STR)),
        this);
    grid->addWidget(libraries, 2, 1);

    // The box only informs: it is acknowledged, there is nothing to cancel.
    // Escape still closes it.
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    SetControlId(ok, IDOK);
    ok->setDefault(true);
    grid->addWidget(ok, 0, 2, Qt::AlignTop);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // Only the text column grows, so a wider box keeps the icon and the button at its edges.
    grid->setColumnStretch(1, 1);
    grid->setHorizontalSpacing(16);
    setMinimumWidth(420);
}

} // namespace Veltrano::Torvana
