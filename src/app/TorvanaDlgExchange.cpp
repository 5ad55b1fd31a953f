// The main window: the field exchange between its controls and the records,
// and the texts of the document's result written into the fields and report.
#include "app/TorvanaDlg.h"

#include "app/Latin1Text.h"
#include "app/MainWindowControls.h"
#include "controls/EditNegativeNumbers.h"
#include "controls/WindowTextService.h"
#include "dialogs/FieldText.h"
#include "engine/ErrorList.h"
#include "engine/ResultFields.h"
#include "localisation/StringManager.h"
#include "project/InputFields.h"
#include "records/GearboxParameter.h"
#include "resource/ControlIds.h"
#include "resource/TextIds.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace Veltrano::Torvana {

namespace {

double ParseDouble(const QString& text)
{
    return CEditNegativeNumbers::ParseText(text);
}

} // namespace

void CTorvanaDlg::ExchangeNumber(int id, float& value, bool read)
{
    auto* edit = qobject_cast<CEditNegativeNumbers*>(Control(id));
    if (!edit)
        return;
    if (read)
        value = float(edit->GetNumber());
    else
        edit->SetNumber(value);
}

void CTorvanaDlg::ExchangeShortFloat(int id, float& value, bool read)
{
    auto* edit = qobject_cast<QLineEdit*>(Control(id));
    if (!edit)
        return;
    if (read)
        value = float(ParseDouble(edit->text()));
    else
        edit->setText(FormatShortFloat(value));
}

namespace {

// Words the records keep as they are (in files, the report and the command
// line's output) but the window shows in its language.
struct SShownWord
{
    int ControlId;
    const char* Stored;
    unsigned TextId;
};

const SShownWord ShownWords[] = {
    {IDC_SELECTION_RESULT, STATUS_OK, IDS_STATUS_WORD_FIRST},
    {IDC_SELECTION_RESULT, STATUS_NOT_OPTIMAL, IDS_STATUS_WORD_FIRST + 1},
    {IDC_SELECTION_RESULT, STATUS_PARAMETER_ERROR, IDS_STATUS_WORD_FIRST + 2},
    {IDC_SELECTION_RESULT, STATUS_ERROR, IDS_STATUS_WORD_FIRST + 3},
    {IDC_SELECTION_RESULT, STATUS_ERROR_EFF, IDS_STATUS_WORD_FIRST + 4},
    {IDC_SELECTION_RESULT, STATUS_ONLY_DWELL_PHASES, IDS_STATUS_WORD_FIRST + 5},
    {IDC_GEAR_TYPE, CGearboxParameter::DefaultType, IDS_DEFAULT_GEARBOX_TYPE},
};

std::string StoredText(int id, const QString& shown)
{
    for (const SShownWord& word : ShownWords)
        if (word.ControlId == id && shown == CWindowTextService::WindowText(word.TextId))
            return word.Stored;
    return shown.toLatin1().toStdString();
}

} // namespace

QString ShownFieldText(int id, const std::string& stored)
{
    for (const SShownWord& word : ShownWords)
        if (word.ControlId == id && stored == word.Stored)
            return CWindowTextService::WindowText(word.TextId);
    // A count (the teeth in mesh, which the calculation rounds to whole
    // teeth) shows as its field shows it; files and the command line keep
    // the result's three decimals.
    if (IsCountField(id)) {
        bool number = false;
        // The result may come with the window's decimal comma.
        const double value =
            Latin1(stored).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&number);
        if (number && std::isfinite(value))
            return CEditNegativeNumbers::FormatCount(value);
    }
    return Latin1(stored);
}

void CTorvanaDlg::ExchangeText(int id, std::string& value, bool read)
{
    QWidget* control = Control(id);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        if (read) {
            value = StoredText(id, edit->text());
        } else {
            edit->setText(ShownFieldText(id, value));
            // A name longer than the field reads from its beginning.
            edit->setCursorPosition(0);
        }
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        // The labels are the wheels' material names: the default material in
        // the window's language, whatever language the project was saved in.
        if (read)
            value = StoredMaterialName(label->text().toLatin1().toStdString(), value, m_language);
        else
            label->setText(Latin1(ShownMaterialName(value, m_language)));
    }
}

