#include "controls/ExTabCtrl.h"

#include <QApplication>
#include <QProxyStyle>

namespace Veltrano::Torvana {

namespace {

// The styles leave generous room beside and above a tab's caption; the
// captions of the mechanisms side by side must still fit above a page that is
// no wider than its fields, and on a low screen every line counts.
class CCompactTabStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override
    {
        const int value = QProxyStyle::pixelMetric(metric, option, widget);
        if (metric == PM_TabBarTabHSpace)
            return value / 3;
        return metric == PM_TabBarTabVSpace ? value / 2 : value;
    }
};

} // namespace

void MakeTabsCompact(QTabBar* tabs)
{
    auto* style = new CCompactTabStyle(QApplication::style()->name());
    style->setParent(tabs);
    tabs->setStyle(style);
}

CExTabCtrl::CExTabCtrl(QWidget* parent) : QTabBar(parent)
{
    MakeTabsCompact(this);
    // Connected in the constructor, so this runs before any slot the window
    // connects later.
    connect(this, &QTabBar::currentChanged, this, &CExTabCtrl::ShowCurrentPage);
}

QWidget* CExTabCtrl::GetPage(int index) const
{
    return index >= 0 && index < m_pages.size() ? m_pages[index] : nullptr;
}

int CExTabCtrl::AddTab(const QString& caption, QWidget* page)
{
    // The page goes into the list first: adding the first tab selects it, and
    // the selection change must already find its page.
    m_pages.append(page);
    const bool first = count() == 0;
    if (!first && page)
        page->hide();
    const int index = addTab(caption);
    // A tab bar that is not shown yet keeps its new height to itself; a
    // layout that asked for its size while it had no tabs would keep it at
    // no height at all.
    updateGeometry();
    if (first)
        ShowCurrentPage();
    return index;
}

void CExTabCtrl::ShowCurrentPage()
{
    const int selected = currentIndex();
    if (m_currentPage == selected)
        return;
    if (QWidget* previous = GetPage(m_currentPage))
        previous->hide();
    m_currentPage = selected;
    if (QWidget* page = GetPage(m_currentPage))
        page->show();
}

} // namespace Veltrano::Torvana
