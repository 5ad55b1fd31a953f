#pragma once
// Every control carries the numeric id that the language files, the field
// exchange and the event tables of the front end know it by. The id lives in a
// dynamic property so that plain Qt widgets carry one as well as our own.

#include <QWidget>

namespace Veltrano::Torvana {

// The id of a control that was never given one (a label nobody refers to).
inline constexpr int NoControlId = -1;

void SetControlId(QWidget* control, int id);
int ControlId(const QWidget* control);

// The first descendant of root (depth first, in child order) carrying id, or
// null. Pages embedded in a window are searched too.
QWidget* FindControl(const QWidget* root, int id);

template <class T> T* FindControlAs(const QWidget* root, int id)
{
    return qobject_cast<T*>(FindControl(root, id));
}

} // namespace Veltrano::Torvana
