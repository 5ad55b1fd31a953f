/*
 * Keeps a control's numeric id in a dynamic Qt property and finds a widget by that id through a
 * depth-first search of the widget tree.
 */
#include "controls/ControlId.h"

#include <QVariant>

namespace Veltrano::Torvana {

namespace {
constexpr const char* ControlIdProperty = "controlId";
}

void SetControlId(QWidget* control, int id)
{
    control->setProperty(ControlIdProperty, id);
}

int ControlId(const QWidget* control)
{
    if (!control)
        return NoControlId;
    bool ok = false;
    // A control whose property was never set yields an invalid QVariant, so toInt reports failure
    // and NoControlId comes back.
    const int id = control->property(ControlIdProperty).toInt(&ok);
    return ok ? id : NoControlId;
}

QWidget* FindControl(const QWidget* root, int id)
{
    if (!root)
        return nullptr;
    for (QObject* child : root->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget)
            continue;
        if (ControlId(widget) == id)
            return widget;
        if (QWidget* found = FindControl(widget, id))
            return found;
    }
    return nullptr;
}

} // namespace Veltrano::Torvana
