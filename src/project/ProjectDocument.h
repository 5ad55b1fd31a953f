#pragma once
// One open project as every front end holds it: the records, the motor chosen
// from the catalogue, the phase shown, and the result of evaluating them. An
// edit goes in, the one evaluation runs, and the result comes out to be shown;
// a front end never computes a figure itself. Each edit that changes what the
// project file would hold is one step of the history, for undo and redo.

#include "catalogue/DriveCatalogue.h"
#include "catalogue/MotorList.h"
#include "catalogue/MotorManager.h"
#include "engine/DriveCalculator.h"
#include "engine/DriveFigures.h"
#include "engine/ReportBuilder.h"
#include "engine/TorqueProfile.h"
#include "project/ProjectHistory.h"
#include "project/ProjectOperations.h"
#include "project/Utilisation.h"

#include <cstddef>
#include <functional>
#include <string>

namespace Veltrano::Torvana {

struct CMotionBinding;

class CProjectDocument
{
public:
    // The records take texts from the current language: make the document
    // once the language is set.
    explicit CProjectDocument(const IMotorManager& catalogue);
    CProjectDocument(const CProjectDocument&) = delete;
    CProjectDocument& operator=(const CProjectDocument&) = delete;

    // The drives a project may name; by default the process-wide catalogue.
    // Not owned; the document evaluates again with it.
    void SetDriveCatalogue(const CDriveCatalogue& drives);

    // What a file's efficiency or friction coefficient out of range is
    // replaced by: the user's settings, not part of the project.
    void SetDefaults(float efficiency, float frictionCoeff);

    // Opens a project file through the opening every front end shares, at
    // the first phase; the history starts afresh. False when the file cannot
    // be read or holds no phase (the document is then partly overwritten).
    bool Open(const std::string& path, CRepairList* repairs = nullptr,
              bool* versionChanged = nullptr);

    // The text Save writes, and saving it (the calculation record carries the
    // first phase, as the file keeps it for older readers). False when the
    // file cannot be written.
    std::string FileText();
    bool Save(const std::string& path);

    const CProjectModel& Model() const { return m_Model; }
    // The records themselves, for a front end whose fields and pages write
    // into them in place during one user action; the action ends in Evaluate
    // and Settle, as an Edit does.
    CProjectModel& Records() { return m_Model; }
    // The decimal mark of the result fields, the report and its drive
    // figures: '.' unless the front end shows another.
    void SetDecimalMark(char mark) { m_Report.SetDecimalMark(mark); }
    // The texts of the result fields, the status and the report of the last
    // evaluation, as the window shows them.
    const CResultCapture& Result() const { return m_Result; }
    // How close the drive of the last evaluation comes to each of its limits.
    CUtilisationTable Utilisation() const;
    // The torques of every phase of the last cycle evaluated.
    const STorqueProfile& TorqueProfile() const { return m_Profile.Profile(); }
    // Currents, braking energy, the chosen drive's checks and the
    // speed-torque curve checks of the last evaluation. Their lines follow
    // the report's when the figures are shown.
    const SDriveFigures& DriveFigures() const { return m_DriveFigures; }
    // The drives of the catalogue for the project's checked supply voltages,
    // from the lowest class up, each in natural name order.
    std::vector<std::string> DriveNames() const;
    // Chooses the drive by name ("" for none): an edit, named by nameId.
    bool SetDrive(int nameId, const std::string& name);
    // The motors listed by the project's voltages, the selected one marked.
    const MotorListContent& Motors() const { return m_Motors; }

    // An edit: change is applied to the records, the project is evaluated,
    // and when the file text changed the edit becomes a step of the history
    // named by nameId (a text id for the front end; 0 for none). True when the
    // file text changed.
    bool Edit(int nameId, const std::function<void(CProjectModel&)>& change);
    // An entered number by the id of its field (the input tables); false for
    // a field the tables do not know or a value that changes nothing. A
    // motion field sets the phase shown, which completes its motion and the
    // phases after it; refused for a quantity derived from the others (the
    // previous speed, the acceleration time), a value the cycle grid would
    // refuse, and one that makes the motion reverse.
    bool SetInput(int fieldId, float value);
    // The edits of the window's switches, lists and motion dialogs, each
    // named after its control and applied by the rule the window applies.
    // The motor named from the catalogue (its brake dropped without the
    // brake variant); the gearbox, the belt drive (its input method applied
    // when switched on), the brake, a supply voltage switched; the mechanism;
    // the whole cycle, shown from its first phase. True when the file text
    // changed.
    bool ChooseMotor(const std::string& name);
    bool SwitchGearbox(bool on);
    bool SwitchPulley(bool on);
    bool SwitchBrake(bool on);
    bool SwitchVoltage(ESupplyVoltage voltage, bool on);
    bool ChooseMechanism(EMechanism mechanism);
    bool ReplaceCycle(int nameId, std::vector<CRouteParameter> phases);
    // The phase shown; not an edit.
    void ShowPhase(std::size_t index);

    // Evaluates the records as they are: the result, the torque profile and
    // the drive figures; settles no edit.
    void Evaluate();
    // The motors of the records' voltages, the motor chosen against them and
    // its data read from the catalogue.
    const MotorListContent& RefillMotors();
    // Ends a user action on the records: when fileText (the text Save would
    // write of the records as they are, made by the caller) differs from the
    // one the action before left, the action becomes a step of the history
    // named by nameId. True when it did.
    bool Settle(int nameId, std::string fileText);
    // The records as they are are where the next action starts, without an
    // edit (an edit brought back); StartHistory forgets every edit before
    // (another project).
    void Rebase(std::string fileText);
    void StartHistory(std::string fileText);

    const CProjectHistory& History() const { return m_History; }
    // Back to the project before the last edit, or on to the one after the
    // next; false when there is none.
    bool Undo();
    bool Redo();

private:
    void AddDriveFigures();
    void Restore(const CProjectModel& model);
    bool SetMotion(const CMotionBinding& motion, float value);

    const IMotorManager& m_Catalogue;
    const CDriveCatalogue* m_Drives = CDriveCatalogue::Instance();
    SDriveFigures m_DriveFigures;
    CProjectModel m_Model;
    CDriveCalculator m_Calculator;
    CTorqueProfileRecorder m_Profile;
    CTorqueProfileScope m_Recording{m_Calculator, m_Profile};
    CResultCapture m_Result;
    CReportBuilder m_Report{m_Calculator, m_Result};
    MotorListContent m_Motors;
    CProjectHistory m_History;
    // The project as the last settled action left it, and its file text
    // (empty before the first).
    CProjectModel m_Settled;
    std::string m_SettledText;
};

} // namespace Veltrano::Torvana