void CTorvanaDlg::ExchangeCheck(int id, unsigned int& value, bool read)
{
    if (read)
        value = IsChecked(id) ? 1 : 0;
    else
        SetChecked(id, value != 0);
}
void CTorvanaDlg::ExchangeCheck(int id, ESwitch& value, bool read)
{
    if (read)
        value = ToSwitch(IsChecked(id));
    else
        SetChecked(id, value != ESwitch::Off);
}

void CTorvanaDlg::ExchangeDriveSwitch(int id, ESwitch& flag, bool read,
                                      void (CTorvanaDlg::*handler)())
{
    if (read) {
        flag = ToSwitch(IsChecked(id));
        return;
    }
    if (IsChecked(id) != (flag != ESwitch::Off) && !m_state.SuspendCalculation &&
        !m_state.ResultsCurrent) {
        SetChecked(id, flag != ESwitch::Off);
        // The switch's handler brings groups and records in line, after the
        // exchange that found the difference has finished.
        QMetaObject::invokeMethod(this, handler, Qt::QueuedConnection);
    }
}

void CTorvanaDlg::DoDataExchange(bool read)
{
    ExchangeMotionFields(read);
    ExchangeMotorFields(read);
    ExchangeStageFields(read);
    // Results go one way: the evaluation computes them from the inputs, and
    // what a field shows of them (three decimals) is never read back.
    if (!read)
        WriteResultFields();
}

void CTorvanaDlg::ExchangeMotionFields(bool read)
{
    CCalculationParameter& c = m_model.Calculation;
    if (read)
        c.Method = IsChecked(IDC_ENTER_DISTANCE) ? EInputMethod::Distance : EInputMethod::Time;
    else
        SetChecked(c.Method == EInputMethod::Time ? IDC_ENTER_TIME : IDC_ENTER_DISTANCE, true);
    ExchangeCheck(IDC_MOTOR_48V, c.MotorCurrent48V, read);
    ExchangeCheck(IDC_MOTOR_230V, c.MotorCurrent230V, read);
    ExchangeCheck(IDC_MOTOR_400V, c.MotorCurrent400V, read);
    for (const CMotionBinding& motion : MotionBindings)
        ExchangeNumber(motion.FieldId, c.*motion.Member, read);
    ExchangeDriveSwitch(IDC_PULLEY_CHECK, c.Pulley, read, &CTorvanaDlg::OnPulleyClicked);
    ExchangeDriveSwitch(IDC_GEAR_CHECK, c.Gearbox, read, &CTorvanaDlg::OnGearClicked);
    for (const CInputBinding<CCalculationParameter>& input : CalculationBindings)
        ExchangeNumber(input.FieldId, c.*input.Member, read);
    ExchangeCheck(IDC_BRAKE, c.CheckBrake, read);
}

void CTorvanaDlg::ExchangeMotorFields(bool read)
{
    MotorData& m = m_model.Motor;
    for (const CResultBinding<MotorData>& figure : MotorResultBindings)
        if (figure.Format == EResultFormat::ShortFloat)
            ExchangeShortFloat(figure.FieldId, m.*figure.Member, read);
}

void CTorvanaDlg::ExchangeStageFields(bool read)
{
    const CCalculationParameter& c = m_model.Calculation;
    // A switched-off stage shows the neutral record, which keeps its defaults
    // for the window's life: what is read back from its fields goes nowhere.
    CGearboxParameter discardedGearbox = m_model.NeutralGearbox;
    CGearboxParameter& g =
        read && c.Gearbox != ESwitch::On ? discardedGearbox : m_model.ActiveGearbox();
    ExchangeText(IDC_GEAR_TYPE, g.Type, read);
    for (const CInputBinding<CGearboxParameter>& input : GearboxBindings)
        ExchangeNumber(input.FieldId, g.*input.Member, read);

    CPulleyParameter discardedPulley = m_model.NeutralPulley;
    CPulleyParameter& p =
        read && c.Pulley != ESwitch::On ? discardedPulley : m_model.ActivePulley();
    for (const CInputBinding<CPulleyParameter>& input : PulleyBindings)
        ExchangeNumber(input.FieldId, p.*input.Member, read);
    ExchangeShortFloat(IDC_WHEEL1_DENSITY, p.Wheel1Density, read);
    ExchangeShortFloat(IDC_WHEEL2_DENSITY, p.Wheel2Density, read);
    ExchangeText(IDC_WHEEL1_MATERIAL, p.Wheel1DensityName, read);
    ExchangeText(IDC_WHEEL2_MATERIAL, p.Wheel2DensityName, read);
    ExchangeCheck(IDC_INPUT_TEETH1, p.Teeth1, read);
    ExchangeCheck(IDC_INPUT_TEETH2, p.Teeth2, read);
    ExchangeCheck(IDC_INPUT_DIAMETER1, p.Diameter1, read);
    ExchangeCheck(IDC_INPUT_DIAMETER2, p.Diameter2, read);
    ExchangeCheck(IDC_INPUT_RATIO, p.Gear, read);
}

