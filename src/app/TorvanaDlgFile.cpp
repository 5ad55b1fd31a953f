// The main window: the File menu's commands, the title with its change marker
// and the saved copies it compares against.
#include "app/TorvanaDlg.h"

#include "app/TorvanaApp.h"
#include "resource/CommandIds.h"

namespace Veltrano::Torvana {

namespace {

// A saved efficiency of 100 (the neutral stage) and a live default efficiency
// are the same project while the stage is switched off in both states.
bool SameEfficiency(float live, float saved, bool offInBoth, float defaultEfficiency)
{
    return live == saved || (offInBoth && saved == 100.0f && live == defaultEfficiency);
}

} // namespace

QString CTorvanaDlg::MakeWindowTitle(const QString& path) const
{
    const QString name = CTorvanaApp::ProgramName();
    if (path.startsWith(name))
        return path;
    return name + QStringLiteral(" - ") + path;
}

void CTorvanaDlg::SetTitle(const QString& title)
{
    if (windowTitle() != title)
        setWindowTitle(title);
}

void CTorvanaDlg::changeEvent(QEvent* event)
{
    // Any new title, the change marker included, lets the next invalid
    // efficiency fall back to the value before it.
    if (event->type() == QEvent::WindowTitleChange) {
        m_gearTitleSet = true;
        m_pulleyTitleSet = true;
    }
    QMainWindow::changeEvent(event);
}

void CTorvanaDlg::UpdateTitleMarker()
{
    QString title = windowTitle();
    if (IsProjectUnchanged() && !m_forcedChange) {
        if (title.endsWith(QLatin1Char('*')))
            title.chop(1);
    } else if (!title.endsWith(QLatin1Char('*'))) {
        title += QLatin1Char('*');
    }
    SetTitle(title);
}

bool CTorvanaDlg::IsProjectUnchanged() const
{
    const CCalculationParameter& c = m_model.Calculation;
    const CCalculationParameter& sc = m_savedCalculation;
    if (c.ExtraLoadInertia != sc.ExtraLoadInertia || c.ExtraMotorInertia != sc.ExtraMotorInertia ||
        c.Machine != sc.Machine || c.Gearbox != sc.Gearbox || c.Pulley != sc.Pulley ||
        c.Comment != sc.Comment || c.MotorCurrent230V != sc.MotorCurrent230V ||
        c.MotorName != sc.MotorName || c.MotorCurrent400V != sc.MotorCurrent400V ||
        c.MotorCurrent48V != sc.MotorCurrent48V)
        return false;

    const CGearboxParameter& g = m_model.UserGearbox;
    const CGearboxParameter& sg = m_savedGearbox;
    if (g.Ratio != sg.Ratio || g.Type != sg.Type || g.MaxTorque != sg.MaxTorque ||
        g.RatedLoadTorque != sg.RatedLoadTorque || g.NoLoadTorque != sg.NoLoadTorque ||
        g.Inertia != sg.Inertia || g.MaxInputRevs != sg.MaxInputRevs || g.Flange != sg.Flange ||
        !SameEfficiency(g.Efficiency, sg.Efficiency, c.Gearbox == 0 && sc.Gearbox == 0,
                        c.DefaultEfficiency))
        return false;

    const CPulleyParameter& p = m_model.UserPulley;
    const CPulleyParameter& sp = m_savedPulley;
    if (p.Ratio != sp.Ratio || p.Stitch != sp.Stitch || p.Width != sp.Width ||
        p.MassProM != sp.MassProM || p.Wheel1Teeth != sp.Wheel1Teeth ||
        p.Wheel2Teeth != sp.Wheel2Teeth || p.Wheel1Density != sp.Wheel1Density ||
        p.Wheel2Density != sp.Wheel2Density || p.Teeth1 != sp.Teeth1 || p.Teeth2 != sp.Teeth2 ||
        p.Diameter1 != sp.Diameter1 || p.Diameter2 != sp.Diameter2 || p.Gear != sp.Gear ||
        !SameEfficiency(p.Efficiency, sp.Efficiency, c.Pulley == 0 && sc.Pulley == 0,
                        c.DefaultEfficiency))
        return false;

    const CBallScrewParameter& b = m_model.BallScrew;
    const CBallScrewParameter& sb = m_savedBallScrew;
    if (b.Efficiency != sb.Efficiency || b.ExtraFrictionForce != sb.ExtraFrictionForce ||
        b.FrictionCoeff != sb.FrictionCoeff || b.LoadMass != sb.LoadMass ||
        b.Diameter != sb.Diameter || b.Pitch != sb.Pitch || b.Length != sb.Length ||
        b.DensityValue != sb.DensityValue || b.DensityName != sb.DensityName ||
        b.ExtraInertia != sb.ExtraInertia || b.Angle != sb.Angle)
        return false;

    const CConveyorParameter& v = m_model.Conveyor;
    const CConveyorParameter& sv = m_savedConveyor;
    if (v.ExtraFrictionForce != sv.ExtraFrictionForce || v.FrictionCoeff != sv.FrictionCoeff ||
        v.MassBand != sv.MassBand || v.WheelDiameter != sv.WheelDiameter ||
        v.WheelMass != sv.WheelMass || v.NumberOfWheels != sv.NumberOfWheels ||
        v.ExtraInertia != sv.ExtraInertia || v.Angle != sv.Angle)
        return false;

    const CSteeringRackParameter& r = m_model.SteeringRack;
    const CSteeringRackParameter& sr = m_savedRack;
    return r.ExtraFrictionForce == sr.ExtraFrictionForce && r.FrictionCoeff == sr.FrictionCoeff &&
           r.MassBand == sr.MassBand && r.WheelDiameter == sr.WheelDiameter &&
           r.WheelMass == sr.WheelMass && r.NumberOfWheels == sr.NumberOfWheels &&
           r.SteeringMass == sr.SteeringMass && r.ExtraInertia == sr.ExtraInertia &&
           r.Angle == sr.Angle;
}

void CTorvanaDlg::TakeSavedCopies()
{
    m_savedCalculation = m_model.Calculation;
    m_savedGearbox = m_model.UserGearbox;
    m_savedPulley = m_model.UserPulley;
    m_savedBallScrew = m_model.BallScrew;
    m_savedConveyor = m_model.Conveyor;
    m_savedRack = m_model.SteeringRack;
    m_savedPhases = m_model.Phases;
}

// Undoes a load that failed half-way: the project as it was last loaded,
// saved or created.
void CTorvanaDlg::RestoreSavedCopies()
{
    m_model.Calculation = m_savedCalculation;
    m_model.UserGearbox = m_savedGearbox;
    m_model.UserPulley = m_savedPulley;
    m_model.BallScrew = m_savedBallScrew;
    m_model.Conveyor = m_savedConveyor;
    m_model.SteeringRack = m_savedRack;
    m_model.Phases = m_savedPhases;
}

void CTorvanaDlg::OnMenuCommand(int command)
{
    if (command == ID_FILE_EXIT) {
        close();
        return;
    }
    // The file commands, the recent files and the dialogs of the menu come
    // in a later version.
}

} // namespace Veltrano::Torvana
