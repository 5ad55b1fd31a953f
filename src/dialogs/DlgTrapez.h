#pragma once
// The modal dialog in which one trapezoidal point-to-point move is entered;
// on OK the move becomes the phases of the cycle.

#include "controls/EditNegativeNumbers.h"
#include "engine/TrapezSolver.h"
#include "records/CalculationParameter.h"
#include "records/RouteParameter.h"
#include "resource/DialogIds.h"

#include <QDialog>

#include <cstddef>
#include <vector>

class QLabel;
class QPushButton;
class QRadioButton;

namespace Veltrano::Torvana {

// Works on copies of the calculation record and the phase list; the caller
// takes them back after OK. The move itself is the solver's: the dialog only
// feeds it the fields and carries out what it reports. The jerk share is the
// dialog's own: it shapes the two ramps of the phases built on OK, not the
// move the solver computes.
class CDlgTrapez : public QDialog, public IEditNotify
{
    Q_OBJECT

public:
    static constexpr int DialogId = IDD_TRAPEZ;

    CDlgTrapez(const CCalculationParameter& calculation, const std::vector<CRouteParameter>& phases,
               std::size_t phaseIndex, const TrapezValues& values, QWidget* parent = nullptr);
    ~CDlgTrapez() override;

    const CCalculationParameter& GetCalculation() const { return m_calculation; }
    const std::vector<CRouteParameter>& GetPhases() const { return m_phases; }
    std::size_t GetPhaseIndex() const { return m_phaseIndex; }
    const TrapezValues& GetValues() const { return m_solver.Values(); }
    EInputMethod GetMethod() const { return InputMethodOf(m_solver.Method()); }
    // The jerk share of the ramps, 0 ... 100 % (0 at opening).
    void SetJerkPercent(float percent);
    float GetJerkPercent() const;

    CEditNegativeNumbers* Field(int id) const;
    bool IsEnterFlag() const { return m_enterFlag; }

    // Fields and radio buttons to the solver, and back.
    void ReadFields();
    void WriteFields();

    void OnNumberCommitted(CEditNegativeNumbers* edit, int controlId) override;

    void accept() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildLayout();
    void ApplyTexts();
    void ApplyEffects();
    void SelectMethod(ETrapezMethod method);
    void EnableGroups();
    void OnFocusLost(int controlId);
    bool HandleEnter(QObject* target);

    CCalculationParameter m_calculation;
    std::vector<CRouteParameter> m_phases;
    std::size_t m_phaseIndex;
    CTrapezSolver m_solver;
    bool m_enterFlag = false;

    std::vector<CEditNegativeNumbers*> m_fields;
    CEditNegativeNumbers* m_jerk = nullptr;
    QRadioButton* m_speedMethod = nullptr;
    QRadioButton* m_timeMethod = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace Veltrano::Torvana
