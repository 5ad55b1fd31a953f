// The project file type as a desktop sees it: the installed MIME package with
// the freedesktop types in a database of the test's own, asked through Qt's
// MIME database (KDE and Qt file dialogs) and, where present, through GIO
// (GNOME), both by name and content as file managers ask.

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The type the installed package should give a project file, and the generic type expected for
// every other XML file and for any match by extension alone.
const QString kProject = QStringLiteral("application/x-torvana-project");
const QString kXml = QStringLiteral("application/xml");

} // namespace

// initTestCase builds a private MIME database once. Each data row then writes one file and asks
// Qt, and gio where it exists, for its type, so the rows depend on that setup having passed.
class MimeTypeTest : public QObject
{
    Q_OBJECT

private:
    // Holds mime/packages and the compiled mime.cache. It is the only data directory that Qt and
    // the child processes are shown.
    QTemporaryDir m_data;
    // Receives the files written by the rows, one per row name. Both temporary directories are
    // removed when the test object goes.
    QTemporaryDir m_files;

    // Copies the whole system environment and overrides only the two XDG data variables, so
    // update-mime-database and gio read the private database while PATH and everything else stay
    // as they are.
    QProcessEnvironment PrivateEnvironment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_data.path());
        environment.insert(QStringLiteral("XDG_DATA_DIRS"), m_data.path());
        return environment;
    }

    // Returns the full path so that the row's file name, with its extension, reaches the lookup. A
    // failed open or a short write stops the whole run.
    QString WriteFile(const QString& name, const QByteArray& bytes) const
    {
        const QString path = m_files.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // Uses qFatal rather than QVERIFY, because QVERIFY expands to a bare return, which a function
    // returning QByteArray cannot use.
    static QByteArray ReadFile(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(path));
        return file.readAll();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_data.isValid() && m_files.isValid());
        // The build-time define must name the tool itself. An empty or wrong path fails here,
        // before any copying.
        QVERIFY2(QString::fromUtf8(TORVANA_UPDATE_MIME_DATABASE)
                     .endsWith(QStringLiteral("update-mime-database")),
                 "update-mime-database missing (package shared-mime-info, scripts/setup)");
        // The freedesktop types come from the system's package, before the
        // environment points the lookup at the private database.
        const QString freedesktop =
            QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                   QStringLiteral("mime/packages/freedesktop.org.xml"));
        // locate runs while XDG still points at the system, so it finds the system's copy of the
        // freedesktop types.
        QVERIFY2(!freedesktop.isEmpty(), "freedesktop.org.xml missing (shared-mime-info)");
        // Both packages go into the same packages directory, so one update-mime-database run
        // compiles them together.
        const QString packages = m_data.filePath(QStringLiteral("mime/packages"));
        QVERIFY(QDir().mkpath(packages));
        QVERIFY(QFile::copy(freedesktop, packages + QStringLiteral("/freedesktop.org.xml")));
        // Named as the installation names it.
        QVERIFY(QFile::copy(QStringLiteral(TORVANA_MIME_PACKAGE),
                            packages + QStringLiteral("/torvana.xml")));
        // Waits up to 60 s. A zero exit code and an existing mime.cache together show that the
        // packages compiled.
        QProcess update;
        update.setProcessEnvironment(PrivateEnvironment());
        update.start(QStringLiteral(TORVANA_UPDATE_MIME_DATABASE),
                     {m_data.filePath(QStringLiteral("mime"))});
        QVERIFY(update.waitForFinished(60000));
        QCOMPARE(update.exitCode(), 0);
        QVERIFY(QFile::exists(m_data.filePath(QStringLiteral("mime/mime.cache"))));
        // Qt reads the directories when its database is first used.
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_data.path()));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(m_data.path()));
        // This is the first QMimeDatabase in the process, so it reads the private directories. A
        // valid project type proves the package was compiled in.
        QVERIFY(QMimeDatabase().mimeTypeForName(kProject).isValid());
    }

    // Every name ends in .xml, so only the content can separate a project from plain XML. The rows
    // expect a project only where Parameter is the root element, with or without a declaration and
    // with either line ending.
    void typeByNameAndContent_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("type");
        QTest::newRow("project as saved (CRLF)")
            << "conveyor.xml" << ReadFile(QStringLiteral(TORVANA_EXAMPLES_DIR "/conveyor.xml"))
            << kProject;
        QTest::newRow("hand-written project (LF)")
            << "legacy.xml" << ReadFile(QStringLiteral(TORVANA_TEST_DATA_DIR "/cli/legacy.xml"))
            << kProject;
        QTest::newRow("project without declaration")
            << "bare.xml"
            << QByteArray("<Parameter>\n<Calculation Version=\"15\"/>\n</Parameter>\n") << kProject;
        QTest::newRow("other root")
            << "plain.xml" << QByteArray("<?xml version=\"1.0\"?>\n<Settings/>\n") << kXml;
        QTest::newRow("Parameter inside another root")
            << "config.xml"
            << QByteArray("<?xml version=\"1.0\"?>\n<Config><Parameter>1</Parameter></Config>\n")
            << kXml;
        QTest::newRow("Parameter inside, no declaration")
            << "nodecl.xml" << QByteArray("<Config>\n<Parameter>1</Parameter>\n</Config>\n")
            << kXml;
        QTest::newRow("language file")
            << "English.xml" << ReadFile(QStringLiteral(TORVANA_CONFIG_DIR "/Sprachen/English.xml"))
            << kXml;
    }
    void typeByNameAndContent()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, type);
        const QString path = WriteFile(name, bytes);
        // A default match weighs both name and content, as file managers do.
        QCOMPARE(QMimeDatabase().mimeTypeForFile(path).name(), type);
        // The name alone never claims a file for the program.
        QCOMPARE(QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name(), kXml);

        // The define is empty when the build found no gio. The Qt checks above have already run by
        // the time the row is skipped.
        if (QStringLiteral(TORVANA_GIO).isEmpty())
            QSKIP("gio not installed: GIO's view not checked");
        QProcess gio;
        gio.setProcessEnvironment(PrivateEnvironment());
        // Asks only for the content-type attribute. The expected line is matched with its trailing
        // newline, so a type that merely begins with the expected name does not pass.
        gio.start(QStringLiteral(TORVANA_GIO), {QStringLiteral("info"), QStringLiteral("-a"),
                                                QStringLiteral("standard::content-type"), path});
        QVERIFY(gio.waitForFinished(60000));
        QCOMPARE(gio.exitCode(), 0);
        const QString output = QString::fromUtf8(gio.readAllStandardOutput());
        QVERIFY2(
            output.contains(QStringLiteral("standard::content-type: ") + type + QLatin1Char('\n')),
            qPrintable(output));
    }
};

// Runs with a QCoreApplication only, so no display is needed.
QTEST_GUILESS_MAIN(MimeTypeTest)
#include "MimeTypeTest.moc"
