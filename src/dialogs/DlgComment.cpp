/*
 * Builds a modal dialog around one plain-text field in the system's fixed-pitch font. exec() loads
 * m_comment into the field before each run, and Save writes the field back to m_comment as Latin-1
 * and accepts, while Cancel leaves m_comment as it was. Caption and button texts come from
 * CWindowTextService by id; ApplyTexts finds the buttons by the control ids the constructor gave
 * them.
 */
#include "dialogs/DlgComment.h"

#include "controls/ControlId.h"
#include "controls/Latin1Field.h"
#include "controls/WindowTextService.h"
#include "resource/TextIds.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Veltrano::Torvana {

CDlgComment::CDlgComment(QWidget* parent) : QDialog(parent)
{
    SetControlId(this, DialogId);
    auto* layout = new QVBoxLayout(this);
    m_text = new QPlainTextEdit(this);
    SetControlId(m_text, TextId);
    // Columns line up as the author typed them.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Only the family comes from the fixed font; the size stays the dialog's, so the text is not
    // smaller or larger than the rest of the window.
    font.setPointSizeF(this->font().pointSizeF());
    m_text->setFont(font);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The field refuses what Latin-1 cannot hold, because Save converts the text with toLatin1.
    RefuseBeyondLatin1(m_text);
    layout->addWidget(m_text, 1);

    auto* save = new QPushButton(this);
    SetControlId(save, IDOK);
    auto* cancel = new QPushButton(this);
    SetControlId(cancel, IDCANCEL);
    // Neither button is the default: Enter belongs to the text.
    for (QPushButton* button : {save, cancel}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, [this] {
        // Only Save replaces m_comment; Cancel and closing the window keep the value the caller
        // set.
        m_comment = m_text->toPlainText().toLatin1().toStdString();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(520, 320);
    ApplyTexts();
}

CDlgComment::~CDlgComment() = default;

void CDlgComment::ApplyTexts()
{
    setWindowTitle(CWindowTextService::WindowText(DialogId));
    FindControlAs<QPushButton>(this, IDOK)->setText(CWindowTextService::WindowText(IDS_SAVE));
    FindControlAs<QPushButton>(this, IDCANCEL)->setText(CWindowTextService::WindowText(IDS_CANCEL));
}

int CDlgComment::exec()
{
    // Loaded on every run, so text typed in an earlier cancelled run does not come back.
    m_text->setPlainText(QString::fromLatin1(m_comment));
    m_text->setFocus(Qt::OtherFocusReason);
    return QDialog::exec();
}

} // namespace Veltrano::Torvana
