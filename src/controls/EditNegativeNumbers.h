#pragma once
// The numeric field used for every number the user types.

#include <QFontMetrics>
#include <QLineEdit>
#include <QLocale>

#include <optional>

namespace Veltrano::Torvana {

class CEditNegativeNumbers;

// The owner of numeric fields: told every time the user finishes an entry
// with a number the field takes, whether or not the value changed. The field
// takes one whole number, finite as a float, not negative unless the field is
// of that kind; anything else it marks and keeps to itself. Deciding whether
// a taken value suits the quantity is the owner's business.
class IEditNotify
{
public:
    virtual void OnNumberCommitted(CEditNegativeNumbers* edit, int controlId) = 0;

protected:
    ~IEditNotify() = default;
};

// A single-line field that keeps its number as a double. Two values matter:
// the current value (last finished entry, or the last SetNumber) is what the
// field exchange reads; the text on screen may be ahead of it while the user
// is still typing. A finished entry is Enter or the focus leaving the field.
class CEditNegativeNumbers : public QLineEdit
{
    Q_OBJECT

public:
    // Without negatives, SetNumber holds and shows 0 for anything not above 0.
    explicit CEditNegativeNumbers(bool negativesAllowed, QWidget* parent = nullptr);

    void SetOwner(IEditNotify* owner) { m_owner = owner; }
    IEditNotify* GetOwner() const { return m_owner; }
    bool NegativesAllowed() const { return m_negativesAllowed; }
    int GetControlId() const;

    // The text read as the number the field would take ('.' and the
    // language's decimal mark; ',' in an English window only where it cannot
    // be a thousands group); the value it holds when the text is no such
    // number. The text on screen is left as it is.
    double ParseNumber() const;
    // The number the text on screen stands for, when the field takes it.
    std::optional<double> AcceptedNumber() const;

    // Holds value (clamped for the non-negative kind) and shows it with three
    // decimals, or as a whole number in a field of counts when it is one.
    // Focus value and changed flag are not touched.
    void SetNumber(double value);
    // A field of counts (teeth, rollers): whole values show without decimals.
    void SetCounts(bool counts) { m_counts = counts; }
    // A field of a share in % (of the non-negative kind): it takes nothing
    // above 100, and SetNumber holds 100 for anything above.
    void SetPercent(bool percent) { m_percent = percent; }
    bool IsPercent() const { return m_percent; }
    double GetNumber() const { return m_currentValue; }

    // A read-only field's figure: shown whole where it fits, else in
    // scientific form short enough to fit, never cut off at one end (a
    // figure read without its leading digits is a wrong figure). The text as
    // given is GetFullText; it is fitted anew when the field's width changes.
    void ShowText(const QString& text);
    const QString& GetFullText() const { return m_fullText; }
    // The text shown for text in a field whose room for text is width
    // pixels in metrics: text itself when it fits or is no number, else the
    // number with as many decimals of a mantissa as fit, in the window's
    // decimal mark.
    static QString FittedNumberText(const QString& text, const QFontMetrics& metrics, int width);

    // Shows and holds the focus value again; for Escape, which the owner
    // handles because only it knows whether Escape means "take back".
    float RevertNumber();

    // Set by a finished entry whose value differs from the focus value, and
    // by every Enter; cleared only when the field gets the focus.
    bool IsChanged() const { return m_changed; }
    double GetFocusValue() const { return m_focusValue; }

    // Formats like the field shows numbers: "%.3f" with the decimal mark of
    // the window's language.
    static QString FormatNumber(double value);
    // As a field of counts shows a number: a whole one without decimals,
    // any other like FormatNumber.
    static QString FormatCount(double value);
    // The narrowest width at which field still shows FormatNumber of the
    // values a drive train takes (below 100000) whole, in its font and style.
    static int NumberWidth(const QLineEdit& field);
    // The text read leniently, as the window reads its read-only figures:
    // the longest numeric prefix, 0 when there is none; independent of the
    // process locale.
    static double ParseText(const QString& text);

Q_SIGNALS:
    // Emitted after the owner heard of the entry that the focus loss finished.
    // Neither happens while the field's window is being closed, nor for a
    // text the field did not take.
    void FocusLost(int controlId);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // The room the field has for its text, in pixels.
    int TextRoom() const;
    // Why the text on screen was not taken: its two readings when it may
    // group thousands, else what the field takes.
    QString FormText() const;

    bool m_changed = false;
    double m_focusValue = 0;
    double m_currentValue = 0;
    bool m_hasFocus = false;
    IEditNotify* m_owner = nullptr;
    bool m_negativesAllowed;
    bool m_counts = false;
    bool m_percent = false;
    QString m_fullText;
    QString m_shownText;
};

// Field exchange of a numeric field: reading stores the current value (not the
// text on screen) into value; writing shows value. A control that is missing
// or is not a numeric field is left alone in both directions.
enum class EExchange
{
    ReadFields,
    WriteFields
};
void ExchangeNumber(QWidget* dialog, int controlId, float& value, EExchange direction);

// A decimal comma in field's text becomes a point, as a committed field
// shows its number until the window writes it anew, where the point reads as
// the same number; where it would not ("1,250" in German, whose point may
// group thousands), the text stays as typed.
void ReplaceDecimalComma(QLineEdit& field);

// value with decimals fixed decimals and the decimal mark of the window's
// language, independent of the process locale: every number the window shows
// outside a numeric field.
QString FormatDecimal(double value, int decimals);
// A locale that writes numbers with that mark and without thousands groups,
// for what formats through a QLocale (the charts' axis labels).
QLocale DecimalLocale();

// The mark of a field whose text was not taken: a red frame and, as tooltip
// (shown at once as well), the form and range the field takes, in the current
// language. Clearing it brings the field's own tooltip back.
void MarkInvalidNumber(QLineEdit& field, bool negativesAllowed);
// The same with the form and range given as text.
void MarkInvalidNumber(QLineEdit& field, const QString& tip);
void ClearInvalidMark(QLineEdit& field);
bool IsMarkedInvalid(const QLineEdit& field);
// The text of that tooltip.
QString NumberFormText(bool negativesAllowed);
// The text of that tooltip for a share in %, 0 to 100.
QString PercentFormText();
// Why text was not taken where formText says what is: for a text that may
// group thousands ("1.200" in German), its two readings, so that the user
// sees which number was meant to be typed; formText for anything else.
QString NumberRefusalText(const QString& text, const QString& formText);

} // namespace Veltrano::Torvana
