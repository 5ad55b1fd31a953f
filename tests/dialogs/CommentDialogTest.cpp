// The comment dialog keeps the comment to what the project file holds.

#include "DialogTestSupport.h"
#include "controls/Latin1Field.h"
#include "dialogs/DlgComment.h"

#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Veltrano::Torvana;
using namespace Veltrano::Torvana::Test;

class CCommentDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_languages = std::make_unique<CTestLanguages>(); }

    // A pasted line with characters beyond Latin-1 is refused whole; the
    // saved comment is what the field showed, never one with "?" in it.
    void PasteBeyondLatin1IsRefused()
    {
        CDlgComment dialog;
        dialog.m_comment = "F\xF6rderband";
        QTimer::singleShot(0, &dialog, [&dialog] {
            auto* text = FindControlAs<QPlainTextEdit>(&dialog, IDC_COMMENT);
            text->moveCursor(QTextCursor::End);
            QApplication::clipboard()->setText(QString::fromUtf8(" \xE2\x80\x9Cneu\xE2\x80\x9D"));
            QTest::keySequence(text, QKeySequence::Paste);
            QCOMPARE(text->property("torvanaRefusedText").toString(),
                     BeyondLatin1Message(QString::fromUtf8("\xE2\x80\x9C\xE2\x80\x9D")));
            QApplication::clipboard()->setText(QString::fromUtf8(" \xC2\xBB"
                                                                 "neu\xC2\xAB"));
            QTest::keySequence(text, QKeySequence::Paste);
            FindControlAs<QPushButton>(&dialog, IDOK)->click();
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(dialog.m_comment, std::string("F\xF6rderband \xBBneu\xAB"));
    }

private:
    std::unique_ptr<CTestLanguages> m_languages;
};

QTEST_MAIN(CCommentDialogTest)
#include "CommentDialogTest.moc"
