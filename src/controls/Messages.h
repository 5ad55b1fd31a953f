#pragma once
// The private notifications between the program's own windows, sent or posted
// as Qt events. The numbers are part of the program's documented interface and
// must not be renumbered.

#include <QEvent>
#include <QtGlobal>

namespace Veltrano::Torvana {

// An Enter in an edit field of the main window (first parameter: the field).
inline constexpr QEvent::Type WM_TORVANA_EDIT_ENTER = QEvent::Type(0x818C);
// A mechanism page changed its record.
inline constexpr QEvent::Type WM_TORVANA_PAGE_CHANGED = QEvent::Type(0x8CE4);
// A request of the editable grid to its parent (first parameter: the code,
// second: the address of the request record).
inline constexpr QEvent::Type WM_GRID_REQUEST = QEvent::Type(0xB2A6);

static_assert(WM_TORVANA_EDIT_ENTER >= QEvent::User && WM_TORVANA_EDIT_ENTER <= QEvent::MaxUser);
static_assert(WM_TORVANA_PAGE_CHANGED >= QEvent::User &&
              WM_TORVANA_PAGE_CHANGED <= QEvent::MaxUser);
static_assert(WM_GRID_REQUEST >= QEvent::User && WM_GRID_REQUEST <= QEvent::MaxUser);

// A private notification with two integer parameters and a result that the
// receiver fills in when the event was sent (not posted).
class CTorvanaMessage : public QEvent
{
public:
    CTorvanaMessage(QEvent::Type type, qintptr wParam = 0, qintptr lParam = 0)
        : QEvent(type), m_wParam(wParam), m_lParam(lParam)
    {}

    qintptr WParam() const { return m_wParam; }
    qintptr LParam() const { return m_lParam; }

    qintptr GetResult() const { return m_result; }
    void SetResult(qintptr result) { m_result = result; }

private:
    qintptr m_wParam;
    qintptr m_lParam;
    qintptr m_result = 0;
};

} // namespace Veltrano::Torvana
