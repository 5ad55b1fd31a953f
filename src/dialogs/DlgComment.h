#pragma once
// The modal dialog that edits the project's comment as lines of text in a
// fixed-pitch font. It only edits a string; the caller decides what a changed
// comment means.

#include "resource/ControlIds.h"
#include "resource/DialogIds.h"

#include <QDialog>

#include <string>

class QPlainTextEdit;

namespace Veltrano::Torvana {

class CDlgComment : public QDialog
{
    Q_OBJECT

public:
    static constexpr int DialogId = IDD_COMMENT;
    static constexpr int TextId = IDC_COMMENT;

    explicit CDlgComment(QWidget* parent = nullptr);
    ~CDlgComment() override;

    // Set before the run; after a run that ended with Save it holds the text
    // as the field kept it, line breaks included.
    std::string m_comment;

    int exec() override;
    void ApplyTexts();

private:
    QPlainTextEdit* m_text = nullptr;
};

} // namespace Veltrano::Torvana