void CTorvanaDlg::WriteResultFields()
{
    CCalculationParameter& c = m_model.Calculation;
    MotorData& m = m_model.Motor;
    // A number field shows the figure as it shows any number; a text field
    // takes the result's text.
    auto write = [this](int id, float value) {
        if (qobject_cast<CEditNegativeNumbers*>(Control(id)))
            ExchangeNumber(id, value, false);
        else
            SetFieldText(id, FormatResult(value, DecimalMark()));
    };
    for (const CResultBinding<MotorData>& result : MotorResultBindings)
        if (result.Format == EResultFormat::Decimals)
            write(result.FieldId, m.*result.Member);
    ExchangeText(IDC_SELECTION_RESULT, m.SelectionResult, false);
    for (const CResultBinding<CCalculationParameter>& result : CalculationResultBindings)
        write(result.FieldId, c.*result.Member);
    const CPulleyParameter& p = m_model.ActivePulley();
    for (const CResultBinding<CPulleyParameter>& result : PulleyResultBindings)
        write(result.FieldId, p.*result.Member);
    if (auto* phase = qobject_cast<QLineEdit*>(Control(IDC_PHASE_NUMBER)))
        phase->setText(QString::number(m_model.PhaseIndex + 1));
    if (auto* count = qobject_cast<QLineEdit*>(Control(IDC_PHASE_COUNT)))
        count->setText(QString::number(m_phaseCount));
}

void CTorvanaDlg::ReadFields()
{
    DoDataExchange(true);
}

void CTorvanaDlg::WriteFields()
{
    DoDataExchange(false);
}

void CTorvanaDlg::SetFieldText(int controlId, const std::string& text)
{
    QWidget* control = Control(controlId);
    if (auto* number = qobject_cast<CEditNegativeNumbers*>(control); number && number->isReadOnly())
        number->ShowText(ShownFieldText(controlId, text));
    else if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(ShownFieldText(controlId, text));
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(Latin1(text));
}

std::string CTorvanaDlg::ResultText(int controlId) const
{
    const CResultCapture& result = m_document.Result();
    return controlId == IDC_REPORT ? result.Report() : result.GetFieldText(controlId);
}

void CTorvanaDlg::SetReportText(const std::string& text)
{
    if (m_actionDepth > 0) {
        if (m_shownInAction.Report == text)
            return;
        m_shownInAction.Report = text;
    }
    QString report = Latin1(text);
    report.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_report_field->setPlainText(report);
    m_report_field->repaint();
}

void CTorvanaDlg::FitStatusField()
{
    auto* field = qobject_cast<QLineEdit*>(Control(IDC_SELECTION_RESULT));
    if (!field)
        return;
    // Wide enough for every status word of the language shown, so that a new
    // status moves nothing; another language lays the window out anew
    // anyway, and a word of another language must not widen this one.
    int widest = 0;
    for (const SShownWord& word : ShownWords)
        if (word.ControlId == IDC_SELECTION_RESULT)
            widest = std::max(widest, field->fontMetrics().horizontalAdvance(
                                          CWindowTextService::WindowText(word.TextId)));
    const int frame = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field);
    const QMargins margins = field->textMargins();
    // Qt's line edit keeps 2 pixels of margin on either side and one for the
    // cursor, inside the style's frame.
    field->setMinimumWidth(std::max(CEditNegativeNumbers::NumberWidth(*field),
                                    widest + 5 + 2 * frame + margins.left() + margins.right()));
}

} // namespace Veltrano::Torvana
