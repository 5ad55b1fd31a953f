/*
 * Derives the missing motion quantities of one move from those that are nonzero, under constant
 * acceleration. CompleteMove may first read the window's fields, then sums which quantities are
 * set into a key that picks the formulas, then writes the record back to the host. Speeds are in
 * m/s, acceleration in m/s2, distance in mm and time in ms, hence the factors of 1000.
 */
#include "engine/MoveCompletion.h"

#include <cmath>

namespace Veltrano::Torvana {

namespace {

float NarrowSqrt(float value)
{
    return static_cast<float>(std::sqrt(static_cast<double>(value)));
}

} // namespace

bool CMoveCompletion::CompleteMove(CCalculationParameter& calc, int fieldId, float value,
                                   IMoveFieldHost* host)
{
    if (fieldId == MovePhaseForce)
        return false;
    LastValue = value;
    if (!CalledFromCycleGrid && ReadFieldsFirst && host != nullptr)
        host->ReadMoveFields();

    float& t = calc.MotionTime;
    float& ta = calc.AccelTime;
    float& vp = calc.PreviousSpeed;
    float& s = calc.Distance;
    float& v = calc.MaxSpeed;
    float& a = calc.Acceleration;

    // Without a time there is nothing to derive when everything is zero, when the speed stays
    // constant under an acceleration, or when the time itself was just set.
    if (t == 0 && ((a == 0 && s == 0 && v == 0 && vp == 0) || (v == vp && a > 0) ||
                   fieldId == MoveMotionTime))
        return false;
    // Setting the speed to zero from standstill clears the rest; false, so the host is not
    // written.
    if (fieldId == MoveMaxSpeed && v == 0 && vp == 0) {
        s = 0;
        a = 0;
        ta = 0;
        return false;
    }
    if (v == vp && fieldId != MoveAcceleration) {
        a = 0;
        ta = 0;
    }
    if (CalledFromCycleGrid && host != nullptr && !host->MarkFieldChanged(fieldId))
        return false;

    // Acceleration adds 1, distance 2, time 4, either speed 8; a and s from rest give 3. Sums
    // without a case fall to default and only write back.
    const int k =
        (a != 0 ? 1 : 0) + (s != 0 ? 2 : 0) + (t != 0 ? 4 : 0) + (v != 0 || vp != 0 ? 8 : 0);
    switch (k) {
    case 3: // a, s
        // From rest, a = 2 m/s2 and s = 500 mm give v = sqrt(2) ≈ 1.414 m/s and t ≈ 707 ms.
        v = NarrowSqrt(vp * vp + 2.0f * a * s / 1000.0f);
        t = NarrowSqrt(2.0f * (s / 1000.0f) / a) * 1000.0f;
        ta = t;
        break;
    case 5: { // a, t
        const float seconds = t / 1000.0f;
        s = seconds * seconds * a * 0.5f * 1000.0f;
        v = NarrowSqrt(vp * vp + 2.0f * a * s / 1000.0f);
        ta = t;
        break;
    }
    case 6: // s, t
        // Bit 8 is clear, so vp is 0: s = 500 mm in t = 1000 ms gives a = 1 m/s2 and v = 1 m/s.
        a = 2.0f * (s / 1000.0f) / ((t / 1000.0f) * t / 1000.0f);
        v = NarrowSqrt(2.0f * (s / 1000.0f) * a) + vp;
        break;
    case 7: // a, s, t
        v = NarrowSqrt(vp * vp + 2.0f * a * s / 1000.0f);
        ta = t;
        break;
    case 9: // a, speeds
        s = std::fabs(v * v - vp * vp) / (2.0f * a) * 1000.0f;
        t = NarrowSqrt(2.0f * (s / 1000.0f) / a) * 1000.0f;
        ta = t;
        break;
    case 10: // s, speeds
        a = std::fabs(v * v - vp * vp) / (2.0f * s / 1000.0f);
        // a is 0 only when |v| equals |vp|; then mm over m/s gives ms, 500 mm at 1 m/s being 500
        // ms.
        if (a == 0)
            t = std::fabs(s) / v;
        else
            t = std::fabs((v - vp) / a) * 1000.0f;
        ta = a != 0 ? t : 0;
        break;
    case 11: // a, s, speeds
        t = NarrowSqrt(2.0f * (s / 1000.0f) / a) * 1000.0f;
        ta = t;
        break;
    case 12: // t, speeds
        if (v == vp) {
            a = 0;
            ta = 0;
            // m/s times ms gives mm: 2 m/s for 300 ms covers 600 mm.
            s = std::fabs(v) * t;
        } else {
            a = std::fabs(v - vp) / (t / 1000.0f);
            s = t * 0.5f * std::fabs(v - vp);
            ta = a != 0 ? t : 0;
        }
        break;
    case 13: { // a, t, speeds
        const float seconds = t / 1000.0f;
        s = seconds * seconds * a * 0.5f * 1000.0f;
        ta = t;
        break;
    }
    case 14: { // s, t, speeds
        const bool timeOrSpeedSet = fieldId == MoveMotionTime || fieldId == MoveMaxSpeed;
        if (v == vp) {
            if (timeOrSpeedSet)
                s = std::fabs(v) * t;
            else
                t = v == 0 ? 0 : s / std::fabs(v);
        } else if (timeOrSpeedSet) {
            s = NarrowSqrt(std::fabs(v * v - vp * vp)) * t * 0.5f;
            a = std::fabs(v - vp) / (t / 1000.0f);
        } else {
            a = std::fabs(v * v - vp * vp) / (2.0f * s) * 1000.0f;
            t = std::fabs(v - vp) / a * 1000.0f;
        }
        ta = a != 0 ? t : 0;
        break;
    }
    case 15: // everything set: the committed field decides what gives way
        if (fieldId == MoveMotionTime) {
            // The part of the move run at the smaller of the two speeds.
            float base = 0;
            if (vp != v)
                base = std::fabs(vp) <= std::fabs(v) ? t * std::fabs(vp) : t * std::fabs(v);
            // With vp = 1 m/s, v = 3 m/s and t = 500 ms: base 500 mm, s = 1000 mm, a = 4 m/s2.
            s = t * 0.5f * std::fabs(v - vp) + base;
            a = std::fabs(v - vp) / (t / 1000.0f);
            ta = a != 0 ? t : 0;
        } else if (fieldId == MoveDistance) {
            // The same speeds with s = 1000 mm give a = 4 m/s2 and t = 500 ms.
            a = std::fabs(v * v - vp * vp) / (2.0f * s) * 1000.0f;
            t = std::fabs(v - vp) / a * 1000.0f;
            ta = a != 0 ? t : 0;
        } else if (fieldId == MoveMaxSpeed || fieldId == MoveAcceleration) {
            s = std::fabs(v * v - vp * vp) / (2.0f * a) * 1000.0f;
            t = std::fabs(v - vp) / a * 1000.0f;
            ta = t;
        }
        break;
    default:
        break;
    }

    if (host != nullptr)
        host->WriteMoveFields();
    return true;
}

} // namespace Veltrano::Torvana
